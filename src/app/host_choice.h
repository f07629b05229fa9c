#pragma once
// Which host shows a run: the one the options name, or the best one this computer offers.

#include <memory>
#include <string>

#include "platform/host/host_context.h"

namespace qa98::app {

// A one-line reason why the host the options name cannot be had here, before anything is
// made; empty when it can, or when the choice is left to makeHost.
std::string unavailableHostReason(const host::HostOptions& options,
                                  host::WindowHostFactory windowFactory);

// The host the options ask for, or, left to choose, a window where there is a display, else
// the terminal qa98 was started from, else the headless host. Null with a reason in `error`
// when the named host cannot be made.
std::unique_ptr<pc98::Host> makeHost(const host::HostContext& context,
                                     host::WindowHostFactory windowFactory, std::string& error);

}  // namespace qa98::app
