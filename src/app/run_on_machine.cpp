#include "app/run.h"
#include "flow/program.h"
#include "machine/machine_binding.h"
#include "program_base/program_exit.h"

// Apart from runFromCommandLine, so that a build without the command line's hosts and
// writers (the web page) links the run of the program alone.

namespace qa98::app {

RunOutcome runOnMachine(pc98::Machine& machine, pc98::Host& host,
                        std::span<const std::string> programArguments) {
  machine.attachHost(&host);
  MachineBinding binding(machine);
  RunOutcome outcome;
  try {
    const ProgramOutcome ended = runProgram(programArguments);
    outcome = {ended.exitCode, ended.fatalMessage};
  } catch (const pc98::ProgramTerminated&) {
    // A break taken before the program installed its handler ends it all the same.
    outcome = {kExitCode, {}};
  }
  machine.attachHost(nullptr);
  return outcome;
}

}  // namespace qa98::app
