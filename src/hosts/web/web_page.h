#pragma once
// The web page as the web host sees it: a canvas for the picture, a queue of what the user
// did, Web Audio for the buzzer, and the browser's event loop to give time back to. The
// browser's implementation is browser_page.*; the tests put a page of their own in its place.
// The page adapter (page_adapter.h) makes it a device of the real-time core.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hosts/audio/speaker_feed.h"
#include "hosts/host_keys.h"
#include "machine/machine.h"

namespace qa98::host {

struct PageInput {
  enum class Kind {
    key,    // a key, mouse button, wheel step or on-screen button (`key`)
    start,  // start the reader again on the sets in `directory` (picked files, "start again")
  };
  Kind kind = Kind::key;
  HostKey key;
  std::string directory;
};

class WebPage {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr pc98::PixelFormat kCanvasFormat{0, 8, 16, 0xff000000};

  virtual ~WebPage() = default;

  // The canvas's pixels as the page keeps them: 640 × 400, 32 bits each, bytes R, G, B, A in
  // memory (kCanvasFormat; WebAssembly is little-endian). The host composes into them.
  virtual std::span<std::uint32_t, pc98::kScreenPixels> canvasPixels() = 0;
  // Shows pixel lines [firstLine, firstLine + lineCount) of canvasPixels, which changed; the
  // other lines stay as they were shown.
  virtual void present(int firstLine, int lineCount) = 0;
  // What the text screen reads now, for the page's automation (a snapshot's NNNN.txt).
  virtual void setTextScreen(std::string_view text) = 0;
  // The program waits for a key with an empty type-ahead queue; the picture and the text
  // screen of that moment are on the page.
  virtual void noteKeyWait() = 0;

  // The next thing the user did, oldest first, or nothing.
  virtual std::optional<PageInput> takeInput() = 0;
  // Gives the browser its time until the user does something; the page stays idle.
  virtual void waitForInput() = 0;
  // Gives the browser its time for about `duration` (zero: just long enough to paint and to
  // take events), then comes back; sooner when the user does something meanwhile.
  virtual void sleepFor(std::chrono::nanoseconds duration) = 0;
  virtual Clock::time_point now() const = 0;

  // Whether sound is heard: the browser lets it play only after the user's first click or
  // key, and the page has a mute button.
  virtual bool isSoundAudible() const = 0;
  virtual SoundQueue& sound() = 0;
};

}  // namespace qa98::host
