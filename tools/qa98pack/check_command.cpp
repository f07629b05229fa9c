/*
 * Implements the check command: a disk image or archive goes to checkImage, and anything else is
 * treated as one directory (the current one by default) that should hold the reader's files. A
 * single directory listing collects the qatxt.* names and the exact-case image file name. Each of
 * those files that can be read is then checked for its naming keys, and every finding goes into
 * one Diagnostics list. Errors give kProblemsFound; otherwise a summary line is printed unless
 * --quiet is given.
 */
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "authoring/byte_text.h"
#include "authoring/key_check.h"
#include "common/dos_name.h"
#include "formats/data_directory.h"
#include "qa98pack/argument_parser.h"
#include "qa98pack/commands.h"
#include "qa98pack/diagnostics.h"
#include "qa98pack/file_io.h"
#include "qa98pack/image_check.h"
#include "qa98pack/terminal_text.h"

namespace qa98::pack {

using authoring::bytesOf;
using authoring::checkImageFileNamingKeys;
using authoring::checkTextFileNamingKeys;
using authoring::countOf;

namespace {

// Each byte passes through unsigned char because std::tolower on a negative char value is
// undefined.
std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

int runCheckCommand(const Arguments& arguments) {
  std::string problem;
  const auto parsed = parseArguments(arguments, {"--disk", "--folder"}, {"--quiet"}, problem);
  if (!parsed) return reportBadArguments("check", problem);
  if (parsed->positional.size() > 1) return reportBadArguments("check", "give one directory");
  // A positional argument that is not an image file falls through, and the same path is then
  // checked as a directory.
  if (!parsed->positional.empty()) {
    // A disk image or archive, checked in place.
    const auto image = imageArgument(parsed->positional[0], *parsed, problem);
    if (!image) return reportBadArguments("check", problem);
    if (isImageFile(image->path)) return checkImage(*image);
  }
  const std::filesystem::path directory = parsed->positional.empty() ? "." : parsed->positional[0];
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    return reportBadArguments("check", directory.string() + " is not a directory");
  }
  // Joins a name to the directory and normalises it, so with the default "." the file "qatxt.1" is
  // shown as "qatxt.1", not "./qatxt.1".
  const auto shown = [&directory](const std::string& name) {
    return (directory / name).lexically_normal().string();
  };

  std::vector<std::string> textFiles;
  std::string imageFile;
  std::string imageFileInOtherCase;
  // Iteration errors land in `error`, and is_regular_file with an error code gives false, so
  // entries that cannot be examined are skipped.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    const std::string lower = lowerCase(name);
    // The reader opens qaimg.dat by that name, and names are case-sensitive here.
    if (name == kImageFileName) imageFile = name;
    // Remembers a name that matches only after lowering, so that the missing-file message can
    // point at it.
    if (lower == kImageFileName && name != kImageFileName) imageFileInOtherCase = name;
    // "qatxt.*" finds a name without an extension too.
    if (lower == "qatxt" || lower.starts_with("qatxt.")) textFiles.push_back(name);
  }
  // Sorting makes the order of checks and messages independent of the order the directory lists
  // its entries.
  std::sort(textFiles.begin(), textFiles.end());

  Diagnostics problems;
  if (textFiles.empty()) {
    problems.push_back({directory.string(), 0, "no qatxt.* file: the reader stops at once"});
  }
  // Too many text files is reported, but every one of them is still checked below.
  if (static_cast<int>(textFiles.size()) > kMaxTextDataFiles) {
    problems.push_back({directory.string(), 0,
                        std::to_string(textFiles.size()) + " text data files: the reader lists " +
                            std::to_string(kMaxTextDataFiles) + " of them"});
  }
  for (const std::string& name : textFiles) {
    // A name that fails isDosName is reported and never read.
    if (!isDosName(name)) {
      problems.push_back({shown(name), 0, "the name does not fit 8.3: the reader never finds it"});
      continue;
    }
    const auto stored = readFileBytes(directory / name);
    if (!stored) {
      problems.push_back({shown(name), 0, unreadableReason(directory / name)});
      continue;
    }
    const Diagnostics found = checkTextFileNamingKeys(bytesOf(*stored), shown(name));
    problems.insert(problems.end(), found.begin(), found.end());
  }
  // Exactly one of three outcomes for the image file: missing (with any other-case name noted),
  // checked, or unreadable.
  if (imageFile.empty()) {
    const std::string seen = imageFileInOtherCase.empty()
                                 ? ""
                                 : " (" + imageFileInOtherCase + " is not found by that name)";
    problems.push_back({shown(kImageFileName), 0, "missing: the reader stops at start-up" + seen});
  } else if (const auto stored = readFileBytes(directory / imageFile)) {
    const Diagnostics found = checkImageFileNamingKeys(bytesOf(*stored), shown(imageFile));
    problems.insert(problems.end(), found.begin(), found.end());
  } else {
    problems.push_back({shown(imageFile), 0, unreadableReason(directory / imageFile)});
  }
  printDiagnostics(problems);
  // Warnings alone do not fail the check; only errors give kProblemsFound, and then no summary
  // line is printed.
  if (hasErrors(problems)) return kProblemsFound;
  if (!parsed->flags.contains("--quiet")) {
    // Only warnings can remain at this point, so this count decides between "no problems" and "no
    // errors" with a warning count.
    const auto warnings = static_cast<std::size_t>(std::count_if(
        problems.begin(), problems.end(),
        [](const Diagnostic& problem) { return problem.severity == Severity::warning; }));
    printOutputLine(
        "checked " + (parsed->positional.empty() ? "the current directory" : directory.string()) +
        ": " + countOf(textFiles.size(), "text data file") + " and " + imageFile + ", " +
        (warnings == 0 ? std::string("no problems")
                       : "no errors, " + countOf(warnings, "warning")));
  }
  return kDone;
}

}  // namespace qa98::pack
