#pragma once
// What the keys of the real keyboard do in the window: most type a character with its PC-98
// key number into the machine; a few belong to the host (Tab fast-forwards while held, F12
// saves a screenshot, Alt+Enter toggles fullscreen). Printable characters come from SDL's
// text input, so that the user's keyboard layout applies; the other keys from key presses.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qa98::host {

enum class WindowKeyAction {
  none,
  typeKey,
  consoleBreak,
  fastForwardStart,
  fastForwardEnd,
  saveScreenshot,
  toggleFullscreen
};

struct WindowKey {
  WindowKeyAction action = WindowKeyAction::none;
  std::uint8_t code = 0;
  std::uint8_t scanCode = 0;
};

enum class KeyRepeat { first, repeated };

WindowKey translateKeyDown(SDL_Keycode key, std::uint16_t modifiers, KeyRepeat repeat);
WindowKey translateKeyUp(SDL_Keycode key);
// The printable ASCII characters of a text input event, each as a key to type; other
// characters are dropped.
std::vector<WindowKey> translateTextInput(std::string_view utf8);

// The key's name in a trace, as the --keys script names it: ret, up, down, left, right, esc,
// space, the character itself, or 0xNN.
std::string traceToken(const WindowKey& key);

}  // namespace qa98::host
