// A whole headless run in turbo on a set of 150 lines: start-up, menu, the set typed to the
// end, back to the menu, ESC. Nearly all of it is the program's busy loops, which really spin;
// beside the run's CPU time each benchmark gives the CPU time of those busy loops alone (the
// floor: the run's own loops, count for count and one after another, spun by the same loop
// without the machine, in the same run), and how many times the floor the run costs.

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "flow/program.h"
#include "formats/image_format.h"
#include "formats/text_format.h"
#include "hosts/automation/snapshot_writer.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/machine_binding.h"
#include "machine/trace_sink.h"

namespace {

namespace fs = std::filesystem;

// ---- The set: as long as a set can be (150 lines), of full-width text as the samples are.
// The title, eight question groups of four rows, the separator, and eight answers of 13 or 14
// lines with an empty line between two.

constexpr int kGroups = 8;
constexpr int kQuestionRows = 4;
constexpr int kAnswerLines = 109;  // 150 - 1 - 8 × 4 - 1 - 7 empty lines

// `characters` full-width characters of hiragana, cycling from `first`: 2 bytes each.
std::string fullWidthText(int characters, int first) {
  std::string text;
  for (int index = 0; index < characters; ++index) {
    text += '\x82';
    text += static_cast<char>(0x9f + (first + index) % 80);
  }
  return text;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> fullSetLines() {
  std::vector<std::string> lines = {fullWidthText(12, 0) + "  " + fullWidthText(12, 20)};
  for (int group = 0; group < kGroups; ++group) {
    for (int row = 0; row < kQuestionRows; ++row) lines.push_back(fullWidthText(30, group + row));
  }
  lines.emplace_back("/");
  int answered = 0;
  for (int answer = 0; answer < kGroups; ++answer) {
    if (answer > 0) lines.emplace_back();
    const int count = kAnswerLines / kGroups + (answer < kAnswerLines % kGroups ? 1 : 0);
    for (int line = 0; line < count; ++line) lines.push_back(fullWidthText(30, answered++));
  }
  return lines;
}

// A fresh directory with `sets` copies of the set and an image data file.
std::filesystem::path makeDataDirectory(int sets) {
  std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                    ("qa98-bench-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(directory);
  const std::string set = qa98::encodeTextFile(fullSetLines());
  for (int number = 1; number <= sets; ++number) {
    writeFile(directory / ("qatxt." + std::to_string(number)), set);
  }
  writeFile(directory / "qaimg.dat", qa98::encodeImageFile({"Title", "Q", "A"}, {}));
  return directory;
}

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
  const fs::path directory = makeDataDirectory(1);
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
