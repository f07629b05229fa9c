#pragma once
// The host in the terminal qa98 was started from: the 80 × 25 text screen drawn with ANSI
// colours, keys read raw, virtual time paced by real time.

#include <memory>
#include <string>

#include "platform/host/host_context.h"

namespace qa98::host {

// Null with a one-line reason in `error` when stdin or stdout is not a terminal.
std::unique_ptr<pc98::Host> makeTerminalHost(const HostContext& context, std::string& error);

}  // namespace qa98::host
