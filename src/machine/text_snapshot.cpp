/*
 * Builds the snapshot one row at a time from cellCharacter.
 */
#include "machine/text_snapshot.h"

#include "machine/cell_view.h"

namespace qa98::pc98 {

std::string textSnapshotRows(const TextScreen& screen) {
  std::string text;
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < kTextColumns; ++column) {
      line += cellCharacter(screen, row, column);
    }
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, emptying the line.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace qa98::pc98
