/*
 * Dispatches qa98pack's command line: the first argument names a command, the rest go to that
 * command's runner, and every path ends in an exit status. General help and the version are
 * answered before dispatch. For a known command, --help or -h anywhere among its arguments prints
 * that command's help instead of running it.
 */
#include "qa98pack/cli.h"

#include <cstdio>
#include <exception>
#include <string_view>

#include "qa98pack/commands.h"
#include "qa98pack/help_text.h"
#include "qa98pack/terminal_text.h"

namespace qa98::pack {

bool isHelpRequest(const Arguments& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

void printHelp(const std::string& command) {
  // When commandHelp gives null for a command, the general help text is printed instead.
  const char* text = command.empty() ? helpText() : commandHelp(command);
  std::fputs(text != nullptr ? text : helpText(), stdout);
}

int reportBadArguments(const std::string& command, const std::string& problem) {
  const std::string prefix = command.empty() ? "qa98pack" : "qa98pack " + command;
  const std::string helpCommand = command.empty() ? "qa98pack --help" : prefix + " --help";
  printErrorLine(prefix + ": " + problem + " (see " + helpCommand + ")");
  return kBadArguments;
}

int runPackCommand(int argc, char** argv) {
  if (argc < 2) return reportBadArguments("", "no command given");
  const std::string command = argv[1];
  // The program name and the command name are dropped; runners see only what follows.
  const Arguments arguments(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") {
    printHelp("");
    return kDone;
  }
  if (command == "--version") {
    std::printf("qa98pack %s\n", QA98_VERSION);
    return kDone;
  }
  using Runner = int (*)(const Arguments&);
  Runner runner = nullptr;
  if (command == "text") runner = runTextCommand;
  if (command == "image") runner = runImageCommand;
  if (command == "unpack") runner = runUnpackCommand;
  if (command == "check") runner = runCheckCommand;
  if (command == "rekey") runner = runRekeyCommand;
  if (command == "preview") runner = runPreviewCommand;
  if (command == "list") runner = runListCommand;
  if (command == "extract") runner = runExtractCommand;
  if (command == "disk") runner = runDiskCommand;
  // The unknown command is rejected before the help check, so "qa98pack foo --help" reports the
  // unknown command.
  if (runner == nullptr) return reportBadArguments("", "unknown command \"" + command + "\"");
  if (isHelpRequest(arguments)) {
    printHelp(command);
    return kDone;
  }
  // A std::exception escaping a runner becomes one error line and kProblemsFound; exceptions of
  // other types are not caught here.
  try {
    return runner(arguments);
  } catch (const std::exception& error) {
    printErrorLine("qa98pack " + command + ": " + error.what());
    return kProblemsFound;
  }
}

}  // namespace qa98::pack
