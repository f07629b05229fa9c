#pragma once
// What the keys of the real keyboard and the mouse do in the window: most keys type a character
// with its PC-98 key number into the machine; a few belong to the host (Tab fast-forwards while
// held, F9 switches the sound off and on, F11 and Alt+Enter toggle fullscreen, F12 saves a
// screenshot). Printable characters come from SDL's text input, so that the user's keyboard
// layout applies; the other keys from key presses. The mouse types keys too: the left button
// Return, the right button ESC, the wheel the cursor keys up and down.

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
  toggleFullscreen,
  toggleSound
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

// A mouse button pressed (SDL's number); the other buttons do nothing.
WindowKey translateMouseButton(std::uint8_t button);
// The wheel turned by `steps` notches, upwards when positive: one cursor key a notch, at most
// a few for one event.
std::vector<WindowKey> translateWheel(int steps);

// The key's name in a trace, as the --keys script names it: ret, up, down, left, right, esc,
// space, the character itself, or 0xNN.
std::string traceToken(const WindowKey& key);

}  // namespace qa98::host
