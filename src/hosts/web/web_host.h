#pragma once
// The host of the web page: the real-time core (real_time/real_time_host.h) serving the page
// (page_adapter.h). The program runs on the browser's one thread, so the core gives the
// browser its time: it sleeps when virtual time is ahead, yields at least once a frame while
// the machine runs free, and waits for the user, idle, while the program waits for a key; the
// user's input ends any of these at once.

#include <optional>
#include <string>

#include "hosts/automation/key_script.h"
#include "hosts/real_time/real_time_host.h"
#include "hosts/web/page_adapter.h"
#include "hosts/web/web_page.h"
#include "machine/host.h"

namespace qa98::host {

struct WebHostSettings {
  // Typed a group at a time at the program's waits for a key, as the headless host types
  // --keys; once it is used up, the user's keys follow.
  KeyScript script;
  // Virtual time runs free of real time.
  bool turbo = false;
};

class WebHost final : public pc98::Host {
 public:
  WebHost(WebPage& page, WebHostSettings settings);

  void waitForKey(pc98::Machine& machine) override { core_.waitForKey(machine); }
  void onTimeAdvanced(pc98::Machine& machine) override { core_.onTimeAdvanced(machine); }
  bool takePendingBreak(pc98::Machine& machine) override { return core_.takePendingBreak(machine); }

  // The run is over: the page shows the screen as the program left it.
  void showFinalScreen(pc98::Machine& machine);
  // The directory the page asked to start the reader on while this run was going (it ended
  // the run as a console break); nothing when the program ended by itself.
  const std::optional<std::string>& startRequested() const { return adapter_.startRequested(); }

 private:
  WebPage& page_;
  PageAdapter adapter_;
  PageClock clock_;
  RealTimeHost core_;
};

}  // namespace qa98::host
