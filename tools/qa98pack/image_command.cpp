/*
 * Builds qaimg.dat from a captions source and a directory of portrait files. runImageCommand
 * validates the options and reads both inputs, gathering every problem before it stops. It then
 * refuses an output path that names any input and writes the encoded file with
 * writeFileAtomically. Portraits are found by their two leading digits, and names that look meant
 * as portraits but are not read are collected so that messages can say what to rename them to.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "authoring/captions_source.h"
#include "common/atomic_file.h"
#include "formats/image_format.h"
#include "qa98pack/argument_parser.h"
#include "qa98pack/commands.h"
#include "qa98pack/diagnostics.h"
#include "qa98pack/file_io.h"
#include "qa98pack/portrait_files.h"

namespace qa98::pack {

using authoring::CaptionsSource;
using authoring::compileCaptions;

namespace {

// Problems are appended to the caller's list. Nothing is returned if the file cannot be read;
// otherwise compileCaptions' result is returned as given.
std::optional<CaptionsSource> readCaptions(const std::string& fileName, Diagnostics& problems) {
  const auto text = readFileBytes(fileName);
  if (!text) {
    problems.push_back({fileName, 0, unreadableReason(fileName)});
    return std::nullopt;
  }
  return compileCaptions(*text, fileName, problems);
}

// The portrait files of a directory by number ("NN.png", "NN.txt" or "NN-name.png/.txt"), and
// files that look meant as portraits but are not read for their names ("5.png", "05-face.PNG"),
// each with the name it needs.
struct PortraitFiles {
  // Every file found for a number is kept, so that two files for one portrait are reported instead
  // of one being picked.
  std::map<int, std::vector<std::filesystem::path>> byNumber;
  struct Misnamed {
    std::filesystem::path path;
    int number;
    std::string neededName;
  };
  std::vector<Misnamed> misnamed;
};

// "05-face.png" for a name that begins with a portrait's number and ends in .png or .txt in any
// case; nothing for other names and for the names that are right.
std::optional<PortraitFiles::Misnamed> misnamedPortrait(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  std::size_t digits = 0;
  while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The part between the digits and the extension must be empty or start with '-'. For example,
  // "5-face.PNG" gives 1 digit, extension ".png", stem "-face", and needed name "05-face.png".
  const std::string stem = name.substr(digits, name.size() - digits - extension.size());
  // More than three digits is refused before stoi is called, which keeps the number in int's
  // range.
  if (digits == 0 || digits > 3 || (extension != ".png" && extension != ".txt") ||
      (!stem.empty() && stem[0] != '-')) {
    return std::nullopt;
  }
  const int number = std::stoi(name.substr(0, digits));
  if (number >= kPatternCount) return std::nullopt;
  char neededName[16];
  std::snprintf(neededName, sizeof neededName, "%02d", number);
  const std::string needed = neededName + stem + extension;
  if (needed == name) return std::nullopt;
  return PortraitFiles::Misnamed{path, number, needed};
}

PortraitFiles portraitFiles(const std::filesystem::path& directory) {
  PortraitFiles files;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    const std::string extension = entry.path().extension().string();
    // A portrait name is two digits, then '.' or '-', then exactly .png or .txt in that case. So
    // "07-hat.png" is portrait 7, while "07.PNG" and "7.png" go to misnamedPortrait.
    if (name.size() < 3 || !std::isdigit(static_cast<unsigned char>(name[0])) ||
        !std::isdigit(static_cast<unsigned char>(name[1])) || (name[2] != '.' && name[2] != '-') ||
        (extension != ".png" && extension != ".txt")) {
      if (auto misnamed = misnamedPortrait(entry.path())) {
        files.misnamed.push_back(std::move(*misnamed));
      }
      continue;
    }
    // Numbers past the last portrait are kept here too; readPortraits reports them later.
    files.byNumber[(name[0] - '0') * 10 + (name[1] - '0')].push_back(entry.path());
  }
  return files;
}

std::unique_ptr<PortraitSet> readPortraits(const std::filesystem::path& directory,
                                           ColourMatching matching,
                                           std::vector<std::filesystem::path>& inputs,
                                           Diagnostics& problems) {
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    problems.push_back({directory.string(), 0, "not a directory"});
    return nullptr;
  }
  const PortraitFiles portraitFilesFound = portraitFiles(directory);
  const auto& files = portraitFilesFound.byNumber;
  auto portraits = std::make_unique<PortraitSet>();
  // Counting from here tells whether this directory added problems, even if the caller's list
  // already held some.
  const std::size_t problemsBefore = problems.size();
  for (const PortraitFiles::Misnamed& misnamed : portraitFilesFound.misnamed) {
    // A misnamed file whose number also has a correctly named file gets a warning. One without
    // such a file is named in that portrait's missing message below.
    if (!files.contains(misnamed.number)) continue;  // named with the missing one below
    problems.push_back({misnamed.path.string(), 0,
                        "not read for its name, which would be " + misnamed.neededName +
                            "; portrait " + misnamed.neededName.substr(0, 2) + " is read from " +
                            files.at(misnamed.number)[0].filename().string(),
                        Severity::warning});
  }
  for (int pattern = 0; pattern < kPatternCount; ++pattern) {
    const auto found = files.find(pattern);
    char number[4];
    std::snprintf(number, sizeof number, "%02d", pattern);
    if (found == files.end()) {
      std::string message = "missing: portrait " + std::string(number) + " is needed";
      for (const PortraitFiles::Misnamed& misnamed : portraitFilesFound.misnamed) {
        if (misnamed.number != pattern) continue;
        message += "; " + misnamed.path.string() + " is not read for its name: call it " +
                   misnamed.neededName;
      }
      problems.push_back({(directory / (std::string(number) + ".png")).string(), 0, message});
      continue;
    }
    if (found->second.size() > 1) {
      problems.push_back(
          {directory.string(), 0, "more than one file for portrait " + std::string(number)});
      continue;
    }
    const std::filesystem::path& path = found->second[0];
    // Every portrait file is recorded as an input, so the output cannot overwrite it.
    inputs.push_back(path);
    std::optional<PortraitPixels> pixels;
    if (path.extension() == ".png") {
      pixels = readPortraitPng(path, matching, problems);
    } else if (const auto grid = readFileBytes(path)) {
      pixels = parsePortraitGrid(*grid, path.string(), problems);
    } else {
      problems.push_back({path.string(), 0, unreadableReason(path)});
    }
    // A failed read leaves the slot untouched; its problem makes the check below discard the whole
    // set.
    if (pixels) (*portraits)[static_cast<std::size_t>(pattern)] = *pixels;
  }
  // Numbers from kPatternCount on are never visited by the loop above, so they are reported here.
  for (const auto& [pattern, paths] : files) {
    if (pattern >= kPatternCount) {
      problems.push_back({paths[0].string(), 0, "there are 23 portraits, 00 to 22"});
    }
  }
  // Any added problem, including a misnamed-file warning, means no portraits are returned.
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
  // Exactly one of -o and --output must be given; neither or both is refused.
  if (hasShort == parsed->values.contains("--output")) {
    return reportBadArguments("image", "give the output file once, with -o FILE");
  }
  if (!parsed->values.contains("--captions") || !parsed->values.contains("--portraits")) {
    return reportBadArguments("image", "give --captions FILE and --portraits DIR");
  }
  const ColourMatching matching =
      parsed->flags.contains("--nearest") ? ColourMatching::nearest : ColourMatching::exact;

  Diagnostics problems;
  const std::string& captionsName = parsed->values.at("--captions");
  std::vector<std::filesystem::path> inputs{captionsName};
  // Both inputs are read even if the captions fail, so all problems come out in one run.
  const auto captions = readCaptions(captionsName, problems);
  const auto portraits =
      readPortraits(parsed->values.at("--portraits"), matching, inputs, problems);
  if (!captions || !portraits) {
    printDiagnostics(problems);
    return kProblemsFound;
  }
  const std::string& outputName = parsed->values.at(hasShort ? "-o" : "--output");
  // Writing over any input, even through another path or a link to it, is refused before anything
  // is written.
  for (const std::filesystem::path& input : inputs) {
    if (isSameFile(outputName, input)) {
      printDiagnostics({{outputName, 0, "is one of the inputs: write qaimg.dat elsewhere"}});
      return kProblemsFound;
    }
  }
  const FileWriteResult written = writeFileAtomically(
      outputName, encodeImageFile(captions->captions, *portraits, captions->unread));
  if (!written.succeeded()) {
    printDiagnostics({{outputName, 0, written.reason}});
    return kProblemsFound;
  }
  return kDone;
}

}  // namespace qa98::pack
