#pragma once
// The window host (SDL2) is built only where SDL2 is found, into its own library; programs
// linked with it see QA98_HAVE_WINDOW and hand makeWindowHost to runFromCommandLine.

#include <memory>
#include <string>

#include "platform/host/host_context.h"

namespace qa98::host {

// Opens the window (and the audio device unless muted; without one the run is silent after a
// warning). Returns null with a one-line reason in `error` when no window can be opened.
// Matches WindowHostFactory.
std::unique_ptr<pc98::Host> makeWindowHost(const HostContext& context, std::string& error);

}  // namespace qa98::host
