// The DOS 8.3 name rule that the file search and qa98pack share.

#include <gtest/gtest.h>

#include "common/dos_name.h"

namespace {

// Each row pairs a pattern with a name, and the rows show that the two parts around the dot match
// separately. "*" alone does not match "a.b", while "*.*" matches "a", which has no dot. A "?" can
// match nothing at the end of a part, so "qatxt.?" matches "qatxt" but not "qatxt.12".
TEST(DosNames, MatchCaseInsensitivelyWithWildcardsByPart) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"qatxt.*", "QATXT", true},
      {"qatxt.*", "qatxt.1", true},
      {"qatxt.*", "QaTxt.AbC", true},
      {"qatxt.*", "qatxt1", false},
      {"qatxt.*", "qatx", false},
      {"*.*", "a", true},
      {"*", "a.b", false},
      {"q?txt.1", "QATXT.1", true},
      {"qatxt.?", "qatxt", true},
      {"qatxt.?", "qatxt.12", false},
      {"qaimg.dat", "QAIMG.DAT", true},
      {"qaimg.dat", "qaimg.da", false},
  };
  for (const Case& item : cases) {
    SCOPED_TRACE(testing::Message() << item.pattern << " vs " << item.name);
    EXPECT_EQ(qa98::matchesDosPattern(item.pattern, item.name), item.matches);
  }
}

// The rejected names cover: empty, a leading dot, nine characters before the dot, four after it,
// two dots, a space, a non-ASCII byte, '+', a trailing dot and brackets.
TEST(DosNames, OnlyAsciiEightDotThreeNamesAreDosNames) {
  for (const char* name : {"QATXT", "qatxt.1", "a.b", "12345678.123", "A_B-C!.$$$"}) {
    EXPECT_TRUE(qa98::isDosName(name)) << name;
  }
  for (const char* name :
       {"", ".hidden", "123456789", "a.1234", "a.b.c", "a b", "caf\xc3\xa9", "a+b", "a.", "x[1]"}) {
    EXPECT_FALSE(qa98::isDosName(name)) << name;
  }
}

}  // namespace
