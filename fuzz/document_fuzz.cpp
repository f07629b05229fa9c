// Any bytes as a text data file, read and opened as the program does, walked, then paged by a
// fuzzer-chosen sequence of keys. After the walk and after every key the display invariant
// holds: the question area shows the question group of the block on screen, line for line;
// the answer area shows only lines of that block; nothing else of the file is on screen, and an
// empty answer part shows nothing. The table that openDocument leaves keeps the layout its
// repairs promise, whatever the file held. Lines that hold control bytes act on the console
// and are only held to the table's promises.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/line_table.h"
#include "content/text_file.h"
#include "flow/document.h"
#include "flow/present_document.h"
#include "flow/program_state.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "machine/machine_binding.h"
#include "machine/services.h"
#include "present/keys.h"
#include "present/stage.h"
#include "program_base/program_exit.h"
#include "volumes/directory_volume.h"

namespace {

using qa98::gLineTable;
using qa98::LineTable;

constexpr int kQuestionTopRow = 11;  // 0-based rows 11..14: screen rows 12..15
constexpr int kAnswerTopRow = 17;    // 0-based rows 17..23: screen rows 18..24
constexpr int kAnswerRows = 7;
constexpr int kTextColumn = 10;  // lines start in screen column 11
constexpr std::size_t kMaxFileBytes = 2048;

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "document invariant broken: %s\n", what);
  std::abort();
}

// The character codes of columns 11 to 80 of one screen row.
using RowPicture = std::vector<std::uint16_t>;

RowPicture rowOf(const qa98::pc98::TextScreen& screen, int row) {
  RowPicture picture;
  for (int column = kTextColumn; column < qa98::pc98::kTextColumns; ++column) {
    picture.push_back(screen.cell(row, column).code);
  }
  return picture;
}

// How a line looks once the program has written it at column 11 of a cleared row. A lone
// Shift-JIS lead byte at its end shows only once the next byte reaches the console, so a line
// has two pictures: before and after that.
struct LinePictures {
  RowPicture written;
  RowPicture flushed;
  bool matches(const RowPicture& shown) const { return shown == written || shown == flushed; }
};

LinePictures picturesOf(const char* line) {
  qa98::pc98::TextScreen screen;
  qa98::pc98::Console console(screen);
  const auto put = [&console](const std::string& bytes) {
    for (const char byte : bytes) console.put(static_cast<std::uint8_t>(byte));
  };
  put(std::string("\x1b[1;11H") + line);
  LinePictures pictures;
  pictures.written = rowOf(screen, 0);
  put("\x1b[2;1H");
  pictures.flushed = rowOf(screen, 0);
  return pictures;
}

const RowPicture& blankRow() {
  static const RowPicture blank = picturesOf("").written;
  return blank;
}

bool holdsControlBytes(const LineTable& table) {
  for (int index = 0; index < table.lineCount; ++index) {
    for (const char* byte = table.lines[index]; *byte != '\0'; ++byte) {
      const auto value = static_cast<unsigned char>(*byte);
      if (value < 0x20 || value == 0x7f) return true;
    }
  }
  return false;
}

// The layout openDocument promises: one separator, a question part of whole groups before it,
// after it blocks parted by single empty lines, no more blocks than groups, no second separator.
struct Layout {
  int separator = -1;
  std::vector<std::vector<int>> blocks;  // line indexes of each answer block
};

Layout checkRepairedTable(const LineTable& table) {
  check(table.lineCount >= 1 && table.lineCount <= qa98::kMaxLines, "line count");
  Layout layout;
  layout.separator = table.answerCursor - 1;
  check(table.questionCursor == 1, "questionCursor after openDocument");
  check(layout.separator >= 0 && layout.separator < table.lineCount, "separator inside the table");
  check(table.lines[layout.separator][0] == '/', "answerCursor follows the separator");
  for (int index = 0; index < layout.separator; ++index) {
    check(table.lines[index][0] != '/', "a separator in the question part");
  }
  check((layout.separator - 1) % 4 == 0 || layout.separator == 0, "whole question groups");
  const int groups = layout.separator > 0 ? (layout.separator - 1) / 4 : 0;
  bool previousEmpty = true;
  for (int index = layout.separator + 1; index < table.lineCount; ++index) {
    const char* line = table.lines[index];
    check(line[0] != '/', "a second separator");
    if (line[0] == '\0') {
      check(!previousEmpty, "an empty line at the start or a run of them");
      previousEmpty = true;
      continue;
    }
    if (previousEmpty) layout.blocks.emplace_back();
    layout.blocks.back().push_back(index);
    previousEmpty = false;
  }
  check(layout.separator + 1 == table.lineCount || !previousEmpty, "an empty line at the end");
  check(static_cast<int>(layout.blocks.size()) <= groups, "more blocks than groups");
  return layout;
}

class DocumentChecker {
 public:
  DocumentChecker(const Layout& layout, bool plainText) : layout_(layout), plainText_(plainText) {
    for (int index = 0; index < gLineTable.lineCount; ++index) {
      pictures_.push_back(picturesOf(gLineTable.lines[index]));
    }
  }

