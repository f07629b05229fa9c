#pragma once
// Fullscreen on X is a request to the window manager. With none running (a bare X server, a
// kiosk, Xvfb), nothing answers it: SDL then draws for the desktop's size into a window that
// kept its own, offset and cut. There qa98 places the window over the screen itself.

#include <SDL.h>

namespace qa98::host {

// Whether a window manager runs for the window's display; true for displays other than X,
// where the compositor is the window manager.
bool hasWindowManager(SDL_Window* window);

// Moves and resizes the window on the X server directly, without asking a window manager.
void placeWindowDirectly(SDL_Window* window, const SDL_Rect& place);

}  // namespace qa98::host
