// The type-ahead queue, the keyboard data port, the console break and the host's part in
// waitKey.

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "machine/host.h"
#include "machine/machine.h"
#include "machine/machine_binding.h"
#include "machine/services.h"

namespace {

using qa98::ConsoleHandle;
using qa98::pc98::Machine;

// Scan codes passed to typeKey; the port checks below read them back.
constexpr std::uint8_t kEscapeScan = 0x00;
constexpr std::uint8_t kReturnScan = 0x1c;
constexpr std::uint8_t kF1Scan = 0x62;

// Thrown by throwingBreakHandler so a test can see that the handler ran from inside the machine
// call.
struct BreakTaken {};
// Counts handler runs. The handlers are plain functions with no state of their own, so each test
// resets this counter before the calls it counts.
int gBreaks = 0;
void throwingBreakHandler() {
  ++gBreaks;
  throw BreakTaken{};
}
// Returns normally, and the machine then ends the program with ProgramTerminated.
void returningBreakHandler() {
  ++gBreaks;
}

// Types what the test tells it to when the program waits with an empty queue.
class ScriptedHost : public qa98::pc98::Host {
 public:
  // Runs on each wait and by default types nothing.
  std::function<void(Machine&)> onWait = [](Machine&) {};
  int waits = 0;
  int timeAdvances = 0;
  void waitForKey(Machine& machine) override {
    ++waits;
    onWait(machine);
  }
  void onTimeAdvanced(Machine&) override { ++timeAdvances; }
};

TEST(KeyQueue, HoldsSixteenKeysAndDropsTheSeventeenthWithABell) {
  Machine machine;
  // 17 keys go into a 16-key queue, so the last key, 'a' + 16, is dropped and rings one bell.
  for (int key = 0; key < 17; ++key) machine.typeKey(static_cast<std::uint8_t>('a' + key), 0x1d);
  EXPECT_EQ(machine.keyQueueSize(), 16);
  std::vector<qa98::pc98::BellEvent> bells;
  machine.takeBells(bells);
  EXPECT_EQ(bells.size(), 1u);
  // Keys come back in the order they were typed.
  for (int key = 0; key < 16; ++key) EXPECT_EQ(machine.waitKey(), 'a' + key);
  EXPECT_EQ(machine.keyWaiting(), 0);
}

TEST(KeyQueue, KeyWaitingReportsWithoutTakingTheKey) {
  Machine machine;
  EXPECT_EQ(machine.keyWaiting(), 0);
  machine.typeKey(0x0d, kReturnScan);
  // keyWaiting reports the key twice without taking it; only waitKey takes it.
  EXPECT_NE(machine.keyWaiting(), 0);
  EXPECT_NE(machine.keyWaiting(), 0);
  EXPECT_EQ(machine.waitKey(), 0x0d);
  EXPECT_EQ(machine.keyWaiting(), 0);
}

TEST(KeyboardPort, HoldsTheScanCodeOfTheLastKeyTypedIntoTheQueue) {
  // Each case lists the keys to type and the port value expected once the first key, always ESC,
  // has been taken.
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> keys;  // code, scan code
    std::uint8_t port;                                        // after the first key is taken
  };
  const Case cases[] = {
      {"EscapeKeyReadsZero", {{0x1b, kEscapeScan}}, 0x00},
      {"EscapeByteFromAFunctionKeyIsNotZero", {{0x1b, kF1Scan}}, kF1Scan},
      {"EscapeFollowedByAnotherKeyIsNotConfirmed",
       {{0x1b, kEscapeScan}, {0x0d, kReturnScan}},
       kReturnScan},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(item.name);
    Machine machine;
    for (auto [code, scan] : item.keys) machine.typeKey(code, scan);
    EXPECT_EQ(machine.waitKey(), 0x1b);
    // Port 0x41 holds the scan code of the last key typed, not of the key just taken. In the third
    // case ESC is taken but the port reads the Return scan code, so a zero reading confirms a real
    // Escape key only when nothing was typed after it.
    EXPECT_EQ(machine.readPort(0x41), item.port);
  }
}

TEST(KeyboardPort, KeyDroppedFromAFullQueueStillSetsThePort) {
  Machine machine;
  // Fifteen 'a' keys followed by ESC fill the queue exactly.
  for (int key = 0; key < 15; ++key) machine.typeKey('a', 0x1d);
  machine.typeKey(0x1b, kEscapeScan);  // the sixteenth: the queue is full
  EXPECT_EQ(machine.readPort(0x41), kEscapeScan);
  // The keyboard received this key though the queue had no room: the ESC is not confirmed.
  machine.typeKey(0x0d, kReturnScan);
  std::vector<qa98::pc98::BellEvent> bells;
  machine.takeBells(bells);
  // The Return key is dropped with a bell and the queue stays at 16, yet the port now holds its
  // scan code.
  EXPECT_EQ(bells.size(), 1u);
  EXPECT_EQ(machine.keyQueueSize(), 16);
  EXPECT_EQ(machine.readPort(0x41), kReturnScan);
}

TEST(ConsoleBreak, RunsTheHandlerWhenTheProgramTakesItAsAKey) {
  Machine machine;
  machine.installBreakHandler(throwingBreakHandler);
  machine.typeKey('a', 0x1d);
  // The break takes a place in the queue between 'a' and 'b', so it is reached only after 'a', and
  // 'b' is still there afterwards.
  machine.typeBreak();
  machine.typeKey('b', 0x2d);
  gBreaks = 0;
  EXPECT_EQ(machine.waitKey(), 'a');
  EXPECT_THROW(machine.waitKey(), BreakTaken);
  EXPECT_EQ(gBreaks, 1);
  EXPECT_EQ(machine.waitKey(), 'b');
}

