#include "qa98pack/cli.h"

#include <cstdio>
#include <exception>
#include <string_view>

#include "qa98pack/commands.h"
#include "qa98pack/terminal_text.h"

namespace qa98::pack {

namespace {

constexpr std::string_view kToolHelp =
    "qa98pack - makes and checks the data files of qa98\n"
    "\n"
    "usage: qa98pack COMMAND [ARGUMENTS]\n"
    "\n"
    "commands:\n"
    "  text SRC -o FILE              a set's readable source into a text data file (qatxt.*)\n"
    "  image --captions FILE --portraits DIR [--nearest] -o qaimg.dat\n"
    "                                captions and 23 portraits into the image data file\n"
    "  unpack FILE... -o DIR         data files back into sources\n"
    "  check [DIR]                   every qatxt.* and qaimg.dat in DIR (default: here)\n"
    "  rekey FILE... -o DIR          data files made with other keys rewritten with ours\n"
    "  preview SET [--image qaimg.dat] -o DIR\n"
    "                                every screen of a set as qa98 shows it, and sheet.png\n"
    "\n"
    "qa98pack COMMAND --help tells more, qa98pack --version the version. Problems are\n"
    "reported as FILE:LINE: what is wrong; the exit status is 0 when all went well, 1 when\n"
    "problems were found, 2 for bad arguments.\n";

constexpr std::string_view kTextHelp =
    "usage: qa98pack text SRC -o FILE\n"
    "\n"
    "Packs the UTF-8 source of one Q&A set into a text data file. The source gives the title\n"
    "(title:, subtitle:, note:, each filled up to its menu column), then [question] and\n"
    "[answer] sections. Every problem is reported with its line; then nothing is written.\n"
    "Sources that unpack wrote for files of other tools may also say escapes: on (\\xHH and\n"
    "the like), line-ends: LF, separator: and tail:. See docs/authoring.md.\n";

constexpr std::string_view kImageHelp =
    "usage: qa98pack image --captions FILE --portraits DIR [--nearest] -o qaimg.dat\n"
    "\n"
    "FILE holds three lines of UTF-8: the program title, the question label, the answer label.\n"
    "DIR holds the 23 portraits, one file each, named by their number: NN.png or NN.txt, or\n"
    "NN-anything.png / NN-anything.txt (00 to 22). A PNG is 48 x 48 pixels in the 16 colours\n"
    "of the palette; a .txt is a grid of 48 rows of 48 characters, one per palette index:\n"
    "  . b g c r m y w k B G C R M Y s   (0 to 15)\n"
    "A pixel outside the palette is an error, unless --nearest maps it to the nearest colour.\n";

constexpr std::string_view kUnpackHelp =
    "usage: qa98pack unpack FILE... -o DIR [--force] [--text-key KEY] [--pattern-key KEY]\n"
    "\n"
    "Turns data files back into sources in DIR: a text data file NAME into NAME.qa (packing it\n"
    "again gives the same file), qaimg.dat into captions.txt and portraits/00.png to 22.png.\n"
    "Where the reader keeps less than a file holds, the source holds what it reads and a note\n"
    "says what was dropped. A file whose layout no source can give is reported as check\n"
    "reports it and not unpacked. A file already in DIR is replaced only with --force.\n"
    "Keys: see qa98pack rekey --help.\n";

constexpr std::string_view kRekeyHelp =
    "usage: qa98pack rekey FILE... -o DIR [--force] [--text-key KEY] [--pattern-key KEY]\n"
    "\n"
    "Rewrites data files scrambled with other one-byte keys with qa98's, into DIR under their\n"
    "own names. KEY is auto (the default), a number 0-255 or 0xNN. auto finds the text key by\n"
    "the title line's CR LF (each caption's CR in qaimg.dat) and a file that check passes, and\n"
    "the pattern key by the portraits' most common byte, black on the stage. When auto cannot\n"
    "decide, nothing is written and the candidates are named. A file already in DIR is\n"
    "replaced only with --force.\n";

constexpr std::string_view kPreviewHelp =
    "usage: qa98pack preview SOURCE|DATAFILE [--image qaimg.dat] -o DIR [--force]\n"
    "\n"
    "Runs qa98 on the set, in a directory of its own, and presses Return on the menu, Up back\n"
    "to the first question and Down through every page. Each distinct screen is written once,\n"
    "in reading order, as DIR/NN-NAME.png, and all of them as labelled thumbnails in\n"
    "DIR/sheet.png. Without --image, a qaimg.dat beside the set is used, else the bundled\n"
    "samples'. A file already in DIR is replaced only with --force.\n";

constexpr std::string_view kCheckHelp =
    "usage: qa98pack check [DIR]\n"
    "\n"
    "Reads every qatxt.* and qaimg.dat in DIR (default: the current directory) as qa98 would\n"
    "meet it, and checks the layout of each set. Prints FILE:LINE: problem for each fault and\n"
    "exits with 1 if there was any; warnings (bytes the console acts on, bytes never read)\n"
    "do not count. A file made with another key is named with the key.\n";

}  // namespace

bool isHelpRequest(const Arguments& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") return true;
  }
  return false;
}

void printHelp(const std::string& command) {
  std::string_view text = kToolHelp;
  if (command == "text") text = kTextHelp;
  if (command == "image") text = kImageHelp;
  if (command == "unpack") text = kUnpackHelp;
  if (command == "check") text = kCheckHelp;
  if (command == "rekey") text = kRekeyHelp;
  if (command == "preview") text = kPreviewHelp;
  std::fwrite(text.data(), 1, text.size(), stdout);
}

int reportBadArguments(const std::string& command, const std::string& problem) {
  const std::string prefix = command.empty() ? "qa98pack" : "qa98pack " + command;
  const std::string helpCommand = command.empty() ? "qa98pack --help" : prefix + " --help";
  printErrorLine(prefix + ": " + problem + " (see " + helpCommand + ")");
  return kBadArguments;
}

int runPackCommand(int argc, char** argv) {
  if (argc < 2) return reportBadArguments("", "no command given");
  const std::string command = argv[1];
  const Arguments arguments(argv + 2, argv + argc);
  if (command == "--help" || command == "-h" || command == "help") {
    printHelp("");
    return kDone;
  }
  if (command == "--version") {
    std::printf("qa98pack %s\n", QA98_VERSION);
    return kDone;
  }
  using Runner = int (*)(const Arguments&);
  Runner runner = nullptr;
  if (command == "text") runner = runTextCommand;
  if (command == "image") runner = runImageCommand;
  if (command == "unpack") runner = runUnpackCommand;
  if (command == "check") runner = runCheckCommand;
  if (command == "rekey") runner = runRekeyCommand;
  if (command == "preview") runner = runPreviewCommand;
  if (runner == nullptr) return reportBadArguments("", "unknown command \"" + command + "\"");
  if (isHelpRequest(arguments)) {
    printHelp(command);
    return kDone;
  }
  try {
    return runner(arguments);
  } catch (const std::exception& error) {
    printErrorLine("qa98pack " + command + ": " + error.what());
    return kProblemsFound;
  }
}

}  // namespace qa98::pack
