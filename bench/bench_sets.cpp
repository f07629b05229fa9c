/*
 * Builds the benchmarks' 150-line set of full-width text and writes it to disk. fullSetLines
 * assembles the lines; makeDataDirectory encodes them once with encodeTextFile, then writes that
 * same encoding to every qatxt.N beside an image data file.
 */
#include "bench_sets.h"

#include <fstream>
#include <random>

#include "formats/image_format.h"
#include "formats/text_format.h"

namespace qa98::bench {

namespace {

constexpr int kGroups = 8;
constexpr int kQuestionRows = 4;
constexpr int kAnswerLines = 109;  // 150 - 1 - 8 × 4 - 1 - 7 empty lines

// `characters` full-width characters of hiragana, cycling from `first`: 2 bytes each.
std::string fullWidthText(int characters, int first) {
  std::string text;
  for (int index = 0; index < characters; ++index) {
    text += '\x82';
    // The second byte starts at 0x9f and wraps after 80 values, so it never exceeds 0x9f + 79 =
    // 0xee.
    text += static_cast<char>(0x9f + (first + index) % 80);
  }
  return text;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

std::vector<std::string> fullSetLines() {
  std::vector<std::string> lines = {fullWidthText(12, 0) + "  " + fullWidthText(12, 20)};
  for (int group = 0; group < kGroups; ++group) {
    for (int row = 0; row < kQuestionRows; ++row) lines.push_back(fullWidthText(30, group + row));
  }
  lines.emplace_back("/");
  // Kept across answers so each answer's text continues the cycle rather than restarting at 0.
  int answered = 0;
  for (int answer = 0; answer < kGroups; ++answer) {
    // Empty lines go only between answers, giving the 7 counted in kAnswerLines.
    if (answer > 0) lines.emplace_back();
    // 109 / 8 is 13 with remainder 5, so answers 0 to 4 get 14 lines and 5 to 7 get 13: 70 + 39 =
    // 109.
    const int count = kAnswerLines / kGroups + (answer < kAnswerLines % kGroups ? 1 : 0);
    for (int line = 0; line < count; ++line) lines.push_back(fullWidthText(30, answered++));
  }
  return lines;
}

std::filesystem::path makeDataDirectory(int sets) {
  std::filesystem::path directory = std::filesystem::temp_directory_path() /
                                    ("qa98-bench-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(directory);
  const std::string set = encodeTextFile(fullSetLines());
  for (int number = 1; number <= sets; ++number) {
    writeFile(directory / ("qatxt." + std::to_string(number)), set);
  }
  writeFile(directory / "qaimg.dat", encodeImageFile({"Title", "Q", "A"}, {}));
  return directory;
}

}  // namespace qa98::bench
