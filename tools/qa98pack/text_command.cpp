#include <cstdio>

#include "formats/text_format.h"
#include "qa98pack/argument_parser.h"
#include "qa98pack/commands.h"
#include "qa98pack/file_io.h"
#include "qa98pack/set_source.h"

namespace qa98::pack {

int runTextCommand(const Arguments& arguments) {
  std::string problem;
  const auto parsed = parseArguments(arguments, {"-o", "--output"}, {}, problem);
  if (!parsed) return reportBadArguments("text", problem);
  if (parsed->positional.size() != 1) return reportBadArguments("text", "give one source file");
  const bool hasShort = parsed->values.contains("-o");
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
  const auto lines = compileSetSource(*source, sourceName, problems);
  if (!lines) {
    printDiagnostics(problems);
    return kProblemsFound;
  }
  if (!writeFileBytes(outputName, encodeTextFile(*lines))) {
    printDiagnostics({{outputName, 0, "cannot write the file"}});
    return kProblemsFound;
  }
  return kDone;
}

}  // namespace qa98::pack
