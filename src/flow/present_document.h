#pragma once

namespace qa98 {

// The presentation walk: types the whole opened document, question group by question group
// and answer block by answer block while the portraits change, then runs the paging keys
// until ESC.
void presentDocument();

}  // namespace qa98
