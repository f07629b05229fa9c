#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "hosts/headless/headless_host.h"
#include "hosts/real_time_pacer.h"
#include "machine/machine.h"
#include "support/fake_clock.h"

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
  qa98::test::FakeClock clock;
  RealTimePacer pacer(clock);
  const auto start = clock.now();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.virtualMilliseconds);
    clock.advance(start + milliseconds(step.realMilliseconds) - clock.now());
    EXPECT_EQ(pacer.lead(step.virtualMilliseconds * kMillisecond),
              nanoseconds(milliseconds(step.leadMilliseconds)));
  }
  pacer.restartAt(5000 * kMillisecond);
  clock.advance(milliseconds(1));
  EXPECT_EQ(pacer.lead(5020 * kMillisecond), nanoseconds(milliseconds(19)));
}

// After a wait for a key, every busy wait takes its own length of real time, the first one
// included: the reference is the moment the key came, with the virtual time of that moment.
TEST(RealTimePacer, EveryBusyWaitAfterAKeyIsSleptInFull) {
  qa98::test::FakeClock clock;
  qa98::host::KeyScript script;
  script.groups.push_back({{qa98::host::ScriptedKeyKind::character, 0x1B, 0x00, "esc"}});
  qa98::host::HeadlessHost host(script, qa98::host::Pacing::realTime, nullptr, nullptr, clock);
  qa98::pc98::Machine machine;
  machine.attachHost(&host);

  machine.advanceClock(1000);         // time that passed before the key
  clock.advance(milliseconds(3000));  // the user took a while to press it
  ASSERT_EQ(machine.waitKey(), 0x1B);
  const auto realAtKey = clock.now();
  const std::uint64_t virtualAtKey = machine.virtualNanoseconds();
  // Busy waits of 0.5 s, 0.1 s, 2.5 ms (within the slack: slept with the next one), 0.25 s.
  for (const std::uint32_t counts : {100'000u, 20'000u, 500u, 50'000u}) {
    SCOPED_TRACE(counts);
    machine.advanceClock(counts);
    const auto real = clock.now() - realAtKey;
    const auto virtualTime = nanoseconds(machine.virtualNanoseconds() - virtualAtKey);
    EXPECT_LE(real, virtualTime);
    EXPECT_LT(virtualTime - real, milliseconds(4));
  }
  EXPECT_EQ(clock.now() - realAtKey, nanoseconds(machine.virtualNanoseconds() - virtualAtKey));
  machine.attachHost(nullptr);
}

}  // namespace
