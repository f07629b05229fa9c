/*
 * Runs the qa98 and qa98pack binaries as child processes and checks what they leave behind: exit
 * status, stderr and stdout text, snapshot pictures, trace and WAV files. A bad option must stop
 * the program with status 2 and one stderr line before any output file is made. Runs that reach
 * the reader headless end with status 1 at the first wait for a key. Missing data, hostile path
 * names and the help and version texts each get their own test, which compares either whole lines
 * or required pieces of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "support/fixture_data.h"
#include "support/headless_run.h"
#include "support/test_support.h"

namespace {

using qa98::test::runQa98;

// "テキストデータがありません．" in UTF-8.
constexpr char kNoTextDataUtf8[] =
    "\xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9\xe3\x83\x88\xe3\x83\x87\xe3\x83\xbc\xe3\x82\xbf\xe3\x81"
    "\x8c\xe3\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93\xef\xbc\x8e";

TEST(CommandLine, BadHostOptionExitsTwoWithOneLineBeforeTheProgramStarts) {
  qa98::test::TemporaryDirectory directory;
  // Each case ends in a bad argument; the valid --trace and --snapshot-dir appended behind it must
  // not take effect, which the two exists checks below prove.
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--host=sdl"},
      {"--host"},
      {"--scale=0"},
      {"--volume=250"},
      {"--speed=fast"},
      {"--turbo=yes"},
      {"--aspect=wide"},
      {"--keys=ret,enter"},
      {"--keys=ret,,esc"},
      {"--snapshot-dir="},
      {"/W5", "--host=headless", "--nope"},
      {"--host=terminal"},  // standard input and output are no terminal here
      {"--dir=no-such-directory"},
      {"--dir="},
      {"--version=2"},
  };
  for (const std::vector<std::string>& arguments : cases) {
    SCOPED_TRACE(arguments.back());
    std::vector<std::string> all = arguments;
    all.push_back("--trace=trace.txt");
    all.push_back("--snapshot-dir=snapshots");
    const qa98::test::ProcessResult result = runQa98(directory.path(), all);
    EXPECT_EQ(result.exitStatus, 2);
    ASSERT_FALSE(result.standardError.empty());
    // The first newline being the last character means stderr is exactly one line.
    EXPECT_EQ(result.standardError.find('\n'), result.standardError.size() - 1)
        << result.standardError;
    EXPECT_TRUE(result.standardError.starts_with("qa98: ")) << result.standardError;
    // Neither file appears, so every option is read and refused before anything is written.
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "trace.txt"));
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "snapshots"));
  }
}

TEST(CommandLine, SnapshotDirectoryHoldingSnapshotsIsRefused) {
  qa98::test::TemporaryDirectory directory;
  std::filesystem::create_directory(directory.path() / "old");
  // An empty file with a snapshot's name is enough for the folder to be refused, and the message
  // names that file.
  qa98::test::writeWholeFile(directory.path() / "old" / "0003.png", "");
  const qa98::test::ProcessResult result =
      runQa98(directory.path(), {"--host=headless", "--snapshot-dir=old"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(result.standardError.find("0003.png"), std::string::npos) << result.standardError;
  EXPECT_EQ(qa98::test::countSnapshots(directory.path() / "old"), 0);
}

TEST(CommandLine, HelpListsHostOptionsAndKeys) {
  qa98::test::TemporaryDirectory directory;
  const qa98::test::ProcessResult result = runQa98(directory.path(), {"--help"});
  // Help goes to stdout with status 0; each option, key name and the screen size must appear
  // somewhere in it.
  EXPECT_EQ(result.exitStatus, 0);
  for (const char* option :
       {"--host=",   "--scale=", "--fullscreen",    "--aspect=", "--mute", "--volume=", "--speed=",
        "--turbo",   "--keys=",  "--snapshot-dir=", "--trace=",  "--wav=", "--dir=",    "--version",
        "--help",    "80 × 25",  "Ctrl-C",          "Tab",       "F9",     "F11",       "F12",
        "Alt+Enter", "Mouse",    "Ctrl-Z",          "Ctrl-\\"}) {
    EXPECT_NE(result.standardOutput.find(option), std::string::npos) << option;
  }
  // Made from the man page: none of its markup shows (a key was once 0x_NN_); a star stands
  // only as a wildcard (qatxt.*).
  const std::regex markup(R"((\*[^ *\n]+\*)|(_[A-Za-z]+_)|(\*[A-Za-z-]))");
  EXPECT_FALSE(std::regex_search(result.standardOutput, markup)) << result.standardOutput;
}

TEST(CommandLine, VersionIsTheProjectsForBothPrograms) {
  qa98::test::TemporaryDirectory directory;
  const qa98::test::ProcessResult reader = runQa98(directory.path(), {"--version"});
  EXPECT_EQ(reader.exitStatus, 0);
  // Both programs print the same version number, one line each.
  EXPECT_EQ(reader.standardOutput, "qa98 0.9.0\n");
  const qa98::test::ProcessResult pack =
      qa98::test::runProcess(QA98PACK_BINARY, directory.path(), {"--version"});
  EXPECT_EQ(pack.exitStatus, 0);
  EXPECT_EQ(pack.standardOutput, "qa98pack 0.9.0\n");
}

// --dir gives the machine its disk; the process stays where it was started, so the other
// options' relative paths are taken from there.
TEST(CommandLine, DirIsTheMachinesDiskAndOtherPathsStayWhereQa98Started) {
  qa98::test::TemporaryDirectory scratch;
  std::filesystem::create_directories(scratch.path() / "sets");
  std::filesystem::create_directories(scratch.path() / "started-here");
  qa98::test::writeFixtureData(scratch.path() / "sets");
  // Started one level below the scratch folder, --dir=../sets reaches the sets while shots and
  // trace.txt land beside the process.
  const qa98::test::ProcessResult result =
      runQa98(scratch.path() / "started-here", {"--host=headless", "--dir=../sets", "--keys=ret",
                                                "--snapshot-dir=shots", "--trace=trace.txt"});
  // Status 1 with an empty stderr is the headless run stopping at a wait for a key, not an error.
  EXPECT_EQ(result.exitStatus, 1) << result.standardError;
  EXPECT_EQ(result.standardError, "");
  const auto shots = scratch.path() / "started-here" / "shots";
  ASSERT_GE(qa98::test::countSnapshots(shots), 2);
  EXPECT_TRUE(qa98::test::readSnapshot(shots, 2)->contains("xy z"));  // the set was shown
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "started-here" / "trace.txt"));
  // No shots folder under sets proves the snapshot path was not taken relative to --dir.
  EXPECT_FALSE(std::filesystem::exists(scratch.path() / "sets" / "shots"));
}

// Started where there are no data files, the reader shows its own message; the line on stderr
// adds in English what was missing, where, and what to do.
TEST(CommandLine, MissingDataFilesAreExplainedInEnglish) {
  qa98::test::TemporaryDirectory scratch;
  const auto empty = scratch.path() / "empty";
  const auto textOnly = scratch.path() / "text-only";
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(textOnly);
  qa98::test::writeFixtureData(textOnly);
  // Leaving only the text data makes the reader stop on the image file instead.
  std::filesystem::remove(textOnly / "qaimg.dat");
  // Canonical paths, because the messages name the directory fully resolved.
  const std::string emptyPath = std::filesystem::canonical(empty).string();
  const std::string textOnlyPath = std::filesystem::canonical(textOnly).string();

  const qa98::test::ProcessResult noSets = runQa98(empty, {"--host=headless"});
  // Compared whole, so the directory appears resolved and the note closes the line.
  EXPECT_EQ(noSets.standardError, std::string("qa98: ") + kNoTextDataUtf8 +
                                      " (no qatxt.* file in " + emptyPath +
                                      ": start qa98 in a directory of Q&A sets, or name one "
                                      "with --dir=DIR)\n");
  const qa98::test::ProcessResult noImage =
      runQa98(scratch.path(), {"--host=headless", "--dir=text-only", "--keys=ret"});
  // Here the note only has to contain the missing file's name and purpose and the directory; the
  // rest of the line is not pinned.
  EXPECT_NE(
      noImage.standardError.find("(qaimg.dat) (no qaimg.dat, the captions and portraits, in " +
                                 textOnlyPath + ": start qa98 in a directory of Q&A sets"),
      std::string::npos)
      << noImage.standardError;
  // One newline: the reader's own message and the English note share a single line.
  EXPECT_EQ(std::count(noImage.standardError.begin(), noImage.standardError.end(), '\n'), 1);
}

// Paths and names reach the terminal escaped, as qa98pack shows them: a directory named to set
// the terminal's title, in every message that names it.
TEST(CommandLine, PathsAndNamesArePrintedEscaped) {
  qa98::test::TemporaryDirectory scratch;
  // The shown string is the same name with ESC and BEL written out as \x escapes, which is what
  // every expected line carries.
  const std::string retitle = "\x1B]0;owned\x07";
  const std::string shown = "\\x1B]0;owned\\x07";
  const auto hostile = scratch.path() / retitle;
  std::filesystem::create_directories(hostile);
  qa98::test::writeWholeFile(scratch.path() / "file", "");
  const std::string hostilePath = std::filesystem::canonical(hostile).string();
  // The canonical path ends with the raw name, so cutting retitle.size() bytes off its end and
  // adding shown gives the escaped full path.
  const std::string hostileShown =
      hostilePath.substr(0, hostilePath.size() - retitle.size()) + shown;
  const struct {
    std::vector<std::string> arguments;
    std::string expected;
  } cases[] = {
      {{"--dir=missing" + retitle},
       "qa98: --dir=missing" + shown + ": no such directory, disk image or archive\n"},
      {{"--" + retitle}, "qa98: unknown option --" + shown + " (qa98 --help lists them)\n"},
      {{"--host=headless", "--snapshot-dir=file/" + retitle},
       "qa98: --snapshot-dir: file/" + shown + " is not a directory and cannot be made one\n"},
      {{"--host=headless", "--dir=" + retitle},
       std::string("qa98: ") + kNoTextDataUtf8 + " (no qatxt.* file in " + hostileShown +
           ": start qa98 in a directory of Q&A sets, or name one with --dir=DIR)\n"},
  };
  // Each case is run from the scratch folder and its stderr compared exactly, final newline
  // included.
  for (const auto& one : cases) {
    SCOPED_TRACE(one.arguments.back());
    const qa98::test::ProcessResult result = runQa98(scratch.path(), one.arguments);
    EXPECT_EQ(result.standardError, one.expected);
  }
}

TEST(CommandLine, WithoutDataFilesShowsTheMessageAndExitsOne) {
  qa98::test::TemporaryDirectory directory;
  // With no keys to press, the run stops at its first wait.
  qa98::test::HeadlessRun run(directory.path(), "", {"--trace=trace.txt"});
  EXPECT_EQ(run.exitStatus(), 1);
  ASSERT_EQ(run.snapshotCount(), 1);
  // Snapshot 1 is the screen at that only wait.
  const qa98::test::Snapshot screen = run.snapshot(1);
  EXPECT_EQ(screen.row(1), "");
  EXPECT_EQ(screen.row(2), kNoTextDataUtf8) << screen.screen();
  // The picture file for that snapshot exists too, not only its text.
  EXPECT_TRUE(std::filesystem::exists(run.picture(1)));
  // The message again on the real stderr, in UTF-8, once the screen is gone.
  EXPECT_TRUE(run.standardError().starts_with(std::string("qa98: ") + kNoTextDataUtf8 + " ("))
      << run.standardError();

  const std::string trace = qa98::test::readWholeFile(directory.path() / "trace.txt");
  // The first trace entry is stamped 0.000000, the installation of the break handler.
  EXPECT_TRUE(trace.starts_with("0.000000 installBreakHandler\n")) << trace;
  EXPECT_NE(trace.find(" snapshot 0001\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find(" break\n"), std::string::npos) << trace;
  // The trace closes with the write shown, so nothing is traced after it.
  EXPECT_TRUE(trace.ends_with(" write 2 \"\\x1b[>1l\\x1b[2J\"\n")) << trace;
}

TEST(CommandLine, EveryKeyIsTracedAndEveryWaitSnapshotted) {
  qa98::test::TemporaryDirectory directory;
  qa98::test::HeadlessRun run(directory.path(), "0x41+esc,ctrl-c", {"--trace=trace.txt"});
  EXPECT_EQ(run.exitStatus(), 1);
  // The fatal stop takes one key; the two groups behind it are never reached.
  EXPECT_EQ(run.snapshotCount(), 1);
  const std::string trace = qa98::test::readWholeFile(directory.path() / "trace.txt");
  EXPECT_NE(trace.find(" snapshot 0001\n"), std::string::npos);
  EXPECT_NE(trace.find(" key 0x41\n"), std::string::npos);
  EXPECT_NE(trace.find(" key esc\n"), std::string::npos);
  EXPECT_EQ(trace.find(" key ctrl-c\n"), std::string::npos);
}

TEST(CommandLine, WithoutDisplayOrTerminalRunsHeadlessAndRecordsTheBuzzer) {
  qa98::test::TemporaryDirectory directory;
  // No --host: the harness gives no display and no terminal, so the run is headless and
  // ends at the first wait for a key.
  const qa98::test::ProcessResult result = runQa98(directory.path(), {"--wav=buzzer.wav"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(result.standardError.starts_with(std::string("qa98: ") + kNoTextDataUtf8))
      << result.standardError;
  // A WAV file begins with the RIFF tag, so this shows the buzzer recording was written.
  EXPECT_TRUE(qa98::test::readWholeFile(directory.path() / "buzzer.wav").starts_with("RIFF"));
}

}  // namespace
