/*
 * Tests the compiler and writer of text question sets. compileSetSource turns a UTF-8 source of
 * key lines and [question] and [answer] blocks into Shift-JIS lines, each ending in CR. Otherwise
 * it returns nothing and fills Diagnostics with every problem, each formatted as file, line and
 * message. The problem tests compare the whole ordered list of messages, so a new, lost or
 * reordered message fails them. writeSetSource is checked by compiling what it writes and
 * comparing the result with the lines it was given.
 */
#include "authoring/set_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qa98::authoring {
namespace {

// The lines of the compiled file as the whole-file reader makes them; every line of a source
// without escapes ends with CR LF.
std::vector<std::string> compileOrFail(const std::string& source) {
  // Any problem fails the test, and a refused source yields no lines. Each line must end with CR,
  // which is cut off so that expectations read as bare text.
  Diagnostics problems;
  const auto file = compileSetSource(source, "set.qa", problems);
  for (const Diagnostic& problem : problems) ADD_FAILURE() << formatDiagnostic(problem);
  std::vector<std::string> lines;
  for (const std::string& line : file.value_or(RawTextLines{}).lines) {
    EXPECT_TRUE(line.ends_with('\r')) << line;
    lines.push_back(line.substr(0, line.size() - 1));
  }
  return lines;
}

// Adds back the CR that compileOrFail cuts, so writeSetSource gets lines as a compiled file holds
// them.
RawTextLines withCrLf(const std::vector<std::string>& lines) {
  RawTextLines file;
  for (const std::string& line : lines) file.lines.push_back(line + "\r");
  return file;
}

// Expects the source to be refused and returns every problem, formatted, in the order the compiler
// gave them.
std::vector<std::string> problemsOf(const std::string& source) {
  Diagnostics problems;
  EXPECT_FALSE(compileSetSource(source, "set.qa", problems).has_value());
  std::vector<std::string> texts;
  for (const Diagnostic& problem : problems) texts.push_back(formatDiagnostic(problem));
  return texts;
}

TEST(SetSource, CompilesTitleColumnsGroupsAndBlocks) {
  const auto lines = compileOrFail(
      "# a comment\n"
      "title:    ＱＡ\n"
      "subtitle: DEMO\n"
      "note:     NO.1\n"
      "\n"
      "[question]\n"
      "一行目\n"
      "\n"
      "三行目\n"
      "\n"
      "[answer]\n"
      "\n"
      "答え\n"
      "\\# not a comment\n"
      "\n"
      "[question]\n"
      "ｶﾅ\n"
      "[answer]\n"
      "ok\r\n");
  // The title row is three columns: ＱＡ is 4 bytes padded to 24, DEMO is padded to 39, and NO.1 is
  // padded to 10, making 73 bytes.
  const std::string title = "\x82\x70\x82\x60" + std::string(20, ' ') + "DEMO" +
                            std::string(35, ' ') + "NO.1" + std::string(6, ' ');
  // Each question fills four rows, with ｶﾅ padded by three empty ones. The comment line and the
  // blank right after [answer] are not kept, and one empty row parts two answers. \# gives a row
  // starting with #, and the CR LF after ok ends its line like a LF.
  EXPECT_EQ(lines,
            (std::vector<std::string>{title, "\x88\xea\x8d\x73\x96\xda", "",
                                      "\x8e\x4f\x8d\x73\x96\xda", "", "\xb6\xc5", "", "", "", "/",
                                      "\x93\x9a\x82\xa6", "# not a comment", "", "ok"}));
}

TEST(SetSource, ReportsEveryProblemWithItsLineInOneRun) {
  const auto problems = problemsOf(
      "title: abc\n"                                                                // 1
      "subtitle: 0123456789012345678901234567890123456789\n"                        // 2
      "colour: red\n"                                                               // 3
      "[question]\n"                                                                // 4
      "/not a question\n"                                                           // 5
      "x😀\n"                                                                        // 6
      "[answer]\n"                                                                  // 7
      "one\n"                                                                       // 8
      "\n"                                                                          // 9
      "two\n"                                                                       // 10
      "[question]\n"                                                                // 11
      "1\n2\n3\n4\n5\n"                                                             // 12-16
      "[question]\n"                                                                // 17
      "q\n"                                                                         // 18
      "[answer]\n"                                                                  // 19
      "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺａｂｃｄｅｆｇｈｉ\n");  // 20
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                // A message too long for a line is two literals joined, not a missing comma.
                // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                "set.qa:1: the title must begin with a full-width character or a half-width "
                "katakana (a first byte of 0x81 or above)",
                "set.qa:2: subtitle: is 40 bytes in Shift-JIS; its column holds 39",
                "set.qa:3: unknown key \"colour\": the title is given by title:, subtitle:, "
                "note:, hidden: or raw-title:",
                "set.qa:5: a line beginning with \"/\" would be read as the separator line",
                "set.qa:6: column 2: '😀' (U+1F600) has no Shift-JIS (CP932) code",
                "set.qa:9: an empty line would end the answer here: leave it out, or write a "
                "space for a blank row",
                "set.qa:16: the [answer] is missing: the question at line 11 runs on for 5 "
                "rows, and a question has at most four; write [answer] before its answer's "
                "first line",
                "set.qa:19: answers pair with questions in order, but the question at line 11 "
                "has no [answer]",
                "set.qa:20: the line is 70 bytes in Shift-JIS; at most 69 fit on the screen"}));
}

