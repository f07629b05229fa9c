#pragma once
// What the keys of the real keyboard do in the window (platform/host/host_keys.h): most type a
// character with its PC-98 key number into the machine; a few belong to the host (Tab
// fast-forwards while held, F12 saves a screenshot, Alt+Enter toggles fullscreen). Printable
// characters come from SDL's text input, so that the user's keyboard layout applies; the
// other keys from key presses.

#include <SDL.h>

#include <cstdint>

#include "platform/host/host_keys.h"

namespace qa98::host {

HostKey translateKeyDown(SDL_Keycode key, std::uint16_t modifiers, KeyRepeat repeat);
HostKey translateKeyUp(SDL_Keycode key);

}  // namespace qa98::host
