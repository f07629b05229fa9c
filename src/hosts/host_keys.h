#pragma once
// What a key, button or wheel of the outside world does, for every host that has a real
// keyboard, mouse or terminal: most type a character with its PC-98 key number into the
// machine; a few act for the host. Each host maps its own events (SDL's, the browser's, the
// terminal's bytes) onto these, so that the same key does the same on every host.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qa98::host {

enum class KeyAction {
  none,
  typeKey,
  consoleBreak,
  fastForwardStart,
  fastForwardEnd,
  saveScreenshot,
  toggleFullscreen,
  toggleSound,
  // The terminal's Tab, which has no key up: fast-forward until the program next waits for a
  // key, or stop the one that runs.
  fastForwardToggle
};

struct HostKey {
  KeyAction action = KeyAction::none;
  std::uint8_t code = 0;
  std::uint8_t scanCode = 0;
};

enum class KeyRepeat { first, repeated };

// A key that types `code` with the key number `scanCode`.
HostKey typedKey(std::uint8_t code, std::uint8_t scanCode);
// A key that belongs to the host; a held key's repeats do nothing more.
HostKey hostAction(KeyAction action, KeyRepeat repeat = KeyRepeat::first);

// The keys the program knows, each with its code and key number.
HostKey upKey();
HostKey downKey();
HostKey leftKey();
HostKey rightKey();
HostKey returnKey();
HostKey escapeKey();  // the ESC key itself, which port 0x41 confirms
HostKey backspaceKey();

// The printable ASCII characters of typed text (UTF-8), each as a key with the number of the
// key that types it; other characters are dropped.
std::vector<HostKey> keysForText(std::string_view utf8);

// The mouse on the picture: the left button is Return, the right one ESC, the wheel the
// cursor keys.
enum class MouseButton { left, middle, right };
HostKey keyForMouseButton(MouseButton button);
// The wheel turned by `notchesUp` notches (downwards when negative): one cursor key a notch,
// at most kMostWheelKeys for one event, so that a fast spin of a free-running wheel does not
// fill the machine's type-ahead queue at once.
constexpr int kMostWheelKeys = 3;
std::vector<HostKey> keysForWheel(int notchesUp);

// The key's name in a trace, as the --keys script names it: ret, up, down, left, right, esc,
// space, the character itself, or 0xNN.
std::string traceToken(const HostKey& key);

}  // namespace qa98::host
