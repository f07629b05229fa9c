#include "qa98pack/cli.h"

namespace qa98::pack {

// FIXME: stub until the authoring tool lands.
int runPackCommand(int, char**) { return 2; }

}  // namespace qa98::pack
