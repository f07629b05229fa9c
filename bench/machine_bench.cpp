// Hot paths of the emulated machine: composing a frame, console output, the typing click.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/pc98/machine.h"

namespace {

using qa98::ConsoleHandle;
using qa98::pc98::Machine;

// A full screen of text, half of it reversed, in front of a drawn page.
void prepareScreen(Machine& machine) {
  machine.setVideoMode(85);
  machine.setDrawColour(6);
  machine.drawRectangle(3, 0, 0, 639, 399);
  std::string text;
  for (int row = 1; row <= 25; ++row) {
    text += "\x1b[" + std::to_string(row) + ";1H" + (row % 2 ? "\x1b[7;36m" : "\x1b[33m");
    for (int column = 0; column < 39; ++column) text += "\x88\x9f";
    text += "ab";
  }
  machine.consoleWriteBytes(ConsoleHandle::standardError, text);
}

void composeFrame(benchmark::State& state) {
  Machine machine;
  prepareScreen(machine);
  std::vector<std::uint8_t> picture(qa98::pc98::kComposedRgbBytes);
  const std::span<std::uint8_t, qa98::pc98::kComposedRgbBytes> target(picture.data(),
                                                                      picture.size());
  for (auto _ : state) {
    machine.composeRgb(target);
    benchmark::DoNotOptimize(picture.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(composeFrame)->Unit(benchmark::kMillisecond);

void consoleOutput(benchmark::State& state) {
  Machine machine;
  machine.setVideoMode(85);
  const std::string line = "\x1b[18;11H\x1b[K\x82\xa0\x82\xa2 This is an answer line. \x1b[m";
  for (auto _ : state) machine.consoleWriteBytes(ConsoleHandle::standardError, line);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(consoleOutput);

// One typed byte's click: 64 port writes and 64 busy loops, as the typewriter makes them.
void typingClick(benchmark::State& state) {
  Machine machine;
  std::vector<qa98::pc98::BuzzerEdge> edges;
  for (auto _ : state) {
    for (int half = 0; half < 32; ++half) {
      machine.writePort(0x37, 6);
      machine.advanceClock(96);
    }
    for (int half = 0; half < 32; ++half) {
      machine.writePort(0x37, 7);
      machine.advanceClock(98);
    }
    machine.takeBuzzerEdges(edges);
  }
}
BENCHMARK(typingClick);

}  // namespace

BENCHMARK_MAIN();
