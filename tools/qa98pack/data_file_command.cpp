/*
 * Runs the shared body of unpack and rekey: it parses the options and reads every file into our
 * keys. The caller's planOutputs then adds each file's outputs to one OutputPlan, and the plan is
 * carried out. All diagnostics are printed together at the end.
 */
#include "qa98pack/data_file_command.h"

#include "qa98pack/argument_parser.h"
#include "qa98pack/diagnostics.h"

namespace qa98::pack {

int runDataFileCommand(const Arguments& arguments, const std::string& command,
                       UnreadableInput unreadable, const PlanOutputs& planOutputs) {
  std::string problem;
  const auto parsed = parseArguments(arguments, {"-o", "--output", "--text-key", "--pattern-key"},
                                     {"--force"}, problem);
  if (!parsed) return reportBadArguments(command, problem);
  if (parsed->positional.empty()) {
    return reportBadArguments(command, "give the files to " + command);
  }
  const auto directory = outputOption(*parsed, "DIR", problem);
  if (!directory) return reportBadArguments(command, problem);
  const auto keys = keyOptions(*parsed, problem);
  if (!keys) return reportBadArguments(command, problem);

  Diagnostics diagnostics;
  const auto inputs = readDataFiles(parsed->positional, *keys, diagnostics);
  const bool allRead = inputs && inputs->size() == parsed->positional.size();
  // Planning is skipped entirely when a key could not be told, or when a file was unreadable under
  // stopsAll; a file that could not be read leaves `inputs` shorter than the names given.
  if (!inputs || (!allRead && unreadable == UnreadableInput::stopsAll)) {
    printDiagnostics(diagnostics);
    return kProblemsFound;
  }
  OutputPlan plan(*directory);
  bool allPlanned = allRead;
  for (const DataFileInput& input : *inputs) {
    // planOutputs is called before the && so that every input is planned and reported even after
    // one fails.
    allPlanned = planOutputs(input, plan, diagnostics) && allPlanned;
  }
  const Overwrite overwrite =
      parsed->flags.contains("--force") ? Overwrite::replace : Overwrite::refuse;
  // The input paths go to the plan so that its outputs can be checked against them before anything
  // is written.
  const Diagnostics outcome = plan.carryOut(pathsOf(parsed->positional), overwrite);
  diagnostics.insert(diagnostics.end(), outcome.begin(), outcome.end());
  printDiagnostics(diagnostics);
  // Success needs every file read, every file planned and no errors from carrying out the plan.
  return allPlanned && !hasErrors(outcome) ? kDone : kProblemsFound;
}

}  // namespace qa98::pack
