#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

#include "formats/image_format.h"
#include "qa98pack/argument_parser.h"
#include "qa98pack/commands.h"
#include "qa98pack/cp932.h"
#include "qa98pack/file_io.h"
#include "qa98pack/portrait_files.h"
#include "qa98pack/set_source_syntax.h"

namespace qa98::pack {

namespace {

std::optional<CaptionTexts> readCaptions(const std::string& fileName, Diagnostics& problems) {
  const auto text = readFileBytes(fileName);
  if (!text) {
    problems.push_back({fileName, 0, unreadableReason(fileName)});
    return std::nullopt;
  }
  CaptionTexts captions;
  std::string_view rest = *text;
  if (rest.starts_with(kUtf8ByteOrderMark)) rest.remove_prefix(kUtf8ByteOrderMark.size());
  const std::size_t problemsBefore = problems.size();
  for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNumber > kCaptionCount) {
      if (!line.empty()) {
        problems.push_back({fileName, lineNumber,
                            "only three captions: program title, question label, answer label"});
      }
      continue;
    }
    Cp932Text bytes = utf8ToCp932(line);
    for (const CharacterProblem& problem : bytes.problems) {
      problems.push_back({fileName, lineNumber,
                          "column " + std::to_string(problem.column) + ": " + problem.message});
    }
    if (static_cast<int>(bytes.bytes.size()) > kMaxCaptionBytes) {
      problems.push_back({fileName, lineNumber,
                          "the caption is " + std::to_string(bytes.bytes.size()) +
                              " bytes in Shift-JIS; at most " + std::to_string(kMaxCaptionBytes) +
                              " are kept"});
    }
    captions[static_cast<std::size_t>(lineNumber - 1)] = std::move(bytes.bytes);
  }
  if (problems.size() != problemsBefore) return std::nullopt;
  return captions;
}

// The portrait files of a directory by number: "NN.png", "NN.txt" or "NN-name.png/.txt".
std::map<int, std::vector<std::filesystem::path>> portraitFiles(
    const std::filesystem::path& directory) {
  std::map<int, std::vector<std::filesystem::path>> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    const std::string extension = entry.path().extension().string();
    if (name.size() < 3 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
        !std::isdigit(static_cast<unsigned char>(name[1])) || (name[2] != '.' && name[2] != '-') ||
        (extension != ".png" && extension != ".txt")) {
      continue;
    }
    files[(name[0] - '0') * 10 + (name[1] - '0')].push_back(entry.path());
  }
  return files;
}

std::unique_ptr<PortraitSet> readPortraits(const std::filesystem::path& directory,
                                           ColourMatching matching, Diagnostics& problems) {
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    problems.push_back({directory.string(), 0, "not a directory"});
    return nullptr;
  }
  const auto files = portraitFiles(directory);
  auto portraits = std::make_unique<PortraitSet>();
  const std::size_t problemsBefore = problems.size();
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    const auto found = files.find(pattern);
    char number[4];
    std::snprintf(number, sizeof number, "%02d", pattern);
    if (found == files.end()) {
      problems.push_back({(directory / (std::string(number) + ".png")).string(), 0,
                          "missing: portrait " + std::string(number) + " is needed"});
      continue;
    }
    if (found->second.size() > 1) {
      problems.push_back(
          {directory.string(), 0, "more than one file for portrait " + std::string(number)});
      continue;
    }
    const std::filesystem::path& path = found->second[0];
    std::optional<PortraitPixels> pixels;
    if (path.extension() == ".png") {
      pixels = readPortraitPng(path, matching, problems);
    } else if (const auto grid = readFileBytes(path)) {
      pixels = parsePortraitGrid(*grid, path.string(), problems);
    } else {
      problems.push_back({path.string(), 0, unreadableReason(path)});
    }
    if (pixels) (*portraits)[static_cast<std::size_t>(pattern)] = *pixels;
  }
  for (const auto& [pattern, paths] : files) {
    if (pattern >= kPatternCount) {
      problems.push_back({paths[0].string(), 0, "there are 23 portraits, 00 to 22"});
    }
  }
  if (problems.size() != problemsBefore) return nullptr;
  return portraits;
}

}  // namespace

int runImageCommand(const Arguments& arguments) {
  std::string problem;
  const auto parsed = parseArguments(arguments, {"-o", "--output", "--captions", "--portraits"},
                                     {"--nearest"}, problem);
  if (!parsed) return reportBadArguments("image", problem);
  if (!parsed->positional.empty()) {
    return reportBadArguments("image", "unexpected argument " + parsed->positional[0]);
  }
  const bool hasShort = parsed->values.contains("-o");
  if (hasShort == parsed->values.contains("--output")) {
    return reportBadArguments("image", "give the output file once, with -o FILE");
  }
  if (!parsed->values.contains("--captions") || !parsed->values.contains("--portraits")) {
    return reportBadArguments("image", "give --captions FILE and --portraits DIR");
  }
  const ColourMatching matching =
      parsed->flags.contains("--nearest") ? ColourMatching::nearest : ColourMatching::exact;

  Diagnostics problems;
  const auto captions = readCaptions(parsed->values.at("--captions"), problems);
  const auto portraits = readPortraits(parsed->values.at("--portraits"), matching, problems);
  if (!captions || !portraits) {
    printDiagnostics(problems);
    return kProblemsFound;
  }
  const std::string& outputName = parsed->values.at(hasShort ? "-o" : "--output");
  if (!writeFileBytes(outputName, encodeImageFile(*captions, *portraits))) {
    printDiagnostics({{outputName, 0, "cannot write the file"}});
    return kProblemsFound;
  }
  return kDone;
}

}  // namespace qa98::pack
