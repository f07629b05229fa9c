#pragma once

namespace qa98 {

// Types the whole opened document, then runs the paging keys until ESC.
void presentDocument();

}  // namespace qa98
