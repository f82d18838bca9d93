/*
 * Pulls string literals out of C++ source with a small hand-written scanner and judges each by its
 * runs of words. EnglishSentencesIn collects the files, hands their content to StringLiterals and
 * keeps what HasEnglishSentence accepts. The scanning helpers take a byte position and return the
 * one after what they consumed; an unterminated comment or literal takes the rest of the text.
 */
#include "common/testing/english_text.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace korvan::testing {
namespace {

// Finds the start of the line that holds position i, passes over spaces and tabs, and compares
// from there, so an indented directive is recognised too.
bool StartsLine(std::string_view code, std::size_t i, std::string_view directive) {
  std::size_t line = code.rfind('\n', i == 0 ? 0 : i - 1);
  line = line == std::string_view::npos ? 0 : line + 1;
  std::size_t k = line;
  while (k < code.size() && (code[k] == ' ' || code[k] == '\t')) ++k;
  return code.substr(k).starts_with(directive);
}

// Skips blanks and comments from `i`; returns the next position.
std::size_t SkipBlanks(std::string_view code, std::size_t i) {
  while (i < code.size()) {
    if (std::isspace(static_cast<unsigned char>(code[i]))) {
      ++i;
    } else if (code.substr(i).starts_with("//")) {
      std::size_t end = code.find('\n', i);
      i = end == std::string_view::npos ? code.size() : end + 1;
    } else if (code.substr(i).starts_with("/*")) {
      std::size_t end = code.find("*/", i + 2);
      i = end == std::string_view::npos ? code.size() : end + 2;
    } else {
      break;
    }
  }
  return i;
}

// Reads the literal whose opening quote is at `i` (a raw literal when `raw`);
// returns the position after it.
std::size_t ReadLiteral(std::string_view code, std::size_t i, bool raw, std::string* text) {
  if (raw) {
    const std::size_t open = code.find('(', i);
    if (open == std::string_view::npos) return code.size();
    // A raw literal ends at its own delimiter, not at the first quote or parenthesis: in
    // R"x(a)b)x" the delimiter is x, the end is )x" and the text is a)b.
    const std::string end = ")" + std::string(code.substr(i + 1, open - i - 1)) + "\"";
    const std::size_t close = code.find(end, open);
    if (close == std::string_view::npos) return code.size();
    *text += code.substr(open + 1, close - open - 1);
    return close + end.size();
  }
  std::size_t k = i + 1;
  while (k < code.size() && code[k] != '"') {
    // The backslash is copied together with the character after it, so an escaped quote does not
    // end the literal.
    if (code[k] == '\\' && k + 1 < code.size()) {
      *text += code[k];
      ++k;
    }
    *text += code[k];
    ++k;
  }
  return std::min(code.size(), k + 1);
}

// The apostrophe keeps "don't" one word; it counts towards a run but not as a lower-case word,
// since the apostrophe is no lower-case letter.
bool IsWordChar(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '\''; }

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::vector<std::string> StringLiterals(std::string_view code) {
  std::vector<std::string> texts;
  std::size_t i = 0;
  while (i < code.size()) {
    const char c = code[i];
    if (c == '/' && (code.substr(i).starts_with("//") || code.substr(i).starts_with("/*"))) {
      i = SkipBlanks(code, i);
    } else if (c == '#' && (StartsLine(code, i, "#include") || StartsLine(code, i, "#error"))) {
      // The whole line is dropped, so a quoted header path is not taken for a text.
      std::size_t end = code.find('\n', i);
      i = end == std::string_view::npos ? code.size() : end + 1;
    } else if (c == '\'') {
      // A character literal, or a digit separator inside a number.
      if (i > 0 && std::isdigit(static_cast<unsigned char>(code[i - 1]))) {
        // In 1'000 the quote is passed over alone; read as the start of a character literal, it
        // would swallow code up to the next single quote.
        ++i;
        continue;
      }
      // Character literals are skipped whole because one may hold a double quote, which would
      // otherwise open a string. A backslash steps over two characters, so '\'' ends at its last
      // quote.
      std::size_t k = i + 1;
      while (k < code.size() && code[k] != '\'') k += code[k] == '\\' ? 2 : 1;
      i = k + 1;
    } else if (c == '"') {
      std::string text;
      // The R has already been passed as an ordinary character, so it is looked for behind the
      // quote.
      const bool raw = i > 0 && code[i - 1] == 'R';
      i = ReadLiteral(code, i, raw, &text);
      // Adjacent literals join, as the compiler joins them.
      for (;;) {
        std::size_t next = SkipBlanks(code, i);
        if (next < code.size() && code[next] == '"') {
          i = ReadLiteral(code, next, false, &text);
        } else if (next + 1 < code.size() && code[next] == 'R' && code[next + 1] == '"') {
          i = ReadLiteral(code, next + 1, true, &text);
        } else {
          break;
        }
      }
      texts.push_back(std::move(text));
    } else {
      ++i;
    }
  }
  return texts;
}

bool HasEnglishSentence(std::string_view text) {
  static const char* const kStatements[] = {"select ", "insert ", "update ", "delete ", "exec ",    "execute ",
                                            "set ",    "use ",    "commit",  "rollback", "begin ", "create ",
                                            "drop ",   "alter ",  "with ",   "declare ", "pragma "};
  std::size_t start = 0;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  // Leading blanks are dropped and case is ignored. Most keywords include a blank, so "selection"
  // is not taken for "select "; "commit" and "rollback" have none, as they can be a whole
  // statement.
  const std::string lower = Lower(text.substr(start));
  for (const char* keyword : kStatements) {
    if (lower.starts_with(keyword)) return false;
  }
  int run = 0;
  int lower_words = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsWordChar(text[i])) {
      // Words of a sentence are parted by a blank, maybe after a comma.
      const bool parting = text[i] == ' ' || (text[i] == ',' && i + 1 < text.size() && text[i + 1] == ' ');
      if (!parting) {
        // Other characters, such as a full stop or a digit, break the run: "Done. Open file" holds
        // runs of one and two words, so it does not count.
        run = 0;
        lower_words = 0;
      }
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsWordChar(text[end])) ++end;
    const std::string_view word = text.substr(i, end - i);
    // A word glued to something else (a name, a placeholder, a hanzi) is
    // not one of a sentence's words.
    const bool glued = end < text.size() && !(text[end] == ' ' || text[end] == ',' || text[end] == '.' ||
                                              text[end] == ';' || text[end] == ':' || text[end] == '?');
    if (glued) {
      run = 0;
      lower_words = 0;
    } else if (word.size() > 1) {  // "a" and "I" neither part nor count
      ++run;
      if (std::all_of(word.begin(), word.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }))
        ++lower_words;
      // "Cannot open file" reaches a run of 3 with 2 lower-case words and counts; "Save As Dialog"
      // also reaches 3 but has no lower-case word.
      if (run >= 3 && lower_words >= 2) return true;
    }
    i = end;
  }
  return false;
}

