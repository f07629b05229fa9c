/*
 * Decides which host shows a run and builds it. chooseHost accepts a host the options name only
 * when it can work here, and otherwise returns an error that stops the run. For the automatic
 * choice it tries a window when a display variable is set and the window probe passes, then an
 * interactive terminal, then headless. makeHost then builds the chosen kind. Window support
 * arrives as a pointer that is null in a build without it, and both functions check it before use.
 */
#include "app/host_choice.h"

#include <unistd.h>

#include <cstdlib>

#include "hosts/headless/headless_host.h"
#include "hosts/terminal/terminal_host.h"

namespace qa98::app {

namespace {

constexpr const char* kNoWindowHost = "--host=window: this qa98 was built without the window host";

// A display counts only when DISPLAY or WAYLAND_DISPLAY is set and non-empty; an empty value is
// treated as unset.
bool hasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

bool isInteractiveTerminal() {
  // Both stdin and stdout must be terminals; redirecting either one makes this false.
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

}  // namespace

HostChoice chooseHost(const host::HostOptions& options, const host::WindowSupport* window) {
  switch (options.host) {
    case host::HostKind::window:
      if (window == nullptr) return {host::HostKind::window, kNoWindowHost, {}};
      if (std::string reason = window->probe(); !reason.empty()) {
        return {host::HostKind::window, "--host=window: " + reason, {}};
      }
      return {host::HostKind::window, {}, {}};
    case host::HostKind::terminal:
      if (!isInteractiveTerminal()) {
        return {host::HostKind::terminal,
                "--host=terminal: standard input and output must be a terminal",
                {}};
      }
      return {host::HostKind::terminal, {}, {}};
    case host::HostKind::headless:
      return {host::HostKind::headless, {}, {}};
    case host::HostKind::automatic:
      break;
  }
  HostChoice choice;
  if (window != nullptr && hasDisplay()) {
    std::string reason = window->probe();
    if (reason.empty()) return {host::HostKind::window, {}, {}};
    // A failed probe becomes the notice, so the fallback below is reported with its reason, e.g.
    // "<reason>; running headless".
    choice.notice = std::move(reason);
  }
  choice.kind = isInteractiveTerminal() ? host::HostKind::terminal : host::HostKind::headless;
  if (!choice.notice.empty()) {
    choice.notice +=
        choice.kind == host::HostKind::terminal ? "; using the terminal" : "; running headless";
  }
  return choice;
}

std::unique_ptr<pc98::Host> makeHost(host::HostKind kind, const host::HostContext& context,
                                     const host::WindowSupport* window, std::string& error) {
  switch (kind) {
    case host::HostKind::window:
      if (window == nullptr) {
        error = kNoWindowHost;
        return nullptr;
      }
      return window->make(context, error);
    case host::HostKind::terminal:
      return host::makeTerminalHost(context, error);
    case host::HostKind::automatic:
    case host::HostKind::headless:
      break;
  }
  return std::make_unique<host::HeadlessHost>(context);
}

}  // namespace qa98::app
