#pragma once
// The web page as a device of the real-time core: the picture on the page's canvas, a row band
// at a time; the user's keys, mouse, buttons and "start again" from the page's queue; the
// buzzer through Web Audio; the browser's event loop given its thread every frame; and the
// page's clock, whose sleeps are the browser's timers and end when the user does something.

#include <optional>
#include <string>

#include "hosts/audio/speaker_feed.h"
#include "hosts/host_clock.h"
#include "hosts/real_time/real_time_device.h"
#include "hosts/web/web_page.h"
#include "machine/shown_generations.h"

namespace qa98::host {

class PageAdapter final : public RealTimeDevice {
 public:
  explicit PageAdapter(WebPage& page);

  bool present(const pc98::Machine& machine) override;
  void takeInput(const pc98::Machine& machine, DeviceInput& input) override;
  void playSound(const BuzzerEvents& events, Synchronisation synchronisation) override;
  void finishSound() override;
  // The text screen goes to the page's automation, then the wait is counted.
  void noteKeyWait(const pc98::Machine& machine) override;
  bool sharesThread() const override { return true; }
  void shareThread() override;

  // The directory the page asked to start the reader on while the run was going (it ended the
  // run as a console break); nothing when the program ended by itself.
  const std::optional<std::string>& startRequested() const { return startRequested_; }

 private:
  WebPage& page_;
  SpeakerFeed speaker_;
  pc98::ShownGenerations shownRows_;
  std::optional<std::string> startRequested_;
};

// The page's time; a sleep gives the browser its thread and ends early when the user acts.
class PageClock final : public HostClock {
 public:
  explicit PageClock(WebPage& page) : page_(page) {}
  TimePoint now() override { return page_.now(); }
  void sleepUntil(TimePoint moment) override;

 private:
  WebPage& page_;
};

}  // namespace qa98::host
