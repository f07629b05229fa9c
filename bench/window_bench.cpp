// The window's whole frame path for a typed character: the changed row composed in the
// texture's format, uploaded, drawn and presented, in a real window (DISPLAY must reach an X
// server; make bench starts Xvfb). The renderer is qa98's default, SDL's software one, unless
// SDL_RENDER_DRIVER names another; the benchmark's label says which. Also fullscreen, where
// every present covers the whole screen.

#include <benchmark/benchmark.h>

#ifdef QA98_HAVE_WINDOW

#include <cstdlib>
#include <string>

#include "hosts/window/picture_window.h"
#include "machine/machine.h"

namespace {

using qa98::ConsoleHandle;
using qa98::pc98::Machine;

void windowFrame(benchmark::State& state, bool fullscreen) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    state.SkipWithError("no DISPLAY: run under an X server (make bench starts Xvfb)");
    return;
  }
  qa98::host::HostOptions options;
  options.scale = 2;
  options.fullscreen = fullscreen;
  std::string error;
  std::unique_ptr<qa98::host::PictureWindow> window =
      qa98::host::PictureWindow::open(options, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  Machine machine;
  machine.setVideoMode(85);
  machine.setDrawColour(6);
  machine.drawRectangle(3, 0, 0, 639, 399);
  window->update(machine);
  bool even = false;
  for (auto _ : state) {
    even = !even;
    machine.consoleWriteBytes(ConsoleHandle::standardError, even ? "\x1b[14;10Ha" : "\x1b[14;10Hb");
    window->update(machine);
  }
  state.SetLabel(window->rendererName() + (fullscreen ? ", fullscreen" : ", scale 2"));
}

void windowFrameAtScale2(benchmark::State& state) {
  windowFrame(state, false);
}
void windowFrameFullscreen(benchmark::State& state) {
  windowFrame(state, true);
}
BENCHMARK(windowFrameAtScale2)->Unit(benchmark::kMicrosecond);
BENCHMARK(windowFrameFullscreen)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif
