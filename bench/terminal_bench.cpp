// The cost of one terminal frame while the stage is on screen. A typed character's frame
// (renderChangedFrame) composes, averages and draws only the row whose generation moved; the
// first frame (renderFullFrame) does all 25 rows. The terminal host draws at most about 60
// frames a second while the screen changes; the bytes written per frame show what the terminal
// has to take in.

#include <benchmark/benchmark.h>

#include <string>

#include "hosts/terminal/terminal_frame.h"
#include "machine/machine.h"

namespace {

constexpr int kSixteenColourMode = 85;
constexpr int kFilled = 3;

// Boxes, stripes and text over most of the screen, like the stage with its portraits.
void drawBusyScreen(qa98::pc98::Machine& machine) {
  machine.setVideoMode(kSixteenColourMode);
  for (int stripe = 0; stripe < 40; ++stripe) {
    machine.setDrawColour(stripe % 15 + 1);
    machine.drawRectangle(kFilled, stripe * 16, 16, stripe * 16 + 11, 150 + stripe);
  }
  machine.setDrawColour(6);
  machine.drawRectangle(2, 64, 160, 600, 240);
  std::string text = "\x1b[12;10H";
  for (int character = 0; character < 30; ++character) text += "\x8e\xbf";  // 質
  machine.consoleWriteBytes(qa98::ConsoleHandle::standardOutput, text);
}

void renderChangedFrame(benchmark::State& state) {
  qa98::pc98::Machine machine;
  drawBusyScreen(machine);
  qa98::host::TerminalFrame frame;
  std::size_t bytes = 0;
  bool even = false;
  for (auto _ : state) {
    // A new character each frame, as while the text is being typed: one row changes.
    even = !even;
    machine.consoleWriteBytes(qa98::ConsoleHandle::standardOutput,
                              even ? "\x1b[14;10Ha" : "\x1b[14;10Hb");
    const std::string drawn = frame.render(machine);
    bytes = drawn.size();
    benchmark::DoNotOptimize(drawn.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(renderChangedFrame)->Unit(benchmark::kMicrosecond);

void renderFullFrame(benchmark::State& state) {
  qa98::pc98::Machine machine;
  drawBusyScreen(machine);
  std::size_t bytes = 0;
  for (auto _ : state) {
    qa98::host::TerminalFrame frame;
    const std::string drawn = frame.render(machine);
    bytes = drawn.size();
    benchmark::DoNotOptimize(drawn.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(renderFullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
