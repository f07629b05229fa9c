#pragma once
// The text of a screen snapshot (NNNN.txt): what the text screen reads and where the cursor
// stands. The snapshot files and the web page's automation give the same text.

#include <string>

namespace qa98::pc98 {
class Machine;
}

namespace qa98::host {

// The 25 rows in UTF-8, each ended by LF, then "cursor ROW COL" (1-based) and LF.
std::string snapshotText(const pc98::Machine& machine);

}  // namespace qa98::host
