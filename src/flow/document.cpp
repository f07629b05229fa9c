#include "flow/document.h"

namespace qa98 {

// FIXME: stub until the document lands.
void openDocument() {}

}  // namespace qa98
