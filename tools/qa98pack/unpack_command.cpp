#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "formats/image_format.h"
#include "formats/text_format.h"
#include "qa98pack/argument_parser.h"
#include "qa98pack/commands.h"
#include "qa98pack/cp932.h"
#include "qa98pack/data_check.h"
#include "qa98pack/file_io.h"
#include "qa98pack/portrait_files.h"
#include "qa98pack/set_source.h"

namespace qa98::pack {

namespace {

std::span<const std::uint8_t> bytesOf(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

bool isImageFileName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name == "qaimg.dat";
}

bool unpackImage(const std::string& stored, const std::string& fileName,
                 const std::filesystem::path& directory, Diagnostics& problems) {
  auto captions = std::make_unique<Captions>();
  auto bank = std::make_unique<PatternBank>();
  decodeImageFile(bytesOf(stored), *captions, *bank);
  std::string text;
  for (const auto& caption : captions->text) {
    const auto utf8 = cp932ToUtf8(caption);
    if (!utf8) {
      problems.push_back({fileName, 0, "a caption is not Shift-JIS text"});
      return false;
    }
    text += *utf8 + "\n";
  }
  const std::filesystem::path portraits = directory / "portraits";
  std::filesystem::create_directories(portraits);
  if (!writeFileBytes(directory / "captions.txt", text)) {
    problems.push_back({(directory / "captions.txt").string(), 0, "cannot write the file"});
    return false;
  }
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    char name[8];
    std::snprintf(name, sizeof name, "%02d.png", pattern);
    if (!writePortraitPng(portraits / name, portraitFromPatternBank(*bank, pattern))) {
      problems.push_back({(portraits / name).string(), 0, "cannot write the file"});
      return false;
    }
  }
  return true;
}

bool unpackText(const std::string& stored, const std::string& fileName,
                const std::filesystem::path& directory, Diagnostics& problems) {
  auto lines = decodeTextFile(bytesOf(stored));
  // The line table keeps the title cut to its slot; the title reader keeps all of it.
  if (lines) lines->front() = decodeTitle(bytesOf(stored)).value_or(lines->front());
  const auto source = lines ? writeSetSource(*lines, fileName, problems) : std::nullopt;
  if (!source) return false;
  if (encodeTextFile(*lines) != stored) {
    // Lines without their CR, or stray CRs: the source keeps what the reader reads.
    std::fprintf(stderr,
                 "%s: note: the file's line ends differ from CR LF; packing the source writes "
                 "CR LF\n",
                 fileName.c_str());
  }
  const std::filesystem::path output =
      directory / (std::filesystem::path(fileName).filename().string() + ".qa");
  if (!writeFileBytes(output, *source)) {
    problems.push_back({output.string(), 0, "cannot write the file"});
    return false;
  }
  return true;
}

}  // namespace

int runUnpackCommand(const Arguments& arguments) {
  std::string problem;
  const auto parsed = parseArguments(arguments, {"-o", "--output"}, {}, problem);
  if (!parsed) return reportBadArguments("unpack", problem);
  if (parsed->positional.empty()) return reportBadArguments("unpack", "give the files to unpack");
  const bool hasShort = parsed->values.contains("-o");
  if (hasShort == parsed->values.contains("--output")) {
    return reportBadArguments("unpack", "give the output directory once, with -o DIR");
  }
  const std::filesystem::path directory = parsed->values.at(hasShort ? "-o" : "--output");
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!std::filesystem::is_directory(directory, error)) {
    printDiagnostics({{directory.string(), 0, "cannot make the directory"}});
    return kProblemsFound;
  }

  int status = kDone;
  for (const std::string& fileName : parsed->positional) {
    Diagnostics problems;
    const auto stored = readFileBytes(fileName);
    const bool image = isImageFileName(std::filesystem::path(fileName).filename().string());
    if (!stored) {
      problems.push_back({fileName, 0, unreadableReason(fileName)});
    } else {
      problems = image ? checkImageFile(bytesOf(*stored), fileName)
                       : checkTextFile(bytesOf(*stored), fileName);
      if (problems.empty()) {
        image ? unpackImage(*stored, fileName, directory, problems)
              : unpackText(*stored, fileName, directory, problems);
      }
    }
    if (!problems.empty()) {
      printDiagnostics(problems);
      status = kProblemsFound;
    }
  }
  return status;
}

}  // namespace qa98::pack
