#pragma once

#include "platform/host/host_context.h"

namespace qa98 {

// Takes the host options (those beginning with "--") out of the arguments, builds the
// machine and the chosen host, runs the program and returns its exit status
// (1 from the program, 2 for a bad host option, 0 for --help). `windowFactory` is null when
// qa98 is built without the window host.
int runFromCommandLine(int argc, char** argv, WindowHostFactory windowFactory = nullptr);

}  // namespace qa98
