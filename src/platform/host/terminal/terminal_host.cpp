#include "platform/host/terminal/terminal_host.h"

namespace qa98 {

// FIXME: the terminal host is not written yet.
std::unique_ptr<Host> makeTerminalHost(const HostContext&, std::string& error) {
  error = "--host=terminal is not available yet";
  return nullptr;
}

}  // namespace qa98
