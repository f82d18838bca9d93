/*
 * Converts scripts between the file's GBK bytes with CR LF and the editor's UTF-8 with LF.
 */
#include "sqltool/core/window/script_text.h"

#include "common/text/gbk.h"

namespace lunvar {

std::string ScriptFileToText(std::string_view bytes) {
  // The lossy conversion is used only when the strict one fails.
  std::optional<std::string> utf8 = korvan::text::GbkToUtf8(bytes);
  std::string text = utf8 ? *utf8 : korvan::text::GbkToUtf8Lossy(bytes);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      // Skips the LF of a pair, so "a\r\nb\rc" becomes "a\nb\nc".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// "a\nb" and "a\nb\n" give the same bytes; empty text gives an empty file.
std::optional<std::string> TextToScriptFile(std::string_view text) {
  std::string lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.append(text.substr(start, end - start));
    lines += "\r\n";
    start = end + 1;
  }
  return korvan::text::Utf8ToGbk(lines);
}

}  // namespace lunvar
