#pragma once
// The web page in a browser (WebAssembly only): the WebPage of the web host, and what the
// page's entry point needs between runs of the program. It calls the page's script
// (page.js) through small JavaScript functions; the script calls back only to translate keys,
// never into a running program.

#include <string>
#include <vector>

#include "hosts/web/web_host.h"
#include "hosts/web/web_page.h"

namespace qa98::host {

class BrowserPage final : public WebPage, private SoundQueue {
 public:
  // Where the page's file system holds the packed samples.
  static constexpr const char* kSamplesDirectory = "/samples";

  BrowserPage();

  // A line in the page's status, for the user.
  static void showMessage(const std::string& text);

  // The settings of the page's address (`?keys=ret,down&turbo=1`); a bad one is shown on the
  // page and left out.
  WebHostSettings settingsFromAddress();
  // A run of the program starts on the sets in `directory`.
  void noteRunStart(const std::string& directory);
  // The program has ended (with a fatal stop's message in UTF-8, or none): the page offers to
  // start again. Returns the directory to start on, once the user has asked.
  std::string waitForStartAfterEnd(const std::string& fatalMessage,
                                   const std::string& lastDirectory);

  std::span<std::uint32_t, pc98::kScreenPixels> canvasPixels() override {
    return std::span<std::uint32_t, pc98::kScreenPixels>(pixels_);
  }
  void present(int firstLine, int lineCount) override;
  void setTextScreen(std::string_view text) override;
  void noteKeyWait() override;
  std::optional<PageInput> takeInput() override;
  void waitForInput() override;
  void sleepFor(std::chrono::nanoseconds duration) override;
  Clock::time_point now() const override { return Clock::now(); }
  bool isSoundAudible() const override;
  SoundQueue& sound() override { return *this; }

 private:
  std::size_t queuedSamples() const override;
  void enqueue(std::span<const std::int16_t> samples) override;

  std::vector<std::uint32_t> pixels_;
};

}  // namespace qa98::host
