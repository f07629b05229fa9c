#pragma once
// The composition root: binds a run of the program to a machine and a host. The reader's
// entry point uses runFromCommandLine; tools that run the program in-process (qa98pack's
// previews) use runOnMachine with a machine and a host of their own.

#include <span>
#include <string>

#include "platform/host/host_context.h"
#include "platform/pc98/host.h"
#include "platform/pc98/machine.h"

namespace qa98::app {

// How a run ended: the program's exit status and, when a fatal stop ended it, its message
// (Shift-JIS).
struct RunOutcome {
  int exitStatus = 1;
  std::string fatalMessage;
};

// Runs the program on `machine`, driven by `host`, until it ends. `programArguments` is laid
// out like argv. The machine is bound to the services and the host attached only for the run.
RunOutcome runOnMachine(pc98::Machine& machine, pc98::Host& host,
                        std::span<const std::string> programArguments);

// Takes the host options (those beginning with "--") out of the arguments, builds the
// machine and the chosen host, runs the program and returns its exit status (1 from the
// program, 2 for a bad host option, 0 for --help and --version). `window` is null when qa98 is
// built without the window host.
int runFromCommandLine(int argc, char** argv, const host::WindowSupport* window = nullptr);

}  // namespace qa98::app
