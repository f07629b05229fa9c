#include "flow/walk.h"

namespace qa98 {

// FIXME: stub until the walk lands.
void presentDocument() {}

}  // namespace qa98
