#pragma once
// The window host (SDL2) is built only where SDL2 is found, into its own library; programs
// linked with it see QA98_HAVE_WINDOW and hand these two to runFromCommandLine as its
// WindowSupport.

#include <memory>
#include <string>
#include <string_view>

#include "hosts/host_context.h"

namespace qa98::host {

// Starts SDL's video and keeps it when it found a driver that shows a window; otherwise a
// one-line reason: no display could be reached, and SDL fell back on a driver that shows
// nothing ("offscreen", "dummy"), with which qa98 would run for ever unseen.
std::string probeWindowDisplay();

// Whether windows of SDL's video driver of that name reach a screen.
bool isVisibleVideoDriver(std::string_view driver);

// SDL_InitSubSystem(SDL_INIT_VIDEO), without SDL's own handlers for SIGINT and SIGTERM: the
// window host takes them as the other hosts do (window_clock.h).
int startSdlVideo();

// Opens the window (and the audio device unless muted; without one the run is silent after a
// warning). Returns null with a one-line reason in `error` when no window can be opened.
// Matches WindowHostFactory.
std::unique_ptr<pc98::Host> makeWindowHost(const HostContext& context, std::string& error);

}  // namespace qa98::host
