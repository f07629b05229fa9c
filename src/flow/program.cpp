#include "flow/program.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "content/catalogue.h"
#include "content/line_table.h"
#include "content/text_file.h"
#include "flow/document.h"
#include "flow/present_document.h"
#include "flow/program_state.h"
#include "machine/services.h"
#include "present/stage.h"
#include "present/title_menu.h"
#include "program_base/program_exit.h"
#include "program_base/wait_factor.h"

namespace qa98 {

namespace {

constexpr std::size_t kMaxWaitFactorCharacters = 4;
constexpr int kSixteenColourMode = 85;

// The C library's decimal conversion: blanks and tabs skipped, one sign, digits up to the
// first other character, 0 without a digit. Four characters keep the value in -999..9999.
std::int32_t convertDecimal(std::string_view text) {
  std::size_t position = 0;
  while (position < text.size() && (text[position] == ' ' || text[position] == '\t')) {
    ++position;
  }
  bool negative = false;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    negative = text[position] == '-';
    ++position;
  }
  std::int32_t value = 0;
  while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
    value = value * 10 + (text[position] - '0');
    ++position;
  }
  return negative ? -value : value;
}

void setUpScreen() {
  setVideoMode(kSixteenColourMode);
  showTextCursor(0);
}

[[noreturn]] void runMainLoop() {
  for (;;) {
    setDrawPage(0);
    setShownPage(0);
    clearScreen(0);
    const int chosen = runTitleMenu(gCatalogue.count);
    // The menu only returns indices of listed entries; an index outside the table would read
    // past it, so it is held to the table's bounds.
    const int entry = std::clamp(chosen, 0, kMaxCatalogueEntries - 1);
    readTextLines(gCatalogue.names[entry], gLineTable);
    openDocument();
    showStage();
    presentDocument();
    playClosingAnimation();
  }
}

}  // namespace

std::int32_t parseWaitFactor(std::span<const std::string> arguments) {
  if (arguments.size() < 2) return kDefaultWaitFactor;
  // The argument is a C string on the machine: it ends at its first NUL.
  const std::string_view argument(arguments[1].c_str());
  if (argument.size() < 2 || argument[0] != '/' || (argument[1] != 'W' && argument[1] != 'w')) {
    return kDefaultWaitFactor;
  }
  const std::string_view value = argument.substr(2);
  if (value.size() > kMaxWaitFactorCharacters) return kDefaultWaitFactor;
  return convertDecimal(value);
}

ProgramOutcome runProgram(std::span<const std::string> arguments) {
  resetProgramState();
  try {
    gWaitFactor = parseWaitFactor(arguments);
    initStageTable();
    installBreakHandler(onBreak);
    setUpScreen();
    loadCatalogue();
    setDrawPage(1);
    drawStage();
    runMainLoop();
  } catch (const ProgramExit& exit) {
    return {exit.code, std::string(exit.fatalMessage())};
  }
}

}  // namespace qa98