std::vector<EnglishText> EnglishSentencesIn(const std::filesystem::path& root,
                                            const std::vector<std::string>& folders,
                                            const std::set<std::string>& allowed) {
  namespace fs = std::filesystem;
  std::vector<EnglishText> found;
  for (const std::string& folder : folders) {
    const fs::path base = root / folder;
    std::vector<fs::path> files;
    // An entry of `folders` may also name a single file, which is taken whatever its extension.
    if (fs::is_regular_file(base)) {
      files.push_back(base);
    } else {
      for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && (it->path().filename() == "tests" || it->path().filename() == "bench")) {
          // Keeps the iterator from entering this folder. The names are tested on folders below
          // `base`, not on `base` itself.
          it.disable_recursion_pending();
          continue;
        }
        const std::string extension = it->path().extension().string();
        if (it->is_regular_file() && (extension == ".cpp" || extension == ".h")) files.push_back(it->path());
      }
    }
    // Directory iteration has no fixed order; sorting makes the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream content;
      content << in.rdbuf();
      for (const std::string& text : StringLiterals(content.str())) {
        // An allowed text must equal the whole joined literal, with its escapes as the source
        // writes them.
        if (allowed.contains(text) || !HasEnglishSentence(text)) continue;
        found.push_back({fs::relative(file, root).string(), text});
      }
    }
  }
  return found;
}

}  // namespace korvan::testing
