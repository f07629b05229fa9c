// Hot paths of the emulated machine: composing the picture (whole, and the one text row that a
// typed character changes), console output, and one typed character's click as the program
// makes it, with its real busy loops and a host served at every step.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/machine_binding.h"
#include "machine/services.h"
#include "present/spin_wait.h"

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
BENCHMARK(composeFrame)->Unit(benchmark::kMicrosecond);

// What a window composes for a typed character: one text row, in 32-bit pixels. (Its upload
// and present are in window_bench.cpp.)
void composeChangedRow(benchmark::State& state) {
  Machine machine;
  prepareScreen(machine);
  std::vector<std::uint32_t> pixels(qa98::pc98::kScreenPixels);
  const std::span<std::uint32_t, qa98::pc98::kScreenPixels> target(pixels);
  qa98::pc98::TextRowSet row;
  row.set(13);
  for (auto _ : state) {
    machine.composePixelRows(target, qa98::pc98::PixelFormat{}, row);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(composeChangedRow)->Unit(benchmark::kMicrosecond);

void consoleOutput(benchmark::State& state) {
  Machine machine;
  machine.setVideoMode(85);
  const std::string line = "\x1b[18;11H\x1b[K\x82\xa0\x82\xa2 This is an answer line. \x1b[m";
  for (auto _ : state) machine.consoleWriteBytes(ConsoleHandle::standardError, line);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * line.size()));
}
BENCHMARK(consoleOutput);

// One typed byte's click as the typewriter makes it: 64 port writes and 64 busy loops of 96 and
// 98 counts, which really spin, through the services to a bound machine whose host (headless,
// turbo) is told of every step and takes the buzzer's edges.
void typingClick(benchmark::State& state) {
  Machine machine;
  qa98::host::HeadlessHost host({}, qa98::host::Pacing::turbo, nullptr);
  machine.attachHost(&host);
  qa98::MachineBinding binding(machine);
  for (auto _ : state) {
    for (int half = 0; half < 32; ++half) {
      qa98::writePort(0x37, 6);
      qa98::spinWait(96);
    }
    for (int half = 0; half < 32; ++half) {
      qa98::writePort(0x37, 7);
      qa98::spinWait(98);
    }
  }
  machine.attachHost(nullptr);
  state.counters["busy_loop_counts"] = 32 * 96 + 32 * 98;
}
BENCHMARK(typingClick);

}  // namespace

BENCHMARK_MAIN();
