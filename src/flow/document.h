#pragma once

namespace qa98 {

// Places questionCursor and answerCursor for the document just read into gLineTable.
void openDocument();

}  // namespace qa98
