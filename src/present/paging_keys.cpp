#include "present/paging_keys.h"

namespace qa98 {

// FIXME: stub until the paging keys land.
std::int16_t handlePagingKey(std::int16_t) { return 0; }

}  // namespace qa98
