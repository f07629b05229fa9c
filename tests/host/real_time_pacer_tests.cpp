#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "platform/host/real_time_pacer.h"

namespace {

using qa98::host::RealTimePacer;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

constexpr std::uint64_t kMillisecond = 1'000'000;

// Virtual and real time side by side: the lead is virtual minus real since the reference,
// and a machine far behind moves the reference up instead of racing to catch up.
TEST(RealTimePacer, LeadIsVirtualTimeAheadOfRealTimeSinceTheReference) {
  struct Step {
    std::uint64_t virtualMilliseconds;
    int realMilliseconds;
    int leadMilliseconds;
  };
  const Step steps[] = {
      {1000, 0, 0},     // the first call sets the reference
      {1020, 5, 15},    // ahead
      {1030, 40, -10},  // behind a little: the reference stays
      {1040, 400, 0},   // behind by more than 250 ms: a new reference
      {1050, 400, 10},
  };
  RealTimePacer pacer;
  const RealTimePacer::Clock::time_point start = RealTimePacer::Clock::now();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.virtualMilliseconds);
    EXPECT_EQ(pacer.lead(step.virtualMilliseconds * kMillisecond,
                         start + milliseconds(step.realMilliseconds)),
              nanoseconds(milliseconds(step.leadMilliseconds)));
  }
  pacer.restart();
  EXPECT_EQ(pacer.lead(5000 * kMillisecond, start + milliseconds(401)), nanoseconds(0));
}

}  // namespace
