/*
 * Builds the web host's real-time core from the page's settings, and shows the final screen along
 * with its text.
 */
#include "hosts/web/web_host.h"

#include "hosts/automation/snapshot_text.h"

namespace qa98::host {

namespace {

RealTimeSettings pageSettings(WebHostSettings settings) {
  RealTimeSettings core;
  core.turbo = settings.turbo;
  core.script = std::move(settings.script);
  // After the key script is used up, the user's own keys are taken.
  core.scriptEnd = ScriptEnd::userKeysFollow;
  return core;
}

}  // namespace

WebHost::WebHost(WebPage& page, WebHostSettings settings)
    : page_(page),
      adapter_(page),
      clock_(page),
      core_(adapter_, clock_, pageSettings(std::move(settings))) {}

void WebHost::showFinalScreen(pc98::Machine& machine) {
  // The screen is drawn first, so the text is read from the screen the page shows.
  core_.showFinalScreen(machine);
  page_.setTextScreen(snapshotText(machine));
}

}  // namespace qa98::host
