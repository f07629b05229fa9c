#include "qa98pack/preview_screens.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "app/run.h"
#include "common/cp932.h"
#include "common/png_file.h"
#include "qa98pack/diagnostics.h"

namespace qa98::pack {

namespace {

// The text rows of the question area, rows 12 to 15.
std::string questionRows(const std::string& text) {
  std::size_t start = 0;
  for (int row = 1; row < 12 && start != std::string::npos; ++row)
    start = text.find('\n', start) + 1;
  std::size_t end = start;
  for (int row = 0; row < 4 && end != std::string::npos; ++row) end = text.find('\n', end) + 1;
  return start == std::string::npos ? "" : text.substr(start, end - start);
}

// A distinct screen, kept small: its PNG and its thumbnail.
struct Shot {
  std::string text;
  std::string png;
  std::vector<std::uint8_t> thumbnail;
};

}  // namespace

std::optional<std::vector<PreviewScreen>> previewScreens(const std::filesystem::path& disk,
                                                         int lineCount, Diagnostics& problems) {
  // Every Up or Down moves one answer line or one question at least: as many as the file has
  // lines reach the first question and then the last page. Extra presses show the same screen.
  std::string keys = "ret";
  for (int press = 0; press < lineCount; ++press) keys += ",up";
  for (int press = 0; press < lineCount; ++press) keys += ",down";
  const int firstDownWait = lineCount + 2;

  // Reading order: the menu, then the screens of the Down pass; the walk's and the Up pass's
  // screens are those again, in the other order.
  std::vector<Shot> menu;
  std::vector<Shot> pages;
  std::set<std::pair<std::string, std::size_t>> seen;
  int wait = 0;
  const std::function<void(const app::KeyWaitScreen&)> onKeyWait =
      [&](const app::KeyWaitScreen& screen) {
        ++wait;
        if (wait != 1 && wait < firstDownWait) return;
        const std::string_view picture(reinterpret_cast<const char*>(screen.rgb.data()),
                                       screen.rgb.size());
        if (!seen.emplace(screen.text, std::hash<std::string_view>{}(picture)).second) return;
        (wait == 1 ? menu : pages)
            .push_back({screen.text,
                        encodeRgbPng(screen.rgb, app::kPictureWidth, app::kPictureHeight),
                        sheetThumbnail(screen.rgb)});
      };
  std::string error;
  const auto outcome = app::runWithKeyScript(disk, keys, onKeyWait, error);
  if (!outcome) {
    problems.push_back({disk.string(), 0, "cannot run qa98: " + error});
    return std::nullopt;
  }
  if (!outcome->fatalMessage.empty()) {
    // The message begins with a line feed and a bell for the console.
    const std::string& message = outcome->fatalMessage;
    const std::size_t text = std::min(message.find_first_not_of("\n\a"), message.size());
    problems.push_back({disk.string(), 0, "qa98 stopped: " + shiftJisToUtf8(message.substr(text))});
    return std::nullopt;
  }

  std::vector<PreviewScreen> screens;
  const auto add = [&screens](std::string label, const std::string& slug, Shot& shot) {
    char name[64];
    std::snprintf(name, sizeof name, "%02zu-%s.png", screens.size() + 1, slug.c_str());
    screens.push_back({name, std::move(shot.png), {std::move(label), std::move(shot.thumbnail)}});
  };
  for (Shot& shot : menu) add("menu", "menu", shot);
  // A page belongs to the question shown with it; the pages of one question are numbered.
  std::vector<int> questions;
  for (std::size_t index = 0; index < pages.size(); ++index) {
    const bool next =
        index == 0 || questionRows(pages[index].text) != questionRows(pages[index - 1].text);
    questions.push_back(index == 0 ? 1 : questions.back() + (next ? 1 : 0));
  }
  std::map<int, int> pageCounts;
  for (const int question : questions) ++pageCounts[question];
  std::map<int, int> pageNumbers;
  for (std::size_t index = 0; index < pages.size(); ++index) {
    const int question = questions[index];
    const int page = ++pageNumbers[question];
    const std::string number = std::to_string(question);
    if (pageCounts[question] == 1) {
      add("Q" + number, "q" + number, pages[index]);
    } else {
      add("Q" + number + " " + std::to_string(page) + "/" + std::to_string(pageCounts[question]),
          "q" + number + "-" + std::to_string(page), pages[index]);
    }
  }
  return screens;
}

}  // namespace qa98::pack
