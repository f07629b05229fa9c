// The machine's trace: one line per service call, each starting with the virtual time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/trace_format.h"

namespace {

using qa98::ConsoleHandle;
using qa98::pc98::Machine;

class CollectingSink : public qa98::pc98::TraceSink {
 public:
  void traceLine(std::string_view line) override { lines.emplace_back(line); }
  std::vector<std::string> lines;
};

// The lines without their leading time.
std::vector<std::string> events(const CollectingSink& sink) {
  std::vector<std::string> result;
  for (const std::string& line : sink.lines) result.push_back(line.substr(line.find(' ') + 1));
  return result;
}

TEST(Trace, ReportsServiceCallsWithArgumentsAndResults) {
  Machine machine;
  CollectingSink sink;
  machine.setTraceSink(&sink);
  machine.setVideoMode(85);
  machine.consoleWriteBytes(ConsoleHandle::standardError, "\x1b[12;11H\"\\\x82\xa0\n");
  machine.advanceClock(96);
  machine.writePort(0x37, 6);
  machine.typeKey(0x1b, 0);
  machine.readPort(0x41);
  machine.waitKey();
  EXPECT_EQ(events(sink), (std::vector<std::string>{
                              "setVideoMode 85",
                              "write 2 \"\\x1b[12;11H\\x22\\x5c\\x82\\xa0\\x0a\"",
                              "wait 96",
                              "writePort 0x37 0x06",
                              "readPort 0x41 -> 0x00",
                              "waitKey -> 27",
                          }));
  ASSERT_EQ(sink.lines.size(), 6u);
  EXPECT_EQ(sink.lines[0].substr(0, 9), "0.000000 ");
  // 14 console bytes (the line feed goes out as two) at 40 µs, then 96 counts at 5 µs.
  EXPECT_EQ(sink.lines[3].substr(0, 9), "0.001040 ");
}

TEST(Trace, SummarisesPlaneWritesAndRunsOfByteReads) {
  Machine machine;
  CollectingSink sink;
  machine.setTraceSink(&sink);
  machine.setDrawPage(1);
  const qa98::PlaneMemory planes = machine.drawPagePlanes();
  planes.plane[0][6436] = 1;
  planes.plane[2][10275] = 1;
  planes.plane[3][7000] = 1;
  machine.advanceClock(5);
  machine.readByte(9);
  machine.readByte(9);
  machine.closeFile(9);
  EXPECT_EQ(events(sink), (std::vector<std::string>{
                              "setDrawPage 1",
                              "drawPagePlanes -> page 1",
                              "planes page 1: 3 bytes changed in 6436..10275",
                              "wait 5",
                              "readByte 9: 2 calls, end of file",
                              "closeFile 9",
                          }));
}

TEST(Trace, EachBlitCountsOnlyItsOwnWritesWhateverTheMachineDrewBetween) {
  Machine machine;
  CollectingSink sink;
  machine.setTraceSink(&sink);
  machine.drawPagePlanes().plane[1][10] = 0xff;
  machine.drawPagePlanes().plane[1][20] = 0xff;
  machine.drawRectangle(3, 0, 0, 639, 399);
  const qa98::PlaneMemory planes = machine.drawPagePlanes();
  planes.plane[1][30] = 0;
  planes.plane[1][31] = 0;
  machine.advanceClock(1);
  std::vector<std::string> planeLines;
  for (const std::string& line : events(sink)) {
    if (line.starts_with("planes")) planeLines.push_back(line);
  }
  EXPECT_EQ(planeLines, (std::vector<std::string>{
                            "planes page 0: 1 bytes changed in 10..10",
                            "planes page 0: 1 bytes changed in 20..20",
                            "planes page 0: 2 bytes changed in 30..31",
                        }));
}

TEST(Trace, ARunOfReadsCountsPastTwoToThe31) {
  // A file over 2 GiB read to its end: the count must not wrap to a negative number.
  EXPECT_EQ(qa98::pc98::formatReadRun(5, 3'000'000'000ull, true),
            "readByte 5: 3000000000 calls, end of file");
  EXPECT_EQ(qa98::pc98::formatReadRun(6, 1ull << 40, false), "readByte 6: 1099511627776 calls");
}

TEST(Trace, DrawingCallsAreNotReportedAsPlaneWrites) {
  Machine machine;
  CollectingSink sink;
  machine.setTraceSink(&sink);
  machine.drawPagePlanes();
  machine.drawRectangle(3, 0, 0, 10, 10);
  machine.setPixel(20, 20);
  machine.advanceClock(1);
  for (const std::string& line : events(sink))
    EXPECT_EQ(line.find("planes page"), std::string::npos);
}

}  // namespace
