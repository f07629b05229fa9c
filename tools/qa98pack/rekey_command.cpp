#include <filesystem>

#include "qa98pack/argument_parser.h"
#include "qa98pack/commands.h"
#include "qa98pack/data_file_inputs.h"
#include "qa98pack/output_plan.h"

namespace qa98::pack {

int runRekeyCommand(const Arguments& arguments) {
  std::string problem;
  const auto parsed = parseArguments(arguments, {"-o", "--output", "--text-key", "--pattern-key"},
                                     {"--force"}, problem);
  if (!parsed) return reportBadArguments("rekey", problem);
  if (parsed->positional.empty()) return reportBadArguments("rekey", "give the files to rekey");
  const auto directory = outputOption(*parsed, "DIR", problem);
  if (!directory) return reportBadArguments("rekey", problem);
  const auto keys = keyOptions(*parsed, problem);
  if (!keys) return reportBadArguments("rekey", problem);

  Diagnostics diagnostics;
  const auto inputs = readDataFiles(parsed->positional, *keys, diagnostics);
  if (!inputs || inputs->size() != parsed->positional.size()) {
    printDiagnostics(diagnostics);
    return kProblemsFound;
  }
  OutputPlan plan(*directory);
  for (const DataFileInput& input : *inputs) {
    plan.add(std::filesystem::path(input.name).filename(), input.stored, input.name);
  }
  const Overwrite overwrite =
      parsed->flags.contains("--force") ? Overwrite::replace : Overwrite::refuse;
  Diagnostics refusals = plan.refusals(pathsOf(parsed->positional), overwrite);
  if (refusals.empty()) refusals = plan.write();
  diagnostics.insert(diagnostics.end(), refusals.begin(), refusals.end());
  printDiagnostics(diagnostics);
  return refusals.empty() ? kDone : kProblemsFound;
}

}  // namespace qa98::pack
