// qa98pack on hostile inputs: each figure is what a user waits for at most. The time to check a
// text data file of 10 MB of console bytes, warnings and all (goal: under a second), and to
// compile a source of 15 MB of bytes that are not UTF-8, every problem reported or counted.
// Each also reports how many lines the run prints.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/key_check.h"
#include "authoring/set_source.h"
#include "common/escaped_text.h"
#include "formats/data_keys.h"
#include "formats/text_format.h"

namespace {

using qa98::authoring::Diagnostics;

// What printing costs besides the write itself: every line formatted and escaped.
std::size_t printedBytes(const Diagnostics& diagnostics) {
  std::size_t bytes = 0;
  for (const auto& diagnostic : diagnostics) {
    bytes += qa98::escapedForTerminal(qa98::authoring::formatDiagnostic(diagnostic)).size() + 1;
  }
  return bytes;
}

// A title, four question rows and the separator, then answer lines up to the 150 a file holds,
// each of ESC pairs (ESC * clears the screen) as long as a line may run: 9.7 MB.
std::vector<std::uint8_t> consoleBytesFile() {
  std::string line;
  for (int pair = 0; pair < 32700; ++pair) line += "\x1B*";
  std::vector<std::string> lines = {"\x82\x60", line, line, line, line, "/"};
  while (lines.size() < 150) lines.push_back(line);
  std::string decoded;
  for (const std::string& text : lines) decoded += text + "\r\n";
  std::vector<std::uint8_t> stored;
  stored.reserve(decoded.size());
  for (const char byte : decoded) {
    stored.push_back(qa98::encodeByte(static_cast<std::uint8_t>(byte), qa98::kTextKey));
  }
  return stored;
}

void checkTenMegabytesOfConsoleBytes(benchmark::State& state) {
  const std::vector<std::uint8_t> stored = consoleBytesFile();
  std::size_t lines = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Diagnostics found = qa98::authoring::checkTextFileNamingKeys(stored, "qatxt.1");
    lines = found.size();
    bytes = printedBytes(found);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["file_MB"] = static_cast<double>(stored.size()) / 1e6;
  state.counters["printed_lines"] = static_cast<double>(lines);
  state.counters["printed_KB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(checkTenMegabytesOfConsoleBytes)->Unit(benchmark::kMillisecond);

void compileFifteenMegabytesOfMalformedUtf8(benchmark::State& state) {
  std::string source = "title: ＱＡ\n[question]\nq\n[answer]\n";
  while (source.size() < 15'000'000) source += std::string(79, '\xFF') + "\n";
  std::size_t lines = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    Diagnostics problems;
    benchmark::DoNotOptimize(qa98::authoring::compileSetSource(source, "set.qa", problems));
    lines = problems.size();
    bytes = printedBytes(problems);
  }
  state.counters["source_MB"] = static_cast<double>(source.size()) / 1e6;
  state.counters["printed_lines"] = static_cast<double>(lines);
  state.counters["printed_KB"] = static_cast<double>(bytes) / 1e3;
}
BENCHMARK(compileFifteenMegabytesOfMalformedUtf8)->Unit(benchmark::kMillisecond);

}  // namespace
