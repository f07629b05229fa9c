// qa98pack disk DIR -o set.d88|set.hdm|set.fdi: the set's data files (every ordinary file with
// an 8.3 name, with --all) on a fresh 2HD floppy of our own making, in the container that the
// output's extension names, written as every output is.

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "common/dos_name.h"
#include "qa98pack/argument_parser.h"
#include "qa98pack/commands.h"
#include "qa98pack/diagnostics.h"
#include "qa98pack/file_io.h"
#include "qa98pack/floppy_image.h"
#include "qa98pack/output_plan.h"
#include "volumes/disk_contents.h"

namespace qa98::pack {

namespace {

// Lower-cases the extension, dot included, so "SET.D88" and "set.d88" pick the same container. A
// name without an extension gives an empty string.
std::string lowerExtension(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Packs the file's modification time into the two DOS fields: the time is hour<<11 | minute<<5 |
// second/2, and the date is year since 1980 <<9 | month<<5 | day. If stat fails, both fields keep
// their zero defaults.
void setDosTime(const std::filesystem::path& path, FloppyFile& file) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return;
  std::tm local{};
  localtime_r(&status.st_mtime, &local);
  // tm_year counts from 1900, so 80 more comes off. The DOS field has seven bits, so an earlier
  // year becomes 0 and a later one caps at 127. Seconds are stored halved, so 59 becomes 29.
  const int year = std::clamp(local.tm_year + 1900 - 1980, 0, 127);
  file.dosTime =
      static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  file.dosDate =
      static_cast<std::uint16_t>((year << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

}  // namespace

int runDiskCommand(const Arguments& arguments) {
  std::string problem;
  // -o and --output take a value; --force and --all are plain flags.
  const auto parsed = parseArguments(arguments, {"-o", "--output"}, {"--force", "--all"}, problem);
  if (!parsed) return reportBadArguments("disk", problem);
  if (parsed->positional.size() != 1) return reportBadArguments("disk", "give one directory");
  const auto output = outputOption(*parsed, "set.d88", problem);
  if (!output) return reportBadArguments("disk", problem);
  const std::filesystem::path target = *output;
  const std::string extension = lowerExtension(target);
  if (extension != ".d88" && extension != ".hdm" && extension != ".fdi") {
    return reportBadArguments("disk", "the output's name ends in .d88, .hdm or .fdi");
  }
  const std::filesystem::path directory = parsed->positional[0];
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    return reportBadArguments("disk", directory.string() + " is not a directory");
  }

  // Without --all, only names that volumes::isDataFileName accepts are packed. With it, every
  // regular file with an 8.3 name is packed.
  const bool all = parsed->flags.contains("--all");
  std::vector<FloppyFile> files;
  Diagnostics problems;
  // An unreadable file is recorded as a problem and the loop goes on, so every such file is
  // reported in one run before any image is built.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file(error) || !isDosName(name)) continue;
    if (!all && !volumes::isDataFileName(name)) continue;
    const auto bytes = readFileBytes(entry.path());
    if (!bytes) {
      problems.push_back({entry.path().string(), 0, unreadableReason(entry.path())});
      continue;
    }
    FloppyFile file{name, *bytes};
    setDosTime(entry.path(), file);
    files.push_back(std::move(file));
  }
  // Sorting by name fixes the order of root entries and clusters, so the same directory gives the
  // same image whatever order the listing returns.
  std::sort(files.begin(), files.end(),
            [](const FloppyFile& a, const FloppyFile& b) { return a.name < b.name; });
  // This message is added only when nothing was packed and nothing failed; an unreadable file is
  // reported on its own.
  if (files.empty() && problems.empty()) {
    problems.push_back({directory.string(), 0,
                        all ? "no file with an 8.3 name" : "no data files (qaimg.dat, qatxt.*)"});
  }
  if (!problems.empty()) {
    printDiagnostics(problems);
    return kProblemsFound;
  }
  // makeFloppy2hd fails only when there are too many files or too many bytes, and it puts the
  // reason in problem.
  const auto sectors = makeFloppy2hd(files, problem);
  if (!sectors) {
    printDiagnostics({{directory.string(), 0, problem}});
    return kProblemsFound;
  }
  // The raw sectors are the .hdm image as they are; .d88 and .fdi wrap them with their headers.
  std::string image = *sectors;
  if (extension == ".d88") image = wrapAsD88(*sectors, "QA98");
  if (extension == ".fdi") image = wrapAsFdi(*sectors);

  // A bare file name is written into the current directory.
  OutputPlan plan(target.parent_path().empty() ? "." : target.parent_path());
  plan.add(target.filename(), std::move(image), directory.string());
  // With --force an existing output is replaced; without it, carryOut refuses to replace it.
  const Diagnostics outcome =
      plan.carryOut({}, parsed->flags.contains("--force") ? Overwrite::replace : Overwrite::refuse);
  printDiagnostics(outcome);
  return hasErrors(outcome) ? kProblemsFound : kDone;
}

}  // namespace qa98::pack
