#include "hosts/web/browser_page.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "hosts/web/browser_keys.h"

// The page's script (page.js) puts its object on Module.qa98Page before the program starts.
// Each function here is one call into it. (A macro's definition takes no semicolon after it.)

// clang-format off
EM_JS(void, qa98_present, (const std::uint8_t* rgba, int bytes, int firstLine, int lineCount), {
  Module.qa98Page.present(HEAPU8.subarray(rgba, rgba + bytes), firstLine, lineCount);
})
EM_JS(void, qa98_set_text_screen, (const char* utf8), {
  Module.qa98Page.setTextScreen(UTF8ToString(utf8));
})
EM_JS(void, qa98_note_key_wait, (), {
  Module.qa98Page.noteKeyWait();
})
EM_JS(void, qa98_note_run_start, (const char* directory), {
  Module.qa98Page.noteRunStart(UTF8ToString(directory));
})
EM_JS(void, qa98_show_message, (const char* utf8), {
  Module.qa98Page.showMessage(UTF8ToString(utf8));
})
EM_JS(void, qa98_show_ended, (const char* utf8), {
  Module.qa98Page.showEnded(UTF8ToString(utf8));
})
// Fills action, code and key number, or the directory of a start; returns 0 (nothing),
// 1 (a key) or 2 (a start).
EM_JS(int, qa98_take_input, (int* key, char* directory, int capacity), {
  const input = Module.qa98Page.takeInput();
  if (!input) return 0;
  if (input.kind === "start") {
    stringToUTF8(input.directory, directory, capacity);
    return 2;
  }
  HEAP32[key >> 2] = input.action;
  HEAP32[(key >> 2) + 1] = input.code;
  HEAP32[(key >> 2) + 2] = input.scanCode;
  return 1;
})
EM_ASYNC_JS(void, qa98_wait_for_input, (), {
  await Module.qa98Page.inputArrived();
})
EM_ASYNC_JS(void, qa98_sleep, (double milliseconds), {
  await Module.qa98Page.sleep(milliseconds);
})
EM_JS(int, qa98_sound_audible, (), {
  return Module.qa98Page.isSoundAudible() ? 1 : 0;
})
EM_JS(int, qa98_queued_sound_samples, (), {
  return Module.qa98Page.queuedSoundSamples();
})
EM_JS(void, qa98_enqueue_sound, (const std::int16_t* samples, int count), {
  Module.qa98Page.enqueueSound(HEAP16.subarray(samples >> 1, (samples >> 1) + count));
})
// The address's parameter as UTF-8 into `value` (nothing when `capacity` is 0); its length in
// bytes, or -1 when it is not given.
EM_JS(int, qa98_address_parameter, (const char* name, char* value, int capacity), {
  const found = Module.qa98Page.addressParameter(UTF8ToString(name));
  if (found === null) return -1;
  if (capacity > 0) stringToUTF8(found, value, capacity);
  return lengthBytesUTF8(found);
})
// clang-format on

