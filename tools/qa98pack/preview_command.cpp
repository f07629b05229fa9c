/*
 * Turns one set source or text data file into PNG screens and a contact sheet. setData yields the
 * stored text data bytes and imageFileFor finds the image file, which must pass its key check.
 * Both are written into a TemporaryDisk as qatxt.1 and kImageFileName, and previewScreens runs the
 * machine there. Every screen and then sheet.png are added to an OutputPlan, and nothing reaches
 * the output directory until carryOut, which replaces existing files only under --force. Any
 * problem before carryOut ends the command with kProblemsFound.
 */
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "authoring/byte_text.h"
#include "authoring/data_check.h"
#include "authoring/key_check.h"
#include "authoring/set_source.h"
#include "authoring/set_source_syntax.h"
#include "common/atomic_file.h"
#include "formats/data_directory.h"
#include "formats/text_format.h"
#include "qa98pack/argument_parser.h"
#include "qa98pack/commands.h"
#include "qa98pack/contact_sheet.h"
#include "qa98pack/diagnostics.h"
#include "qa98pack/file_io.h"
#include "qa98pack/output_plan.h"
#include "qa98pack/preview_screens.h"

namespace qa98::pack {

using authoring::bytesOf;
using authoring::checkImageFileNamingKeys;
using authoring::checkTextFileNamingKeys;
using authoring::compileSetSource;
using authoring::kTitleColumns;
using authoring::TitleColumn;
using authoring::trimmed;

namespace {

namespace fs = std::filesystem;

// A directory of its own for the machine's disk, removed with everything in it.
class TemporaryDisk {
 public:
  // mkdtemp replaces the X's in place and makes the directory. On failure path_ stays empty, and
  // runPreviewCommand checks for that before writing.
  TemporaryDisk() {
    std::string pattern = (fs::temp_directory_path() / "qa98pack-preview-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TemporaryDisk() {
    std::error_code ignored;
    // Removes only a directory this object made; errors are ignored because a destructor cannot
    // report them.
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  // Copying is deleted so that one object alone removes the directory.
  TemporaryDisk(const TemporaryDisk&) = delete;
  TemporaryDisk& operator=(const TemporaryDisk&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The stored text data file for the input: a source, or a data file that check passes. When
// it is neither, the problems of what it looks like: a data file when the reader takes it and
// its name does not end in .qa, else a source.
std::optional<std::string> setData(const std::string& name, Diagnostics& problems) {
  auto bytes = readFileBytes(name);
  if (!bytes) {
    problems.push_back({name, 0, unreadableReason(name)});
    return std::nullopt;
  }
  Diagnostics sourceProblems;
  // A source that compiles becomes the stored lines. Its problems are held back so that they are
  // reported only when the data-file route does not apply.
  if (const auto file = compileSetSource(*bytes, name, sourceProblems)) {
    return encodeRawTextLines(*file);
  }
  Diagnostics found = sourceProblems;
  // Only a name not ending in .qa, whose bytes do not look like a source and do decode as a text
  // file, is checked as a data file. The check's problems then replace the source's, so "set.txt"
  // failing the key check reports check problems, not source syntax.
  if (!name.ends_with(".qa") && !authoring::looksLikeSetSource(*bytes) &&
      decodeTextFile(bytesOf(*bytes))) {
    found = checkTextFileNamingKeys(bytesOf(*bytes), name);
    // A passing data file is returned byte for byte, not re-encoded.
    if (!hasErrors(found)) return bytes;
  }
  problems.insert(problems.end(), found.begin(), found.end());
  return std::nullopt;
}

// --image, else qaimg.dat beside the input, else the bundled samples' beside qa98pack.
fs::path imageFileFor(const ParsedArguments& parsed, const std::string& input) {
  if (const auto given = parsed.values.find("--image"); given != parsed.values.end()) {
    return given->second;
  }
  // A bare input name has an empty parent, so this looks in the current directory.
  fs::path beside = fs::path(input).parent_path() / kImageFileName;
  std::error_code error;
  if (fs::exists(beside, error)) return beside;
  // On an error read_symlink gives an empty path, and the result becomes "samples/…" relative to
  // the current directory.
  return fs::read_symlink("/proc/self/exe", error).parent_path() / "samples" / kImageFileName;
}

// Cuts the column's first..first+width bytes out of the title and trims them. A title no longer
// than the column's start gives "", and substr clips a short final column.
std::string trimmedColumn(const std::string& title, int column) {
  const TitleColumn& place = kTitleColumns[column];
  if (static_cast<int>(title.size()) <= place.first) return {};
  return std::string(trimmed(
      title.substr(static_cast<std::size_t>(place.first), static_cast<std::size_t>(place.width))));
}

// Keeps bytes 0x20..0x7E only. Bytes of a multi-byte character fail the test whether char is
// signed or not.
std::string asciiOnly(const std::string& text) {
  std::string kept;
  for (const char byte : text) {
    if (byte >= 0x20 && byte < 0x7F) kept += byte;
  }
  return kept;
}

}  // namespace

int runPreviewCommand(const Arguments& arguments) {
  std::string problem;
  const auto parsed =
      parseArguments(arguments, {"-o", "--output", "--image"}, {"--force"}, problem);
  if (!parsed) return reportBadArguments("preview", problem);
  if (parsed->positional.size() != 1) {
    return reportBadArguments("preview", "give one source or text data file");
  }
  const auto directory = outputOption(*parsed, "DIR", problem);
  if (!directory) return reportBadArguments("preview", problem);
  const std::string& input = parsed->positional[0];

  Diagnostics problems;
  // The data and the image file are both checked before stopping, so one run reports the problems
  // of both.
  const auto data = setData(input, problems);
  const fs::path imageFile = imageFileFor(*parsed, input);
  const auto image = readFileBytes(imageFile);
  if (!image) {
    problems.push_back({imageFile.string(), 0, unreadableReason(imageFile)});
  } else {
    Diagnostics found = checkImageFileNamingKeys(bytesOf(*image), imageFile.string());
    if (hasErrors(found)) problems.insert(problems.end(), found.begin(), found.end());
  }
  if (!data || hasErrors(problems)) {
    printDiagnostics(problems);
    return kProblemsFound;
  }

  TemporaryDisk disk;
  // written starts as a failure, so an empty disk path is reported like a failed write. Each later
  // write runs only if the one before it succeeded.
  FileWriteResult written{ENOENT, "cannot make a temporary directory"};
  if (!disk.path().empty()) written = writeFileAtomically(disk.path() / "qatxt.1", *data);
  if (written.succeeded()) written = writeFileAtomically(disk.path() / kImageFileName, *image);
  if (!written.succeeded()) {
    printDiagnostics({{fs::temp_directory_path().string(), 0,
                       "cannot make the machine's disk: " + written.reason}});
    return kProblemsFound;
  }
  // The line count bounds the Up and Down presses in previewScreens; data that does not decode
  // gives 0.
  const auto lines = decodeTextFile(bytesOf(*data)).value_or(std::vector<std::string>{});
  const auto screens = previewScreens(disk.path(), static_cast<int>(lines.size()), problems);
  if (!screens) {
    printDiagnostics(problems);
    return kProblemsFound;
  }

  OutputPlan plan(*directory);
  std::vector<SheetEntry> sheet;
  for (const PreviewScreen& screen : *screens) {
    plan.add(screen.fileName, screen.png, input);
    sheet.push_back(screen.sheetEntry);
  }
  const std::string title = decodeTitle(bytesOf(*data)).value_or("");
  std::string caption = asciiOnly(fs::path(input).filename().string());
  // The caption is the file name, then title columns 1 and 2 when not empty, then the count, e.g.
  // "set.qa   Sub   Note   7 screens". Column 0 goes to drawContactSheet separately.
  for (const int column : {1, 2}) {
    const std::string text = trimmedColumn(title, column);
    if (!text.empty()) caption += "   " + text;
  }
  caption += "   " + std::to_string(screens->size()) + " screens";
  plan.add("sheet.png", drawContactSheet(sheet, trimmedColumn(title, 0), caption), input);
  const Overwrite overwrite =
      parsed->flags.contains("--force") ? Overwrite::replace : Overwrite::refuse;
  // Nothing is written before this call, and its diagnostics alone decide the exit code.
  const Diagnostics outcome = plan.carryOut({input, imageFile}, overwrite);
  printDiagnostics(outcome);
  return hasErrors(outcome) ? kProblemsFound : kDone;
}

}  // namespace qa98::pack
