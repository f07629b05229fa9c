#include "flow/program_state.h"

#include "content/catalogue.h"
#include "content/image_data.h"
#include "content/line_table.h"
#include "flow/program.h"
#include "flow/program_exit_state.h"
#include "present/stage.h"
#include "present/title_menu.h"

namespace qa98 {

void resetProgramState() {
  gLineTable = LineTable{};
  gCatalogue = Catalogue{};
  gCaptions = Captions{};
  gPatternBank = PatternBank{};
  gStageTable = StageTable{};
  gMenu = MenuState{};
  gWaitFactor = 1;
  clearLastFatalMessage();
}

}  // namespace qa98