namespace qa98::host {

namespace {

constexpr int kDirectoryCapacity = 256;

// The browser bounds an address's length; a key list is bounded again by kMaxKeyScriptBytes.
std::optional<std::string> addressParameter(const char* name) {
  const int length = qa98_address_parameter(name, nullptr, 0);
  if (length < 0) return std::nullopt;
  std::string value(static_cast<std::size_t>(length) + 1, '\0');
  qa98_address_parameter(name, value.data(), length + 1);
  value.resize(static_cast<std::size_t>(length));
  return value;
}

// Packs a translated key for the page's script: whether the page takes it, the action, the
// code and the key number, a byte each.
int packKey(const BrowserKey& translated) {
  return (translated.taken ? 1 << 24 : 0) | static_cast<int>(translated.key.action) << 16 |
         translated.key.code << 8 | translated.key.scanCode;
}

}  // namespace

BrowserPage::BrowserPage() : pixels_(pc98::kScreenPixels, WebPage::kCanvasFormat.opaque) {}

void BrowserPage::showMessage(const std::string& text) {
  qa98_show_message(text.c_str());
}

WebHostSettings BrowserPage::settingsFromAddress() {
  WebHostSettings settings;
  if (const std::optional<std::string> keys = addressParameter("keys")) {
    if (keys->size() > kMaxKeyScriptBytes) {
      showMessage("keys=: the list is too long; no keys are typed");
    } else {
      KeyScriptParse parsed = parseKeyScript(*keys);
      if (parsed.error.empty()) {
        settings.script = std::move(parsed.script);
      } else {
        showMessage("keys=: " + parsed.error + "; no keys are typed");
      }
    }
  }
  if (const std::optional<std::string> turbo = addressParameter("turbo")) {
    settings.turbo = *turbo != "0" && *turbo != "false";
  }
  return settings;
}

void BrowserPage::noteRunStart(const std::string& directory) {
  qa98_note_run_start(directory.c_str());
}

std::string BrowserPage::waitForStartAfterEnd(const std::string& fatalMessage,
                                              const std::string& lastDirectory) {
  qa98_show_ended(fatalMessage.c_str());
  for (;;) {
    while (std::optional<PageInput> input = takeInput()) {
      if (input->kind == PageInput::Kind::start) {
        return input->directory.empty() ? lastDirectory : input->directory;
      }
    }
    waitForInput();
  }
}

void BrowserPage::present(int firstLine, int lineCount) {
  // Only the changed lines cross into the script, already in the canvas's byte order.
  const std::size_t first = static_cast<std::size_t>(firstLine) * pc98::kScreenWidth;
  qa98_present(reinterpret_cast<const std::uint8_t*>(pixels_.data() + first),
               lineCount * pc98::kScreenWidth * 4, firstLine, lineCount);
}

void BrowserPage::setTextScreen(std::string_view text) {
  const std::string terminated(text);
  qa98_set_text_screen(terminated.c_str());
}

void BrowserPage::noteKeyWait() {
  qa98_note_key_wait();
}

std::optional<PageInput> BrowserPage::takeInput() {
  std::array<int, 3> key{};
  std::array<char, kDirectoryCapacity> directory{};
  const int kind = qa98_take_input(key.data(), directory.data(), kDirectoryCapacity);
  if (kind == 0) return std::nullopt;
  PageInput input;
  if (kind == 2) {
    input.kind = PageInput::Kind::start;
    input.directory = directory.data();
    return input;
  }
  input.key = {static_cast<KeyAction>(key[0]), static_cast<std::uint8_t>(key[1]),
               static_cast<std::uint8_t>(key[2])};
  return input;
}

void BrowserPage::waitForInput() {
  qa98_wait_for_input();
}

void BrowserPage::sleepFor(std::chrono::nanoseconds duration) {
  qa98_sleep(std::chrono::duration<double, std::milli>(duration).count());
}

bool BrowserPage::isSoundAudible() const {
  return qa98_sound_audible() != 0;
}

std::size_t BrowserPage::queuedSamples() const {
  return static_cast<std::size_t>(qa98_queued_sound_samples());
}

void BrowserPage::enqueue(std::span<const std::int16_t> samples) {
  qa98_enqueue_sound(samples.data(), static_cast<int>(samples.size()));
}

}  // namespace qa98::host

// What the page's script calls, from its event handlers, while the program is paused: pure
// translations of the browser's events into the keys of host_keys.h, packed by packKey. The
// key's name comes through a buffer of its own, so that nothing is allocated on a stack that
// the paused program still holds.
namespace {
std::array<char, 64> gKeyName{};
}  // namespace

extern "C" {

// Where the script writes the key's name, NUL-terminated, before it calls a translation.
EMSCRIPTEN_KEEPALIVE char* qa98_key_name_buffer() {
  return gKeyName.data();
}

EMSCRIPTEN_KEEPALIVE int qa98_key_name_capacity() {
  return static_cast<int>(gKeyName.size());
}

EMSCRIPTEN_KEEPALIVE int qa98_translate_key_down(int modifiers, int repeat) {
  using qa98::host::BrowserKeyEvent;
  gKeyName.back() = '\0';
  const BrowserKeyEvent event{
      gKeyName.data(),
      (modifiers & 1) != 0,
      (modifiers & 2) != 0,
      (modifiers & 4) != 0,
      repeat != 0 ? qa98::host::KeyRepeat::repeated : qa98::host::KeyRepeat::first,
      (modifiers & 8) != 0};
  return qa98::host::packKey(qa98::host::translateBrowserKeyDown(event));
}

EMSCRIPTEN_KEEPALIVE int qa98_translate_key_up() {
  gKeyName.back() = '\0';
  return qa98::host::packKey(qa98::host::translateBrowserKeyUp(gKeyName.data()));
}

// 0 left, 1 middle, 2 right, as MouseEvent.button counts them.
EMSCRIPTEN_KEEPALIVE int qa98_translate_mouse_button(int button) {
  using qa98::host::MouseButton;
  const MouseButton which = button == 0   ? MouseButton::left
                            : button == 2 ? MouseButton::right
                                          : MouseButton::middle;
  const qa98::host::HostKey key = qa98::host::keyForMouseButton(which);
  return qa98::host::packKey({key, key.action != qa98::host::KeyAction::none});
}

// The keys of the wheel turned by `notchesDown` notches (negative: up, as WheelEvent.deltaY
// counts them): the key packed by packKey, with how many to type (at most kMostWheelKeys) from
// bit 25 on.
EMSCRIPTEN_KEEPALIVE int qa98_translate_wheel(int notchesDown) {
  using qa98::host::kMostWheelKeys;
  const std::vector<qa98::host::HostKey> keys =
      qa98::host::keysForWheel(-std::clamp(notchesDown, -kMostWheelKeys, kMostWheelKeys));
  if (keys.empty()) return 0;
  return qa98::host::packKey({keys.front(), true}) | static_cast<int>(keys.size()) << 25;
}

}  // extern "C"
