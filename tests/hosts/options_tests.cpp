/*
 * Checks how the command line is split between host options and the program's own arguments. A
 * helper builds argv from strings with the program name in front. Each test then reads the parsed
 * options, the leftover program arguments and the error text, where an empty error means the line
 * was accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/options.h"

namespace {

// argv points into the strings held by arguments, which stay unchanged until splitCommandLine
// returns.
qa98::host::CommandLine split(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "qa98");
  std::vector<const char*> argv;
  argv.reserve(arguments.size());
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return qa98::host::splitCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(HostOptions, TakesHostOptionsOutAndLeavesTheProgramItsArguments) {
  const qa98::host::CommandLine line =
      split({"--host=headless", "/W5", "--keys=down+ret,esc", "extra", "--turbo",
             "--snapshot-dir=out", "--trace=t.txt", "--wav=w.wav", "--scale=3", "--fullscreen",
             "--aspect=monitor", "--mute", "--volume=40", "--speed=2.5"});
  ASSERT_EQ(line.error, "");
  // Host options are removed wherever they appear. Program arguments keep their order, with
  // argv[0] first.
  EXPECT_EQ(line.programArguments, (std::vector<std::string>{"qa98", "/W5", "extra"}));
  const qa98::host::HostOptions& options = line.options;
  EXPECT_EQ(options.host, qa98::host::HostKind::headless);
  ASSERT_TRUE(options.keys.has_value());
  // The comma splits the key script into two groups.
  EXPECT_EQ(options.keys->groups.size(), 2u);
  EXPECT_TRUE(options.turbo);
  EXPECT_EQ(options.snapshotDirectory, "out");
  EXPECT_EQ(options.tracePath, "t.txt");
  EXPECT_EQ(options.wavPath, "w.wav");
  EXPECT_EQ(options.scale, 3);
  EXPECT_TRUE(options.fullscreen);
  EXPECT_EQ(options.aspect, qa98::host::AspectRatio::monitor);
  EXPECT_TRUE(options.mute);
  EXPECT_EQ(options.volumePercent, 40);
  ASSERT_TRUE(options.speed.has_value());
  EXPECT_DOUBLE_EQ(*options.speed, 2.5);
}

TEST(HostOptions, DefaultsWhenNoneGiven) {
  const qa98::host::CommandLine line = split({});
  ASSERT_EQ(line.error, "");
  EXPECT_EQ(line.programArguments, std::vector<std::string>{"qa98"});
  EXPECT_EQ(line.options.host, qa98::host::HostKind::automatic);
  EXPECT_FALSE(line.options.keys.has_value());
  EXPECT_FALSE(line.options.speed.has_value());
  EXPECT_FALSE(line.options.help);
}

TEST(HostOptions, SingleDashAndSlashArgumentsBelongToTheProgram) {
  const qa98::host::CommandLine line = split({"-W5", "/w0012", "-", "--help"});
  ASSERT_EQ(line.error, "");
  // Only arguments starting with two dashes are host options. A lone dash and slash options pass
  // through, and --help is still recognised after them.
  EXPECT_EQ(line.programArguments, (std::vector<std::string>{"qa98", "-W5", "/w0012", "-"}));
  EXPECT_TRUE(line.options.help);
}

TEST(HostOptions, RejectsBadOptionsWithOneLine) {
  // Covers unknown or case-changed names, a bare double dash, and missing or empty values. It also
  // covers values given to flags that take none, and numbers out of range, malformed or not
  // finite.
  for (const char* bad : {"--bogus",         "--",           "--host",
                          "--host=",         "--host=sdl",   "--scale=0",
                          "--scale=17",      "--scale=2x",   "--scale=",
                          "--aspect=wide",   "--volume=101", "--volume=-1",
                          "--speed=0",       "--speed=abc",  "--speed=inf",
                          "--speed=nan",     "--turbo=1",    "--mute=yes",
                          "--help=1",        "--keys=bogus", "--keys",
                          "--snapshot-dir=", "--trace=",     "--wav",
                          "--Host=window"}) {
    SCOPED_TRACE(bad);
    const qa98::host::CommandLine line = split({bad});
    EXPECT_NE(line.error, "");
    // Each error is a single line of text.
    EXPECT_EQ(line.error.find('\n'), std::string::npos);
  }
}

TEST(HostOptions, OutOfRangeValuesNameTheRangeAllowed) {
  // An out-of-range error quotes the value given and the allowed range.
  EXPECT_EQ(split({"--scale=17"}).error, "bad value \"17\" for --scale (1 to 16)");
  EXPECT_EQ(split({"--speed=0"}).error, "bad value \"0\" for --speed (0.01 to 1000)");
}

TEST(HostOptions, FolderAndDiskChooseInsideAnImage) {
  const qa98::host::CommandLine line = split({"--dir=sets.d88", "--folder=/QA/セット", "--disk=2"});
  ASSERT_EQ(line.error, "");
  EXPECT_EQ(line.options.diskDirectory, "sets.d88");
  // A folder path outside ASCII is kept exactly as given.
  EXPECT_EQ(line.options.diskFolder, "/QA/セット");
  EXPECT_EQ(line.options.diskNumber, 2);
  // An empty folder, disk numbers 0 and 256, a non-number and a missing value are all refused.
  for (const char* bad : {"--folder=", "--disk=0", "--disk=256", "--disk=a", "--disk"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(split({bad}).error, "");
  }
}

}  // namespace
