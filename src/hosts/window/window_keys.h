#pragma once
// What the keys of the real keyboard and the mouse do in the window (hosts/host_keys.h):
// most keys type a character with its PC-98 key number into the machine; a few belong to the
// host (Tab fast-forwards while held, F9 switches the sound off and on, F11 and Alt+Enter
// toggle fullscreen, F12 saves a screenshot). Printable characters come from SDL's text input,
// so that the user's keyboard layout applies; the other keys from key presses. The mouse types
// keys too: the left button Return, the right button ESC, the wheel the cursor keys up and
// down (host_keys.h's keysForWheel).

#include <SDL.h>

#include <cstdint>

#include "hosts/host_keys.h"

namespace qa98::host {

HostKey translateKeyDown(SDL_Keycode key, std::uint16_t modifiers, KeyRepeat repeat);
HostKey translateKeyUp(SDL_Keycode key);
// A mouse button pressed (SDL's number); the other buttons do nothing.
HostKey translateMouseButton(std::uint8_t button);

}  // namespace qa98::host