  void checkScreen(const qa98::pc98::Machine& machine) const {
    const LineTable& table = gLineTable;
    check(table.questionCursor >= 1 && table.questionCursor <= layout_.separator + 1,
          "questionCursor inside the question part");
    check((table.questionCursor - 1) % 4 == 0, "questionCursor = 4k + 1");
    if (!plainText_) return;
    const auto& screen = machine.textScreen();
    const int group = (table.questionCursor - 1) / 4 - 1;  // -1: nothing shown yet
    check(group < static_cast<int>(layout_.blocks.size()), "a group without a block on screen");
    for (int offset = 0; offset < 4; ++offset) {
      const RowPicture shown = rowOf(screen, kQuestionTopRow + offset);
      const bool expected =
          group < 0 ? shown == blankRow()
                    : pictures_[static_cast<std::size_t>(1 + 4 * group + offset)].matches(shown);
      check(expected, "the question area shows another line");
    }
    for (int offset = 0; offset < kAnswerRows; ++offset) {
      const RowPicture shown = rowOf(screen, kAnswerTopRow + offset);
      if (shown == blankRow()) continue;
      bool ofBlock = false;
      if (group >= 0) {
        for (const int index : layout_.blocks[static_cast<std::size_t>(group)]) {
          ofBlock = ofBlock || pictures_[static_cast<std::size_t>(index)].matches(shown);
        }
      }
      check(ofBlock, "the answer area shows a line of another block");
    }
  }

 private:
  const Layout& layout_;
  bool plainText_;
  std::vector<LinePictures> pictures_;
};

// Types the fuzzer's keys one at a time, checking the screen before each; then a break.
class KeyHost final : public qa98::pc98::Host {
 public:
  KeyHost(const DocumentChecker& checker, std::vector<std::uint8_t> keys)
      : checker_(checker), keys_(std::move(keys)) {}

  void waitForKey(qa98::pc98::Machine& machine) override {
    checker_.checkScreen(machine);
    if (next_ >= keys_.size()) {
      machine.typeBreak();
      return;
    }
    switch (keys_[next_++] % 5) {
      case 0:
        machine.typeKey(qa98::kKeyDown, 0x3d);
        break;
      case 1:
        machine.typeKey(qa98::kKeyUp, 0x3a);
        break;
      case 2:
        machine.typeKey(qa98::kKeyEscape, 0x00);  // the ESC key
        break;
      case 3:
        machine.typeKey(qa98::kKeyEscape, 0x62);  // ESC sent by a function key
        break;
      default:
        machine.typeKey(' ', 0x34);
        break;
    }
  }
  void onTimeAdvanced(qa98::pc98::Machine&) override {}

 private:
  const DocumentChecker& checker_;
  std::vector<std::uint8_t> keys_;
  std::size_t next_ = 0;
};

// Types a break at the first wait: a file the reader refuses ends the run at its message.
class BreakingHost final : public qa98::pc98::Host {
 public:
  void waitForKey(qa98::pc98::Machine& machine) override { machine.typeBreak(); }
  void onTimeAdvanced(qa98::pc98::Machine&) override {}
};

const std::filesystem::path& disk() {
  static const std::filesystem::path path = [] {
    char pattern[] = "/tmp/qa98-document-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) std::abort();
    return std::filesystem::path(made);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const std::vector<std::uint8_t> keys =
      provider.ConsumeBytes<std::uint8_t>(provider.ConsumeIntegralInRange<std::size_t>(0, 48));
  // The walk types every shown byte with its click, in spun busy waits: a 2 KiB file already
  // reaches 150 lines, long lines and many blocks, and keeps one input well under a second.
  const std::vector<std::uint8_t> file = provider.ConsumeBytes<std::uint8_t>(kMaxFileBytes);
  if (std::FILE* out = std::fopen((disk() / "qatxt.1").c_str(), "wb")) {
    if (!file.empty()) std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
  }

  qa98::resetProgramState();
  qa98::pc98::Machine machine(std::make_unique<qa98::volumes::DirectoryVolume>(disk()));
  BreakingHost breaking;
  machine.attachHost(&breaking);
  qa98::MachineBinding binding(machine);
  try {
    qa98::initStageTable();
    qa98::installBreakHandler(qa98::onBreak);
    machine.setVideoMode(85);
    qa98::readTextLines("qatxt.1", gLineTable);
  } catch (const qa98::ProgramExit&) {
    return 0;  // refused: the bad-data message was shown
  }
  qa98::openDocument();
  const Layout layout = checkRepairedTable(gLineTable);
  const DocumentChecker checker(layout, !holdsControlBytes(gLineTable));
  KeyHost host(checker, keys);
  machine.attachHost(&host);
  try {
    qa98::setDrawPage(1);
    qa98::drawStage();
    qa98::showStage();
    qa98::presentDocument();
    checker.checkScreen(machine);  // after the confirmed ESC
  } catch (const qa98::ProgramExit&) {
  }
  machine.attachHost(nullptr);
  return 0;
}