TEST(ConsoleBreak, RunsTheHandlerWhenTheProgramWritesWhileItIsNext) {
  Machine machine;
  machine.installBreakHandler(throwingBreakHandler);
  machine.setVideoMode(85);
  machine.typeBreak();
  gBreaks = 0;
  // With the break at the head of the queue, a console write takes the break before writing
  // anything.
  EXPECT_THROW(machine.consoleWriteBytes(ConsoleHandle::standardError, "x"), BreakTaken);
  EXPECT_EQ(gBreaks, 1);
  EXPECT_EQ(machine.textCell(0, 0).code, 0x20);  // nothing written
  machine.consoleWriteBytes(ConsoleHandle::standardError, "y");
  EXPECT_EQ(machine.textCell(0, 0).code, 'y');
}

TEST(ConsoleBreak, IsTakenByTheCheckForAKeyWhileItIsNext) {
  Machine machine;
  machine.installBreakHandler(throwingBreakHandler);
  machine.typeKey('a', 0x1d);
  machine.typeBreak();
  gBreaks = 0;
  // keyWaiting reports 'a' while it is ahead of the break. Once the break is next, keyWaiting
  // takes it, and after that the queue is empty.
  EXPECT_NE(machine.keyWaiting(), 0);  // a key comes first: the break waits behind it
  EXPECT_EQ(machine.waitKey(), 'a');
  EXPECT_THROW(machine.keyWaiting(), BreakTaken);
  EXPECT_EQ(gBreaks, 1);
  EXPECT_EQ(machine.keyWaiting(), 0);
}

TEST(ConsoleBreak, IsTakenEvenWhenTheQueueIsFull) {
  Machine machine;
  machine.installBreakHandler(throwingBreakHandler);
  for (int key = 0; key < 16; ++key) machine.typeKey('a', 0x1d);
  // The break is queued even though sixteen keys already fill the queue, and it is taken after all
  // of them.
  machine.typeBreak();
  for (int key = 0; key < 16; ++key) machine.waitKey();
  EXPECT_THROW(machine.waitKey(), BreakTaken);
}

TEST(ConsoleBreak, WithoutAHandlerOrWhenItReturnsTheProgramIsTerminated) {
  Machine machine;
  // With no handler installed, the break ends the program at once. With a handler that returns,
  // the handler runs once and the program still ends.
  machine.typeBreak();
  EXPECT_THROW(machine.waitKey(), qa98::pc98::ProgramTerminated);
  machine.installBreakHandler(returningBreakHandler);
  machine.typeBreak();
  gBreaks = 0;
  EXPECT_THROW(machine.waitKey(), qa98::pc98::ProgramTerminated);
  EXPECT_EQ(gBreaks, 1);
}

TEST(WaitKey, AsksTheHostForAKeyOnlyWhenTheQueueIsEmpty) {
  Machine machine;
  ScriptedHost host;
  // The host types two keys on the first wait. The first waitKey takes 'x' while the port already
  // holds the scan code of 'y', and the second waitKey finds 'y' queued without asking the host
  // again.
  host.onWait = [](Machine& typed) {
    typed.typeKey('x', 0x2a);
    typed.typeKey('y', 0x15);
  };
  machine.attachHost(&host);
  EXPECT_EQ(machine.waitKey(), 'x');
  EXPECT_EQ(machine.readPort(0x41), 0x15);
  EXPECT_EQ(machine.waitKey(), 'y');
  EXPECT_EQ(host.waits, 1);
}

TEST(WaitKey, EndsTheProgramAsABreakWhenNoKeyComes) {
  gBreaks = 0;
  {
    // With no host, or with a host that types nothing, waitKey has no key to return and runs the
    // break handler instead. gBreaks counts one run for each block.
    Machine machine;  // no host
    machine.installBreakHandler(throwingBreakHandler);
    EXPECT_THROW(machine.waitKey(), BreakTaken);
  }
  {
    Machine machine;
    ScriptedHost host;  // types nothing
    machine.attachHost(&host);
    machine.installBreakHandler(throwingBreakHandler);
    EXPECT_THROW(machine.waitKey(), BreakTaken);
    EXPECT_EQ(host.waits, 1);
  }
  EXPECT_EQ(gBreaks, 2);
}

TEST(MachineBinding, ServicesActOnTheBoundMachineAndUnbindingRestoresThePrevious) {
  Machine outer;
  Machine inner;
  // Bindings nest: the inner one takes over the free service functions for its scope, and its
  // destructor restores the outer binding.
  qa98::MachineBinding outerBinding(outer);
  {
    qa98::MachineBinding innerBinding(inner);
    qa98::consoleWriteBytes(ConsoleHandle::standardError, "i");
  }
  qa98::consoleWriteBytes(ConsoleHandle::standardError, "o");
  EXPECT_EQ(inner.textCell(0, 0).code, 'i');
  EXPECT_EQ(outer.textCell(0, 0).code, 'o');
}

TEST(MachineBindingDeathTest, AServiceCalledWithNoMachineBoundStopsNamingTheService) {
  // Each free service called with no machine bound ends the process with a message naming that
  // service. EXPECT_DEATH runs the call in a child process.
  EXPECT_DEATH(qa98::waitKey(), "waitKey was called with no machine bound");
  EXPECT_DEATH(qa98::setPixel(1, 1), "setPixel was called with no machine bound");
}

}  // namespace
