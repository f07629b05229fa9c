// qa98pack extract IMAGE|ARCHIVE[:/FOLDER] -o DIR: the data files of a folder of a disk image or
// an archive (every file with --all) copied out byte for byte, under the write rules of every
// command: all read before any is written, nothing replaced without --force, no symbolic link
// followed, each file written whole under a temporary name and renamed.

#include <set>

#include "common/dos_name.h"
#include "qa98pack/commands.h"
#include "qa98pack/diagnostics.h"
#include "qa98pack/image_input.h"
#include "qa98pack/output_plan.h"
#include "qa98pack/terminal_text.h"
#include "volumes/disk_error.h"

namespace qa98::pack {

namespace {

constexpr std::uint64_t kMaxExtractedBytes = 16 << 20;

char lower(char character) {
  return character >= 'A' && character <= 'Z' ? static_cast<char>(character + 32) : character;
}

// A name for the host: the DOS name in lower case (the reader opens qaimg.dat by that name, and
// names are case-sensitive here); any other name made into one of 8.3 with only letters,
// digits, '-' and '_'.
std::string hostName(const std::string& name) {
  std::string base = name;
  std::string extension;
  if (!isDosName(name)) {
    const std::size_t dot = name.rfind('.');
    base = name.substr(0, dot);
    extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    const auto safe = [](const std::string& part, std::size_t length) {
      std::string kept;
      for (char character : part) {
        const bool plain =
            (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
            (character >= '0' && character <= '9') || character == '-' || character == '_';
        if (kept.size() < length) kept += plain ? character : '_';
      }
      return kept;
    };
    base = safe(base, 8);
    extension = safe(extension, 3);
    if (base.empty()) base = "_";
    if (!extension.empty()) base += "." + extension;
  }
  for (char& character : base) character = lower(character);
  return base;
}

}  // namespace

int runExtractCommand(const Arguments& arguments) {
  std::string problem;
  const auto parsed = parseArguments(arguments, {"-o", "--output", "--disk", "--folder"},
                                     {"--force", "--all"}, problem);
  if (!parsed) return reportBadArguments("extract", problem);
  if (parsed->positional.size() != 1) {
    return reportBadArguments("extract", "give one disk image or archive");
  }
  const auto directory = outputOption(*parsed, "DIR", problem);
  if (!directory) return reportBadArguments("extract", problem);
  const auto image = imageArgument(parsed->positional[0], *parsed, problem);
  if (!image) return reportBadArguments("extract", problem);
  if (!isImageFile(image->path)) {
    printErrorLine("qa98pack extract: " + image->path.string() + " is no disk image or archive");
    return kBadArguments;
  }
  const auto set = openSetFolder(*image, problem);
  if (!set) {
    printErrorLine("qa98pack extract: " + problem);
    return kBadArguments;
  }
  const bool all = parsed->flags.contains("--all");
  OutputPlan plan(*directory);
  std::set<std::string> names;
  try {
    for (const volumes::FileEntry& entry : set->contents.files->list(set->folder)) {
      if (entry.isFolder) continue;
      if (!all && (entry.isHidden || !volumes::isDataFileName(entry.name))) continue;
      std::string name = hostName(entry.name);
      for (int copy = 1; names.contains(name); ++copy) {
        name = hostName(entry.name) + "~" + std::to_string(copy);
      }
      names.insert(name);
      plan.add(name,
               volumes::readWholeFile(*set->contents.files, set->folder, entry, kMaxExtractedBytes),
               set->shown + "/" + volumes::shownName(entry.name));
    }
  } catch (const volumes::UnknownDisk& unknown) {
    printErrorLine("qa98pack extract: " + image->path.string() + ": " +
                   volumes::unknownDiskLine(unknown.what()));
    return kBadArguments;
  }
  if (plan.size() == 0) {
    printDiagnostics(
        {{set->shown, 0, all ? "no files to extract" : "no data files (qaimg.dat, qatxt.*) here"}});
    return kProblemsFound;
  }
  const Diagnostics outcome = plan.carryOut(
      {image->path}, parsed->flags.contains("--force") ? Overwrite::replace : Overwrite::refuse);
  printDiagnostics(outcome);
  return hasErrors(outcome) ? kProblemsFound : kDone;
}

}  // namespace qa98::pack
