/*
 * Talks to the X server behind an SDL window directly: one function checks for an EWMH window
 * manager, the other moves and raises the window itself. Both first ask SDL for the window's
 * system information and do nothing X-specific when the window is not on X.
 */
#include "hosts/window/x11_placement.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace qa98::host {

namespace {

bool x11Info(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL_GetWindowWMInfo needs the version field filled before the call.
  SDL_VERSION(&info.version);
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool hasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!x11Info(window, info)) return true;
  Display* display = info.info.x11.display;
  // An EWMH window manager (the kind that acts on SDL's fullscreen request) names its check
  // window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Reads one item of the root window's property; a window manager is taken as present only when
  // that item is exactly one WINDOW id.
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
  const bool found = status == Success && type == XA_WINDOW && count == 1;
  // Xlib allocates the returned data, so it is freed whether or not the check passed.
  if (data != nullptr) XFree(data);
  return found;
}

void placeWindowDirectly(SDL_Window* window, const SDL_Rect& place) {
  SDL_SysWMinfo info;
  if (!x11Info(window, info)) return;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, place.x, place.y,
                    static_cast<unsigned>(place.w), static_cast<unsigned>(place.h));
  XRaiseWindow(info.info.x11.display, info.info.x11.window);
  // XSync waits until the server has processed the move and raise before returning.
  XSync(info.info.x11.display, False);
}

}  // namespace qa98::host
