// The reader in a web page: runs the program on a machine whose disk is a directory of the
// page's file system (the packed samples, or sets the user picked), shown by the web host,
// and starts it again whenever the page asks.

#include <array>
#include <exception>
#include <filesystem>
#include <string>

#include "app/fatal_message.h"
#include "app/run.h"
#include "hosts/web/browser_page.h"
#include "hosts/web/web_host.h"
#include "machine/machine.h"
#include "volumes/directory_volume.h"

namespace {

using namespace qa98;

[[noreturn]] void runPage() {
  // The program's own command line: no /W switch.
  const std::array<std::string, 1> programArguments{"qa98"};
  host::BrowserPage page;
  host::WebHostSettings settings = page.settingsFromAddress();
  std::string directory = host::BrowserPage::kSamplesDirectory;
  for (;;) {
    page.noteRunStart(directory);
    pc98::Machine machine{std::make_unique<volumes::DirectoryVolume>(directory)};
    host::WebHost webHost(page, settings);
    const app::RunOutcome outcome = app::runOnMachine(machine, webHost, programArguments);
    webHost.showFinalScreen(machine);
    if (const auto& requested = webHost.startRequested()) {
      if (!requested->empty()) directory = *requested;
    } else {
      const std::string message = outcome.fatalMessage.empty()
                                      ? std::string()
                                      : app::fatalMessageLine(outcome.fatalMessage);
      directory = page.waitForStartAfterEnd(message, directory);
    }
    // The address's keys are a demonstration of the first run; later runs are the user's.
    settings.script = {};
  }
}

}  // namespace

int main() {
  try {
    runPage();
  } catch (const std::exception& error) {
    qa98::host::BrowserPage::showMessage(std::string("qa98 stopped: ") + error.what());
  }
  return 1;
}