TEST(SetSource, RefusesMoreThan150LinesAtTheLineThatCrossesTheLimit) {
  std::string source = "title: ＱＡ\n[question]\nq\n[answer]\n";
  for (int index = 0; index < 150; ++index) source += "a\n";
  const auto problems = problemsOf(source);
  // One problem only, at the line where the count passes 150, and not one more for each line
  // beyond it.
  ASSERT_EQ(problems.size(), 1u);
  // Title, four question lines and the separator come first: answer line 145, on line 149 of the
  // source, is line 151.
  EXPECT_EQ(problems[0],
            "set.qa:149: the set comes to 156 lines; a text data file holds at most 150");
}

TEST(SetSource, StructuralMistakes) {
  const struct {
    const char* source;
    const char* problem;
  } cases[] = {
      {"[question]\nq\n", "set.qa:1: no title: begin the source with a \"title:\" line"},
      {"title: ＱＡ\n", "set.qa:1: no [question] in the set"},
      {"title: ＱＡ\n[answer]\na\n[question]\nq\n", "set.qa:2: [answer] must follow a [question]"},
      {"title: ＱＡ\ntext\n[question]\nq\n", "set.qa:2: expected \"key: value\" or [question]"},
      {"title: ＱＡ\n[question]\n\n[answer]\na\n", "set.qa:2: the question has no text"},
      {"title: ＱＡ\n[question]\nq\n[answer]\n  \n", "set.qa:4: the answer has no text"},
      {"title: ＱＡ\ntitle: ＢＣ\n[question]\nq\n",
       "set.qa:2: title: is given twice (first at line 1)"},
      {"\xEF\xBB\xBFtitle: ＱＡ\n#\n", "set.qa:2: no [question] in the set"},
      {"raw-title: ＱＡ\ntitle: ＱＡ\n[question]\nq\n",
       "set.qa:1: raw-title: gives the whole title; leave out title:, subtitle:, note: and "
       "hidden:"},
      {"raw-title: ＱＡＢＣＤＥＦＧＨＩＪx漢字\n[question]\nq\n",
       "set.qa:1: a double-byte character straddles bytes 24 and 25, the border of title column 2"},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.source);
    const auto problems = problemsOf(testCase.source);
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0], testCase.problem);
  }
}

// Lines of well-formed files, as a reader would meet them, written back as sources.
TEST(SetSource, WrittenSourceCompilesToTheSameLines) {
  // One double-byte character and 22 spaces fill the 24 bytes of title column 1. The third file
  // adds 39 spaces for the subtitle column and 10 for the note, then a hidden column.
  const std::string padded = "\x82\x60" + std::string(22, ' ');
  const std::vector<std::vector<std::string>> files = {
      {padded + "DEMO", "q", "", "", "", "/", "a"},
      // Columns that only raw-title can give: a column starting with blanks, a short last one.
      {"\x82\x60  x", "q", "", "", "", "/", "a"},
      {padded + std::string(39, ' ') + std::string(10, ' ') + "  hid", "q", "", "", "", "/", "a"},
      // Rows and lines that would read as markup or layout whitespace.
      {padded, "", "# hash", "   ", "", "/", "\\ back", "[question]", "  ", " [answer] "},
      // An all-empty group, and groups left without an answer at the end.
      {padded, "", "", "", "", "q2", "", "", "", "q3", "", "", "", "/", "a1", "", "a2"},
      {padded, "q", "", "", "", "/"},
  };
  for (const auto& lines : files) {
    SCOPED_TRACE(lines[1]);
    const auto source = writeSetSource(withCrLf(lines), "qatxt.1");
    ASSERT_TRUE(source.has_value());
    // None of these lines needs an escape, so the written source must not turn escapes on. It must
    // also compile back to exactly the given lines.
    EXPECT_EQ(source->find("escapes:"), std::string::npos) << *source;
    EXPECT_EQ(compileOrFail(*source), lines) << *source;
  }
}

}  // namespace
}  // namespace qa98::authoring

