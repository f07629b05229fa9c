/*
 * Decides whether SDL's video can show a window here. It starts video without SDL's signal
 * handlers and keeps it running only when the driver is one of a fixed list that reach a screen.
 * Otherwise it shuts video down again and returns a one-line reason that names DISPLAY's state
 * together with SDL's error or driver.
 */
#include <SDL.h>

#include <array>
#include <cstdlib>

#include "hosts/window/quiet_standard_error.h"
#include "hosts/window/window_factory.h"

namespace qa98::host {

bool isVisibleVideoDriver(std::string_view driver) {
  constexpr std::array<std::string_view, 5> kVisible = {"x11", "wayland", "kmsdrm", "cocoa",
                                                        "windows"};
  for (const std::string_view visible : kVisible) {
    if (driver == visible) return true;
  }
  return false;
}

int startSdlVideo() {
  // The hint is set before the subsystem starts, because SDL reads it when it starts.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  return SDL_InitSubSystem(SDL_INIT_VIDEO);
}

std::string probeWindowDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const std::string display = x11 == nullptr || *x11 == '\0'
                                  ? std::string("DISPLAY is not set")
                                  : "DISPLAY=" + std::string(x11) + " cannot be reached";
  {
    // The quiet scope covers only the start, so whatever SDL prints while starting is muted, but
    // not the later steps.
    const QuietStandardError quiet;
    if (startSdlVideo() != 0) {
      return "no display to show a window on (" + display + ": " + SDL_GetError() + ")";
    }
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && isVisibleVideoDriver(driver)) return {};
  const std::string name = driver != nullptr ? driver : "";
  // Video started on a driver that shows nothing is shut down again before the failure is
  // returned.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return "no display to show a window on (" + display + "; SDL offers only its \"" + name +
         "\" driver, which shows nothing)";
}

}  // namespace qa98::host
