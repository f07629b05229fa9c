#pragma once
// The host of the web page: the machine's picture on the page's canvas, the browser's keys,
// mouse and buttons, the buzzer through Web Audio, and virtual time kept within a frame of
// real time. The program runs on the browser's one thread, so the host gives the browser its
// time: it sleeps when virtual time is ahead, yields at least once a frame while the machine
// runs free, and waits for the user, idle, while the program waits for a key.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hosts/audio/speaker_feed.h"
#include "hosts/automation/key_script.h"
#include "hosts/automation/key_script_player.h"
#include "hosts/host_clock.h"
#include "hosts/key_input.h"
#include "hosts/real_time_pacer.h"
#include "hosts/web/web_page.h"
#include "machine/host.h"
#include "machine/shown_generations.h"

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

  void waitForKey(pc98::Machine& machine) override;
  void onTimeAdvanced(pc98::Machine& machine) override;

  // The run is over: the page shows the screen as the program left it.
  void showFinalScreen(pc98::Machine& machine);
  // The directory the page asked to start the reader on while this run was going (it ended
  // the run as a console break); nothing when the program ended by itself.
  const std::optional<std::string>& startRequested() const { return startRequested_; }

 private:
  using Clock = WebPage::Clock;
  enum class Presentation { immediate, atFrameRate };

  // The page's time as the pacer reads it; a sleep gives the browser its thread meanwhile.
  class PageClock final : public HostClock {
   public:
    explicit PageClock(WebPage& page) : page_(page) {}
    TimePoint now() override { return page_.now(); }
    void sleepUntil(TimePoint moment) override;

   private:
    WebPage& page_;
  };

  bool isSynchronised() const { return !turbo_ && !keys_.isFastForwarding(); }
  // Everything but the sleeping: the user's input, sound and picture.
  void serve(pc98::Machine& machine, Presentation presentation);
  void takeInputs(pc98::Machine& machine);
  void handleInput(const PageInput& input, pc98::Machine& machine);
  void playSound(pc98::Machine& machine);
  void presentIfChanged(pc98::Machine& machine);
  // Lets the browser paint and take events when the machine has kept it for a frame.
  void yieldIfDue();

  WebPage& page_;
  PageClock clock_;
  KeyScriptPlayer script_;
  bool turbo_;
  KeyInput keys_;
  std::optional<std::string> startRequested_;
  RealTimePacer pacer_;
  SpeakerFeed speaker_;
  BuzzerEvents buzzerEvents_;
  Clock::time_point nextServing_;
  Clock::time_point lastPresented_;
  Clock::time_point lastYielded_;
  bool pictureShown_ = false;
  std::uint64_t shownGeneration_ = 0;
  pc98::ShownGenerations shownRows_;
};

}  // namespace qa98::host
