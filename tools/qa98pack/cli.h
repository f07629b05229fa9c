#pragma once

namespace qa98::pack {

// The whole command line of qa98pack; returns the exit status.
int runPackCommand(int argc, char** argv);

}  // namespace qa98::pack
