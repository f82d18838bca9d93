/*
 * Cuts a script into batches at lines that hold only GO. SplitLines gives views into the script,
 * IsGoLine picks the separators, and AppendBatch copies the lines between them into strings of
 * their own.
 */
#include "sqltool/core/batch/batch_splitter.h"

namespace lunvar {
namespace {

// Blanks and control characters, as a string trim takes them.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsTrimmed(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsTrimmed(s.back())) s.remove_suffix(1);
  return s;
}

void AppendBatch(const std::vector<std::string_view>& lines, std::size_t first, std::size_t end,
                 std::vector<std::string>& batches) {
  std::string text;
  for (std::size_t i = first; i < end; ++i) {
    text.append(lines[i]);
    text.append("\r\n");
  }
  // Blank batches are dropped, so a leading GO or two in a row add nothing.
  if (!Trim(text).empty()) batches.push_back(std::move(text));
}

}  // namespace

// The views point into `text`, which must outlive them. "a\r\nb\n" gives "a" and "b": CR LF counts
// as one break, and a final break adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
    ++i;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// " Go " matches; "go 5" and "go;" do not.
bool IsGoLine(std::string_view line) {
  std::string_view t = Trim(line);
  return t.size() == 2 && (t[0] == 'g' || t[0] == 'G') && (t[1] == 'o' || t[1] == 'O');
}

std::vector<std::string> SplitBatches(std::string_view script) {
  std::vector<std::string_view> lines = SplitLines(script);
  std::vector<std::string> batches;
  std::size_t start = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsGoLine(lines[i])) {
      AppendBatch(lines, start, i, batches);
      start = i + 1;
    }
  }
  AppendBatch(lines, start, lines.size(), batches);
  return batches;
}

}  // namespace lunvar
