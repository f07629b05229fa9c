#pragma once
// captions.txt, the source of qaimg.dat's captions: three lines of UTF-8 (the program title,
// the question label, the answer label). For files made by other tools, lines after the third
// may give
//
//   escapes: on           the captions are read with escapes (source_text.h)
//   unread-1: \x0A\x00    the two bytes after caption 1's CR, which the reader skips (as
//   unread-2: ...         decoded with the text key; ours are a LF and a NUL)
//   unread-3: ...
//   tail: ...             bytes after the patterns, as they lie in the file
//
// so that every image file the reader accepts has a source.

#include <optional>
#include <string>
#include <string_view>

#include "authoring/diagnostics.h"
#include "formats/image_format.h"

namespace qa98::authoring {

struct CaptionsSource {
  CaptionTexts captions;
  UnreadImageBytes unread;

  bool operator==(const CaptionsSource&) const = default;
};

// Nothing, with every problem at its line, when a caption cannot be stored.
std::optional<CaptionsSource> compileCaptions(std::string_view text, const std::string& fileName,
                                              Diagnostics& problems);

std::string writeCaptions(const CaptionsSource& source);

}  // namespace qa98::authoring
