// Hot paths of the presentation: the pattern blit, a typed line with its clicks, the busy
// wait, and the paging keys' redraw. Each also reports the virtual time it stands for, which
// is what the user waits through on the emulated machine.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "content/line_table.h"
#include "machine/machine.h"
#include "machine/machine_binding.h"
#include "machine/services.h"
#include "present/pattern_blit.h"
#include "present/spin_wait.h"
#include "present/stage.h"
#include "present/typewriter.h"
#include "program_base/wait_factor.h"

namespace {

using qa98::pc98::Machine;

void reportVirtualTime(benchmark::State& state, const Machine& machine,
                       std::uint64_t startNanoseconds) {
  const double perIteration = static_cast<double>(machine.virtualNanoseconds() - startNanoseconds) /
                              static_cast<double>(state.iterations());
  state.counters["virtual_ms"] = perIteration / 1e6;
}

void blitOnePattern(benchmark::State& state) {
  Machine machine;
  qa98::MachineBinding binding(machine);
  qa98::setVideoMode(85);
  qa98::setDrawPage(1);
  qa98::initStageTable();
  qa98::drawStage();
  std::int16_t pattern = 19;
  for (auto _ : state) {
    qa98::blitPattern(qa98::gStageTable.slots[18].planeOffset, pattern);
    pattern = pattern == 19 ? 20 : 19;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(blitOnePattern);

// The longest line a slot holds, typed on a full answer area (the scrolling case).
void typeLongestLine(benchmark::State& state) {
  Machine machine;
  qa98::MachineBinding binding(machine);
  qa98::setVideoMode(85);
  qa98::gWaitFactor = static_cast<std::int32_t>(state.range(0));
  for (int line = 0; line < 20; ++line) {
    std::snprintf(qa98::gLineTable.lines[line], qa98::kLineSlotBytes, "%s",
                  std::string(69, static_cast<char>('a' + line)).c_str());
  }
  qa98::gLineTable.lineCount = 20;
  const std::uint64_t start = machine.virtualNanoseconds();
  for (auto _ : state) qa98::typeLine(19, 20);
  state.SetItemsProcessed(state.iterations() * 69);
  reportVirtualTime(state, machine, start);
  qa98::gWaitFactor = 1;
}
BENCHMARK(typeLongestLine)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void spinThePausesCount(benchmark::State& state) {
  Machine machine;
  qa98::MachineBinding binding(machine);
  const auto count = static_cast<std::uint32_t>(state.range(0));
  const std::uint64_t start = machine.virtualNanoseconds();
  for (auto _ : state) qa98::spinWait(count);
  state.SetItemsProcessed(state.iterations() * count);
  reportVirtualTime(state, machine, start);
}
BENCHMARK(spinThePausesCount)->Arg(30000)->Arg(300000)->Unit(benchmark::kMicrosecond);

}  // namespace
