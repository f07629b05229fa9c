#include "program_base/menu_state.h"

namespace qa98 {

MenuState gMenu{};

}  // namespace qa98
