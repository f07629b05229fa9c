/*
 * Runs the "text" command: it reads one set source, compiles it, and writes the encoded data file
 * to the path given once with -o or --output. Notes from checking the encoded bytes, and a warning
 * when qa98's file search would not list the output name, are printed but never stop the write.
 * Failures to read, to compile, to write, or an output that is the source itself, return
 * kProblemsFound.
 */
#include <filesystem>

#include "authoring/byte_text.h"
#include "authoring/data_check.h"
#include "authoring/set_source.h"
#include "common/atomic_file.h"
#include "common/dos_name.h"
#include "formats/data_directory.h"
#include "formats/text_format.h"
#include "qa98pack/argument_parser.h"
#include "qa98pack/commands.h"
#include "qa98pack/diagnostics.h"
#include "qa98pack/file_io.h"
#include "qa98pack/terminal_text.h"

namespace qa98::pack {

using authoring::bytesOf;
using authoring::checkTextFile;
using authoring::compileSetSource;
using authoring::countOf;

namespace {

// Why the machine's file search will not list a text data file of this name, or nothing.
std::string unlistedReason(const std::string& name) {
  // An empty result means the name will be listed, and the caller tests for exactly that.
  if (!isDosName(name)) {
    return name + " is not a DOS 8.3 name, so qa98's file search never lists it";
  }
  if (!matchesDosPattern(kTextFilePattern, name)) {
    return name + " does not match " + std::string(kTextFilePattern) +
           ", the only files qa98 lists";
  }
  return {};
}

}  // namespace

int runTextCommand(const Arguments& arguments) {
  std::string problem;
  const auto parsed = parseArguments(arguments, {"-o", "--output"}, {"--quiet"}, problem);
  if (!parsed) return reportBadArguments("text", problem);
  if (parsed->positional.size() != 1) return reportBadArguments("text", "give one source file");
  const bool hasShort = parsed->values.contains("-o");
  // Exactly one of the two spellings must be present, so giving both or neither fails here.
  if (hasShort == parsed->values.contains("--output")) {
    return reportBadArguments("text", "give the output file once, with -o FILE");
  }
  const std::string& sourceName = parsed->positional[0];
  const std::string& outputName = parsed->values.at(hasShort ? "-o" : "--output");

  Diagnostics problems;
  const auto source = readFileBytes(sourceName);
  if (!source) {
    printDiagnostics({{sourceName, 0, unreadableReason(sourceName)}});
    return kProblemsFound;
  }
  const auto file = compileSetSource(*source, sourceName, problems);
  if (!file) {
    printDiagnostics(problems);
    return kProblemsFound;
  }
  // The check comes after compiling, so errors in the source are reported first; it stops the
  // write from replacing the very file that was read.
  if (isSameFile(outputName, sourceName)) {
    printDiagnostics({{outputName, 0, "is the source: write the data file under another name"}});
    return kProblemsFound;
  }
  const std::string stored = encodeRawTextLines(*file);
  Diagnostics notes = checkTextFile(bytesOf(stored), outputName);
  // Only the file name, without its folders, goes through the DOS name checks.
  const std::string name = std::filesystem::path(outputName).filename().string();
  if (const std::string reason = unlistedReason(name); !reason.empty()) {
    // The listing warning goes before the notes from checkTextFile.
    notes.insert(notes.begin(), {outputName, 0, reason, Severity::warning});
  }
  // All notes are printed before writing, and none of them stops the write.
  printDiagnostics(notes);
  const FileWriteResult written = writeFileAtomically(outputName, stored);
  if (!written.succeeded()) {
    printDiagnostics({{outputName, 0, written.reason}});
    return kProblemsFound;
  }
  // The summary goes to standard output and is left out with --quiet.
  if (!parsed->flags.contains("--quiet")) {
    printOutputLine("wrote " + outputName + " from " + sourceName + ": " +
                    countOf(file->lines.size(), "line") + ", " + countOf(stored.size(), "byte"));
  }
  return kDone;
}

}  // namespace qa98::pack
