#include "platform/host/run.h"

namespace qa98 {

// FIXME: stub until the hosts land.
int runFromCommandLine(int, char**) { return 1; }

}  // namespace qa98
