// Virtual time, the buzzer port and what the host is told.

#include <gtest/gtest.h>

#include "machine/host.h"
#include "machine/machine.h"

namespace {

using qa98::ConsoleHandle;
using qa98::pc98::BuzzerState;
using qa98::pc98::Machine;

// Counts add up across calls: 96 + 4 = 100, and at the default 5000 ns a count that makes 500 000
// ns.
TEST(VirtualClock, BusyLoopsAdvanceByTheirCountsAtFiveMicrosecondsEach) {
  Machine machine;
  machine.advanceClock(96);
  machine.advanceClock(4);
  EXPECT_EQ(machine.virtualCounts(), 100u);
  EXPECT_EQ(machine.virtualNanoseconds(), 500'000u);
}

// At 2.5 ns a count, four single counts must total exactly 10 ns. Rounding each step to whole
// nanoseconds would give 8 or 12, so the fraction is carried from call to call.
TEST(VirtualClock, CountLengthIsASettingAndFractionsAreNotLost) {
  Machine machine;
  machine.setCountNanoseconds(2.5);
  for (int loop = 0; loop < 4; ++loop) machine.advanceClock(1);
  EXPECT_EQ(machine.virtualNanoseconds(), 10u);
}

// A negative length acts as 0. 1e300 is held to 1 000 000 ns a count, so 0xffffffff counts make
// about 4.3 × 10^15 ns, which still fits the 64-bit total.
TEST(VirtualClock, CountLengthOutsideItsRangeIsHeldToIt) {
  Machine machine;
  machine.setCountNanoseconds(-3.0);
  machine.advanceClock(10);
  EXPECT_EQ(machine.virtualNanoseconds(), 0u);
  machine.setCountNanoseconds(1e300);
  machine.advanceClock(0xffffffffu);
  EXPECT_EQ(machine.virtualNanoseconds(), 0xffffffffull * 1'000'000u);
}

// Port and console time goes into the nanoseconds only, never into the busy-loop counts; the
// console bytes here are a, b, CR and LF.
TEST(VirtualClock, PortWritesAndConsoleBytesCostALittleTime) {
  Machine machine;
  machine.writePort(0x37, 7);
  EXPECT_EQ(machine.virtualNanoseconds(), qa98::pc98::kPortWriteNanoseconds);
  // "\n" goes out as two bytes.
  machine.consoleWriteBytes(ConsoleHandle::standardError, "ab\n");
  EXPECT_EQ(machine.virtualNanoseconds(),
            qa98::pc98::kPortWriteNanoseconds + 4 * qa98::pc98::kConsoleByteNanoseconds);
  EXPECT_EQ(machine.virtualCounts(), 0u);
}

// On port 0x37, 6 sets the buzzer sounding and 7 silent, and only a real change makes an edge, so
// of the seven writes just the second and the last count. Each edge carries the time of its write,
// so the gap is at least 96 counts × 5000 ns = 480 000 ns. Taking the edges leaves the list empty
// for the next call.
TEST(Buzzer, RecordsEachChangeWithItsTimeAndIgnoresRepeatsAndOtherValues) {
  Machine machine;
  EXPECT_EQ(machine.buzzerState(), BuzzerState::silent);
  machine.writePort(0x37, 7);  // already silent: no edge
  machine.writePort(0x37, 6);
  const std::uint64_t on = machine.virtualNanoseconds();
  machine.advanceClock(96);
  machine.writePort(0x37, 6);
  machine.writePort(0x37, 5);  // another bit of port C
  machine.writePort(0x35, 7);  // another port
  machine.writePort(0x37, 7);
  const std::uint64_t off = machine.virtualNanoseconds();
  std::vector<qa98::pc98::BuzzerEdge> edges;
  machine.takeBuzzerEdges(edges);
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0].state, BuzzerState::sounding);
  EXPECT_EQ(edges[0].nanoseconds, on);
  EXPECT_EQ(edges[1].state, BuzzerState::silent);
  EXPECT_EQ(edges[1].nanoseconds, off);
  EXPECT_GE(off - on, 96u * 5000u);
  machine.takeBuzzerEdges(edges);
  EXPECT_TRUE(edges.empty());
}

TEST(Ports, UnknownPortsReadAsUnconnected) {
  Machine machine;
  EXPECT_EQ(machine.readPort(0x60), 0xff);
}

// The host is told once for each of the three calls that move virtual time: advanceClock, the port
// write and the console write.
TEST(HostNotice, TimeAndScreenChangesAreReportedAndTheGenerationMoves) {
  struct CountingHost : qa98::pc98::Host {
    int notices = 0;
    void waitForKey(Machine&) override {}
    void onTimeAdvanced(Machine&) override { ++notices; }
  } host;
  Machine machine;
  machine.attachHost(&host);
  std::uint64_t generation = machine.screenGeneration();
  machine.advanceClock(10);
  machine.writePort(0x37, 6);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "a");
  EXPECT_EQ(host.notices, 3);
  EXPECT_NE(machine.screenGeneration(), generation);

  // Plane writes on the shown page leave no call behind but still change the generation, at
  // the next service call, where a host first looks.
  machine.setVideoMode(85);
  const qa98::PlaneMemory planes = machine.drawPagePlanes();
  generation = machine.screenGeneration();
  EXPECT_EQ(machine.screenGeneration(), generation);
  // The write goes through the returned plane pointer, so the machine sees nothing until
  // advanceClock(1) runs.
  planes.plane[0][0] = 0x80;
  machine.advanceClock(1);
  EXPECT_NE(machine.screenGeneration(), generation);
}

}  // namespace
