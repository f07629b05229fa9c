/*
 * Builds the window host from an opened window and, unless muted, the speakers. Without a window
 * no host is made, while missing speakers only leave the run silent.
 */
#include "hosts/window/window_host.h"

#include "hosts/real_time/command_line_settings.h"
#include "hosts/window/window_factory.h"

namespace qa98::host {

std::unique_ptr<pc98::Host> makeWindowHost(const HostContext& context, std::string& error) {
  std::unique_ptr<PictureWindow> window = PictureWindow::open(context.options, error);
  if (!window) return nullptr;
  std::unique_ptr<SpeakerOutput> speakers;
  // speakers stays null when muted or when the device fails to open; the adapter can open it later
  // when F9 turns sound on.
  if (!context.options.mute) speakers = SpeakerOutput::open(context.options.volumePercent);
  return std::make_unique<WindowHost>(context, std::move(window), std::move(speakers));
}

// Members are built in declaration order: the signal flag before the settings that take it, and
// the adapter and clock before the core that is handed both.
WindowHost::WindowHost(const HostContext& context, std::unique_ptr<PictureWindow> window,
                       std::unique_ptr<SpeakerOutput> speakers)
    : adapter_(context.options, std::move(window), std::move(speakers)),
      core_(adapter_, clock_, commandLineSettings(context, interruptSignals_)) {}

}  // namespace qa98::host
