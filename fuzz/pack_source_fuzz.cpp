// Any bytes as a qa98pack source: compiling never crashes, what compiles fits the readers'
// limits and the layout, and writing it back as a source gives the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "authoring/captions_source.h"
#include "authoring/data_check.h"
#include "authoring/set_source.h"
#include "content/line_table.h"
#include "formats/text_format.h"
#include "qa98pack/portrait_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  qa98::authoring::Diagnostics problems;
  // The same bytes are parsed as a portrait grid only to exercise that parser; its result and
  // diagnostics are dropped by the clear below.
  qa98::pack::parsePortraitGrid(source, "grid.txt", problems);
  problems.clear();
  if (const auto captions = qa98::authoring::compileCaptions(source, "captions.txt", problems)) {
    // Captions that compile must survive writeCaptions and a second compile unchanged.
    if (qa98::authoring::compileCaptions(qa98::authoring::writeCaptions(*captions), "captions.txt",
                                         problems) != captions) {
      std::abort();
    }
  }
  problems.clear();
  const auto file = qa98::authoring::compileSetSource(source, "set.qa", problems);
  if (!file) {
    // A refused set source must leave at least one diagnostic saying why.
    if (problems.empty()) std::abort();
    return 0;
  }
  // The compiled lines must fit the line table's kMaxLines limit.
  if (file->lines.size() > qa98::kMaxLines) std::abort();
  const std::string stored = qa98::encodeRawTextLines(*file);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(stored.data()),
                                            stored.size());
  // The raw stored bytes are checked as qatxt.1, and any error counts as a failure.
  if (qa98::authoring::hasErrors(qa98::authoring::checkTextFile(bytes, "qatxt.1"))) std::abort();
  const auto written = qa98::authoring::writeSetSource(*file, "qatxt.1");
  if (!written) std::abort();
  qa98::authoring::Diagnostics again;
  // Writing the file back as a source and compiling it again must give an equal file.
  if (qa98::authoring::compileSetSource(*written, "qatxt.1.qa", again) != file) std::abort();
  return 0;
}
