#include <gtest/gtest.h>

#include <string>

#include "app/fatal_message.h"

namespace {

TEST(FatalMessage, RepeatsTheMessageAsOneLineOfUtf8) {
  struct Case {
    std::string shiftJis;
    std::string utf8;
  };
  const Case cases[] = {
      // "\n\aファイル(QATXT.1)": LF and BEL dropped, the name kept.
      {"\n\a\x83\x74\x83\x40\x83\x43\x83\x8b(QATXT.1)",
       "\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab(QATXT.1)"},
      // Half-width katakana ｱ.
      {"\xb1", "\xef\xbd\xb1"},
      // A lead byte cut off at the end, and one followed by a byte that cannot trail it.
      {"ok\x83", "ok\xef\xbf\xbd"},
      {"\x83\x20x", "\xef\xbf\xbd x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(qa98::app::fatalMessageLine(c.shiftJis), c.utf8);
  }
}

}  // namespace
