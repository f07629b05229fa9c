// A whole headless run in turbo: start-up, menu, one presentation typed to the end, back to the
// menu, ESC. Shows how much faster than the machine a test or an automated run goes, and what
// snapshots cost.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "flow/program.h"
#include "formats/image_format.h"
#include "formats/text_format.h"
#include "platform/host/automation/snapshot_writer.h"
#include "platform/host/headless/headless_host.h"
#include "platform/machine_binding.h"
#include "platform/pc98/machine.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// One set of four question groups with a few answer lines each, and the image data file.
fs::path makeDataDirectory() {
  fs::path directory =
      fs::temp_directory_path() / ("qa98-bench-" + std::to_string(std::random_device()()));
  fs::create_directories(directory);
  std::vector<std::string> lines = {"\x82\xa0 benchmark set"};
  const std::string question(60, 'q');
  const std::string answer(60, 'a');
  for (int group = 0; group < 4; ++group) {
    for (int line = 0; line < 4; ++line) lines.push_back(question);
  }
  lines.push_back("/");
  for (int block = 0; block < 4; ++block) {
    for (int line = 0; line < 5; ++line) lines.push_back(answer);
    lines.push_back("");
  }
  writeFile(directory / "qatxt.1", qa98::encodeTextFile(lines));
  writeFile(directory / "qaimg.dat", qa98::encodeImageFile({"Title", "Q", "A"}, {}));
  return directory;
}

void runPresentation(benchmark::State& state, bool withSnapshots) {
  const fs::path directory = makeDataDirectory();
  const fs::path previous = fs::current_path();
  fs::current_path(directory);
  const std::string arguments[] = {"QA.EXE"};
  double virtualSeconds = 0;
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
    machine.attachHost(nullptr);
  }
  state.counters["virtual_s_per_run"] = virtualSeconds;
  state.counters["times_real_time"] = benchmark::Counter(
      virtualSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  fs::current_path(previous);
  fs::remove_all(directory);
}

void headlessPresentation(benchmark::State& state) {
  runPresentation(state, false);
}
void headlessPresentationWithSnapshots(benchmark::State& state) {
  runPresentation(state, true);
}

BENCHMARK(headlessPresentation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(headlessPresentationWithSnapshots)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
