/*
 * Turns SDL keyboard, mouse and wheel input into WindowKey values. These are either a PC-98 key
 * code with its scan code to type into the machine, or a host action with zero codes. A default
 * WindowKey is the empty result for input that does neither. traceToken writes a key back as the
 * short word a key script uses.
 */
#include "platform/host/window/window_keys.h"

#include <algorithm>

#include "platform/pc98/key_codes.h"

namespace qa98::host {

namespace {

WindowKey typed(std::uint8_t code, std::uint8_t scanCode) {
  return {WindowKeyAction::typeKey, code, scanCode};
}

WindowKey hostAction(WindowKeyAction action) {
  return {action, 0, 0};
}

}  // namespace

WindowKey translateKeyDown(SDL_Keycode key, std::uint16_t modifiers, KeyRepeat repeat) {
  const bool control = (modifiers & KMOD_CTRL) != 0;
  const bool alt = (modifiers & KMOD_ALT) != 0;
  switch (key) {
    case SDLK_UP:
      return typed(pc98::kCodeUp, pc98::kScanUp);
    case SDLK_DOWN:
      return typed(pc98::kCodeDown, pc98::kScanDown);
    case SDLK_LEFT:
      return typed(pc98::kCodeLeft, pc98::kScanLeft);
    case SDLK_RIGHT:
      return typed(pc98::kCodeRight, pc98::kScanRight);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (alt) {
        // Alt+Enter acts once per press; a held key's repeats give the empty key, so fullscreen
        // does not flicker on and off.
        return repeat == KeyRepeat::first ? hostAction(WindowKeyAction::toggleFullscreen)
                                          : WindowKey{};
      }
      return typed(pc98::kCodeReturn, pc98::kScanReturn);
    case SDLK_ESCAPE:
      return typed(pc98::kCodeEscape, pc98::kScanEscape);
    case SDLK_BACKSPACE:
      return typed(pc98::kCodeBackspace, pc98::kScanBackspace);
    case SDLK_TAB:
      // Tab only starts fast-forward here; translateKeyUp ends it, so repeats while it is held are
      // dropped.
      return repeat == KeyRepeat::first ? hostAction(WindowKeyAction::fastForwardStart)
                                        : WindowKey{};
    case SDLK_F9:
      return repeat == KeyRepeat::first ? hostAction(WindowKeyAction::toggleSound) : WindowKey{};
    case SDLK_F11:
      return repeat == KeyRepeat::first ? hostAction(WindowKeyAction::toggleFullscreen)
                                        : WindowKey{};
    case SDLK_F12:
      return repeat == KeyRepeat::first ? hostAction(WindowKeyAction::saveScreenshot) : WindowKey{};
    case SDLK_c:
      // Ctrl+C asks for a break on every press and repeat. Plain C gives nothing here, because its
      // character arrives through translateTextInput.
      return control ? hostAction(WindowKeyAction::consoleBreak) : WindowKey{};
    default:
      return {};
  }
}

WindowKey translateKeyUp(SDL_Keycode key) {
  return key == SDLK_TAB ? hostAction(WindowKeyAction::fastForwardEnd) : WindowKey{};
}

std::vector<WindowKey> translateTextInput(std::string_view utf8) {
  std::vector<WindowKey> keys;
  for (char character : utf8) {
    const auto code = static_cast<std::uint8_t>(character);
    // Only printable ASCII 0x20..0x7E is typed. Every byte of a multi-byte UTF-8 character is 0x80
    // or more, so such characters are dropped whole.
    if (code >= 0x20 && code < 0x7F) keys.push_back(typed(code, pc98::scanCodeForCharacter(code)));
  }
  return keys;
}

WindowKey translateMouseButton(std::uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return typed(pc98::kCodeReturn, pc98::kScanReturn);
    case SDL_BUTTON_RIGHT:
      return typed(pc98::kCodeEscape, pc98::kScanEscape);
    default:
      return {};
  }
}

std::vector<WindowKey> translateWheel(int steps) {
  // A fast spin of a free-running wheel must not fill the type-ahead queue at once.
  constexpr int kMostKeysAtOnce = 3;
  // A positive count is a spin upward and gives Up keys; zero or less gives Down keys.
  const WindowKey key =
      steps > 0 ? typed(pc98::kCodeUp, pc98::kScanUp) : typed(pc98::kCodeDown, pc98::kScanDown);
  // The count is capped: steps -5 gives min(5, 3) = 3 Down keys, and steps 0 gives an empty list.
  const int count = std::min(steps > 0 ? steps : -steps, kMostKeysAtOnce);
  return std::vector<WindowKey>(static_cast<std::size_t>(std::max(count, 0)), key);
}

std::string traceToken(const WindowKey& key) {
  switch (key.code) {
    case pc98::kCodeReturn:
      return "ret";
    case pc98::kCodeUp:
      return "up";
    case pc98::kCodeDown:
      return "down";
    case pc98::kCodeRight:
      return "right";
    case pc98::kCodeSpace:
      return "space";
    default:
      break;
  }
  // Left and Escape are named only when the scan code matches too. Any other key with the same
  // code falls through to a character or a hex code.
  if (key.code == pc98::kCodeLeft && key.scanCode == pc98::kScanLeft) return "left";
  if (key.code == pc98::kCodeEscape && key.scanCode == pc98::kScanEscape) return "esc";
  // "," and "+" separate the script's keys, so they go as codes.
  if (key.code > 0x20 && key.code < 0x7F && key.code != ',' && key.code != '+') {
    return std::string(1, static_cast<char>(key.code));
  }
  constexpr char kDigits[] = "0123456789abcdef";
  // Two lowercase hex digits of the code: 0x2C (",") becomes "0x2c".
  return std::string("0x") + kDigits[key.code >> 4] + kDigits[key.code & 0x0F];
}

}  // namespace qa98::host
