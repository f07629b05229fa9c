#pragma once
// Which host shows a run: the one the options name, or the best one this computer offers.

#include <memory>
#include <string>

#include "hosts/host_context.h"

namespace qa98::app {

struct HostChoice {
  host::HostKind kind = host::HostKind::headless;
  // Why the host the options name cannot be had here; the run must not start.
  std::string error;
  // One line for stderr when the automatic choice passed over a window it could not show.
  std::string notice;
};

// Decided before any file is made. Left to choose: a window where a display can be reached,
// else the terminal qa98 was started from, else the headless host. `window` is null when qa98
// is built without the window host.
HostChoice chooseHost(const host::HostOptions& options, const host::WindowSupport* window);

// Makes the chosen host. Null with a reason in `error` when it cannot be made after all.
std::unique_ptr<pc98::Host> makeHost(host::HostKind kind, const host::HostContext& context,
                                     const host::WindowSupport* window, std::string& error);

}  // namespace qa98::app
