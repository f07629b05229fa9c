// A whole headless run in turbo on a set of 150 lines: start-up, menu, the set typed to the
// end, back to the menu, ESC. Nearly all of it is the program's busy loops, which really spin;
// beside the run's CPU time each benchmark gives the CPU time of those busy loops alone (the
// floor: the run's own loops, count for count and one after another, spun by the same loop
// without the machine, in the same run), and how many times the floor the run costs.

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench_sets.h"
#include "flow/program.h"
#include "platform/host/automation/snapshot_writer.h"
#include "platform/host/headless/headless_host.h"
#include "platform/machine_binding.h"
#include "platform/pc98/machine.h"
#include "platform/pc98/trace_sink.h"

namespace {

namespace fs = std::filesystem;

double threadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The busy loops of a run, in order, from the "wait N" lines of its trace.
class BusyLoops final : public qa98::pc98::TraceSink {
 public:
  void traceLine(std::string_view line) override {
    const std::size_t wait = line.find(" wait ");
    if (wait != std::string_view::npos) {
      counts.push_back(static_cast<std::uint32_t>(std::stoul(std::string(line.substr(wait + 6)))));
    }
  }
  std::vector<std::uint32_t> counts;
};

// The CPU time of the loops spun alone, each by the loop of present/spin_wait.cpp.
double busyLoopSeconds(const std::vector<std::uint32_t>& loops) {
  const double start = threadCpuSeconds();
  for (const std::uint32_t count : loops) {
    std::uint32_t counter = 0;
    while (counter != count) {
      ++counter;
      __asm__ volatile("" : "+r"(counter));
    }
  }
  return threadCpuSeconds() - start;
}

// One untimed traced run: the loops it spins.
std::vector<std::uint32_t> busyLoopsOfARun() {
  const std::string arguments[] = {"QA.EXE"};
  qa98::pc98::Machine machine;
  qa98::host::HeadlessHost host(qa98::host::parseKeyScript("ret,esc,esc").script,
                                qa98::host::Pacing::turbo, nullptr);
  BusyLoops loops;
  machine.setTraceSink(&loops);
  machine.attachHost(&host);
  qa98::MachineBinding binding(machine);
  qa98::runProgram(arguments);
  machine.attachHost(nullptr);
  machine.setTraceSink(nullptr);
  return loops.counts;
}

void runPresentation(benchmark::State& state, bool withSnapshots) {
  const fs::path directory = qa98::bench::makeDataDirectory(1);
  const fs::path previous = fs::current_path();
  fs::current_path(directory);
  const std::string arguments[] = {"QA.EXE"};
  double virtualSeconds = 0;
  std::uint64_t counts = 0;
  int run = 0;
  for (auto _ : state) {
    std::unique_ptr<qa98::host::SnapshotWriter> snapshots;
    if (withSnapshots) {
      std::string error;
      snapshots =
          qa98::host::SnapshotWriter::open(directory / ("shots" + std::to_string(run++)), error);
    }
    qa98::pc98::Machine machine;
    qa98::host::HeadlessHost host(qa98::host::parseKeyScript("ret,esc,esc").script,
                                  qa98::host::Pacing::turbo, snapshots.get());
    machine.attachHost(&host);
    qa98::MachineBinding binding(machine);
    benchmark::DoNotOptimize(qa98::runProgram(arguments));
    virtualSeconds = static_cast<double>(machine.virtualNanoseconds()) / 1e9;
    counts = machine.virtualCounts();
    machine.attachHost(nullptr);
  }
  state.counters["virtual_s_per_run"] = virtualSeconds;
  state.counters["busy_loop_counts"] = static_cast<double>(counts);
  const std::vector<std::uint32_t> loops = busyLoopsOfARun();
  state.counters["busy_loops"] = static_cast<double>(loops.size());
  const double floor = busyLoopSeconds(loops);
  state.counters["floor_ms"] = floor * 1e3;
  // The benchmark's own time per run is CPU time too: this is the run over its floor.
  state.counters["times_floor"] = benchmark::Counter(
      floor, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  fs::current_path(previous);
  fs::remove_all(directory);
}

void headlessPresentation(benchmark::State& state) {
  runPresentation(state, false);
}
void headlessPresentationWithSnapshots(benchmark::State& state) {
  runPresentation(state, true);
}

BENCHMARK(headlessPresentation)->Unit(benchmark::kMillisecond);
BENCHMARK(headlessPresentationWithSnapshots)->Unit(benchmark::kMillisecond);

}  // namespace
