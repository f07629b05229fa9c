/*
 * Builds the terminal host by putting the real-time core in front of a TerminalAdapter. Member
 * order matters here: the interrupt flags exist before the adapter takes the terminal over, and
 * the core is built after the adapter it serves.
 */
#include "hosts/terminal/terminal_host.h"

#include <cstdlib>

#include "hosts/real_time/command_line_settings.h"
#include "hosts/system_clock.h"

namespace qa98::host {

TerminalHost::TerminalHost(const HostContext& context, std::unique_ptr<TerminalDevice> terminal,
                           ColourDepth depth, HostClock& clock)
    : adapter_(std::move(terminal), depth, clock),
      core_(adapter_, clock, commandLineSettings(context, interruptSignals_)) {}

// getenv returns null when COLORTERM is unset.
std::unique_ptr<pc98::Host> makeTerminalHost(const HostContext& context, std::string& error) {
  std::unique_ptr<TerminalDevice> terminal = openStandardTerminal(error);
  if (!terminal) return nullptr;
  return std::make_unique<TerminalHost>(context, std::move(terminal),
                                        colourDepthFromEnvironment(std::getenv("COLORTERM")),
                                        standardInputClock());
}

}  // namespace qa98::host
