#include "present/spin_wait.h"

#include "machine/services.h"

namespace qa98 {

void spinWait(std::uint32_t count) {
  // The count is really performed, as the pacing of the machine depends on it: the empty
  // asm makes the counter opaque to the optimiser, so the loop cannot be folded away.
  std::uint32_t counter = 0;
  while (counter != count) {
    ++counter;
    __asm__ volatile("" : "+r"(counter));
  }
  advanceClock(counter);
}

}  // namespace qa98
