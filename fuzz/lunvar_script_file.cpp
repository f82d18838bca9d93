// Script files of the query tool as it opens them (GBK bytes, any line ends)
// into the editor's text, the batches of that text, and the text saved back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sqltool/core/batch/batch_splitter.h"
#include "sqltool/core/window/script_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text = lunvar::ScriptFileToText(std::string_view(reinterpret_cast<const char*>(data), size));
  lunvar::SplitBatches(text);
  lunvar::TextToScriptFile(text);
  return 0;
}
