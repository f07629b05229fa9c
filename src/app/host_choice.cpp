#include "app/host_choice.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/host/headless/headless_host.h"
#include "platform/host/terminal/terminal_host.h"

namespace qa98::app {

namespace {

constexpr const char* kNoWindowHost = "--host=window: this qa98 was built without the window host";

bool hasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

bool isInteractiveTerminal() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

}  // namespace

std::string unavailableHostReason(const host::HostOptions& options,
                                  host::WindowHostFactory windowFactory) {
  if (options.host == host::HostKind::window && windowFactory == nullptr) return kNoWindowHost;
  if (options.host == host::HostKind::terminal && !isInteractiveTerminal()) {
    return "--host=terminal: standard input and output must be a terminal";
  }
  return {};
}

std::unique_ptr<pc98::Host> makeHost(const host::HostContext& context,
                                     host::WindowHostFactory windowFactory, std::string& error) {
  switch (context.options.host) {
    case host::HostKind::window:
      if (windowFactory == nullptr) {
        error = kNoWindowHost;
        return nullptr;
      }
      return windowFactory(context, error);
    case host::HostKind::terminal:
      return host::makeTerminalHost(context, error);
    case host::HostKind::headless:
      return std::make_unique<host::HeadlessHost>(context);
    case host::HostKind::automatic:
      break;
  }
  if (windowFactory != nullptr && hasDisplay()) {
    std::string windowError;
    if (auto window = windowFactory(context, windowError)) return window;
  }
  if (isInteractiveTerminal()) {
    std::string terminalError;
    if (auto terminal = host::makeTerminalHost(context, terminalError)) return terminal;
  }
  return std::make_unique<host::HeadlessHost>(context);
}

}  // namespace qa98::app
