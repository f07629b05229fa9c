#pragma once
// The reader's messages are its own, in Japanese, as on the machine: "テキストデータが異常です．"
// names the file but not what is wrong with it. After such a stop, the line on the real stderr
// says in English which file of which disk it was, the first thing wrong with it as `qa98pack
// check` finds it, and the command that lists every problem.

#include <string>
#include <string_view>

#include "machine/volume.h"

namespace qa98::app {

// Where the run's data files were, as the note names them.
struct DataPlace {
  // The directory, or the image or archive with its folder ("sets.d88 (D88, folder /QA)").
  std::string shown;
  // Whether `shown` is a directory, whose files are named as paths in it.
  bool isDirectory = true;
  // The qa98pack check command that checks the same files ("qa98pack check sets").
  std::string checkCommand;
};

// "qatxt.3 in sets is not a text data file qa98 can read (line 1: the file has no line end: ...);
// qa98pack check sets lists every problem" after a fatal stop on a text or image data file that the
// disk holds but the reader refused; empty after any other stop. The file is read again from
// `disk`, within a bound.
std::string badDataNote(std::string_view fatalMessage, pc98::Volume& disk, const DataPlace& place);

// `text` as one word of a shell command line: as it is when it needs no quoting, else in single
// quotes.
std::string shellWord(const std::string& text);

}  // namespace qa98::app
