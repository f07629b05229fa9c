/*
 * Restores every statically held record to a fresh value, so that each run starts alike.
 */
#include "flow/program_state.h"

#include "content/catalogue.h"
#include "content/image_data.h"
#include "content/line_table.h"
#include "present/stage.h"
#include "program_base/menu_state.h"
#include "program_base/wait_factor.h"

namespace qa98 {

void resetProgramState() {
  gLineTable = LineTable{};
  gCatalogue = Catalogue{};
  gCaptions = Captions{};
  gPatternBank = PatternBank{};
  gStageTable = StageTable{};
  gMenu = MenuState{};
  // runProgram overwrites this right after the reset with the value of the /W switch.
  gWaitFactor = kDefaultWaitFactor;
}

}  // namespace qa98