namespace qa98::authoring {
namespace {

TEST(SetSource, UnicodeProblemsAreFoundByTheLibraryAndPlacedFromTheLineStart) {
  const auto problems = problemsOf(
      "title:    ＱＡ😀\n"
      "[question]\n"
      "a\xC0\x80z\n"
      "\xED\xA0\x80\n"
      "\\\t\n");
  // Columns count characters from the start of the line, key included. title: is 6 characters and
  // four spaces make 10; Ｑ and Ａ are 11 and 12, so the emoji is column 13.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "set.qa:1: column 13: '😀' (U+1F600) has no Shift-JIS (CP932) code",
                          "set.qa:3: column 2: malformed UTF-8 (\\xC0\\x80)",
                          "set.qa:4: column 1: malformed UTF-8 (\\xED\\xA0\\x80)",
                          "set.qa:5: column 2: U+0009 is a control character"}));
}

// Without "escapes: on" a backslash inside a line is the byte 0x5C, as it always was.
TEST(SetSource, EscapesOnlyWhereTheSourceAsksForThem) {
  const std::string body = "[question]\nC:\\DOS \\x41\n[answer]\n\\\\a\n";
  // Index 1 is the first question row, and index 6 is the first answer row after the title, four
  // question rows and separator. Without escapes a backslash inside a row stays as it is, but one
  // at the start of a row still escapes the next character, so \\a gives \a.
  EXPECT_EQ(compileOrFail("title: ＱＡ\n" + body)[1], "C:\\DOS \\x41");
  EXPECT_EQ(compileOrFail("title: ＱＡ\n" + body)[6], "\\a");
  Diagnostics problems;
  const auto file = compileSetSource(
      "escapes: on\ntitle: ＱＡ\n[question]\n\\x41\\\\\\r\\#\\ \n[answer]\n\\\\a\n", "set.qa",
      problems);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->lines[1], "A\\\r# \r");
  EXPECT_EQ(file->lines[6], "\\a\r");
}

TEST(SetSource, EscapeMistakesAndBytesNoLineCanHold) {
  const auto problems = problemsOf(
      "escapes: on\n"         // 1
      "line-ends: CR\n"       // 2
      "title: ＱＡ\n"         // 3
      "separator: answers\n"  // 4
      "tail: a\\x0Ab\n"       // 5
      "[question]\n"          // 6
      "\\q \\x4 \\\n"         // 7
      "a\\x00b\\x0Ac\n"       // 8
      "\\r/\n"                // 9
      "[answer]\n"            // 10
      "a\n"                   // 11
      "\\r\n");               // 12
  EXPECT_EQ(problems,
            (std::vector<std::string>{
                "set.qa:2: line-ends: takes \"CR LF\" or \"LF\"",
                "set.qa:4: separator: gives the whole separator line, which begins with \"/\"",
                "set.qa:5: tail: bytes after the last line end hold no LF",
                "set.qa:7: column 1: unknown escape \\q: write \\\\ for a backslash",
                "set.qa:7: column 4: \\x needs two hex digits, as in \\x1B",
                "set.qa:7: column 8: a \\ ends the line: write \\\\ for a backslash",
                "set.qa:8: a LF would end the line there",
                "set.qa:8: a NUL byte would end the text of the line for the reader",
                "set.qa:9: a line beginning with \"/\" would be read as the separator line",
                // A message too long for a line is two literals joined, not a missing comma.
                // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
                "set.qa:12: an empty line would end the answer here: leave it out, or write a "
                "space for a blank row"}));
}

}  // namespace
}  // namespace qa98::authoring
