/*
 * Turns names and ids into quoted SQL text and puts them into statement templates. FillTemplate
 * walks the pattern and asks Placeholder for each value, which picks identifier or literal quoting
 * by the key.
 */
#include "sqltool/core/session/sql_quoting.h"

#include <stdexcept>

namespace lunvar {
namespace {

// Doubles only the closing character, since that alone could end the quoted text early: a]b
// becomes [a]]b].
std::string Quote(std::string_view text, char open, char close) {
  std::string quoted(1, open);
  for (char c : text) {
    quoted += c;
    if (c == close) quoted += close;
  }
  quoted += close;
  return quoted;
}

std::string Placeholder(std::string_view key, const TemplateValues& v) {
  if (key == "db") return QuoteIdentifier(v.db);
  if (key == "owner") return QuoteIdentifier(v.owner);
  if (key == "name") return QuoteIdentifier(v.name);
  if (key == "id") return std::to_string(v.id);
  if (key == "db_literal") return QuoteStringLiteral(v.db);
  if (key == "owner_literal") return QuoteStringLiteral(v.owner);
  if (key == "name_literal") return QuoteStringLiteral(v.name);
  throw std::invalid_argument("unknown placeholder {" + std::string(key) + "}");
}

}  // namespace

std::string QuoteIdentifier(std::string_view name) { return Quote(name, '[', ']'); }

std::string QuoteStringLiteral(std::string_view text) { return Quote(text, '\'', '\''); }

std::string FillTemplate(std::string_view pattern, const TemplateValues& values) {
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    std::size_t open = pattern.find('{', i);
    // An opening brace without a closing one is no placeholder; the rest is copied unchanged.
    if (open == std::string_view::npos) break;
    std::size_t close = pattern.find('}', open);
    if (close == std::string_view::npos) break;
    out.append(pattern.substr(i, open - i));
    out += Placeholder(pattern.substr(open + 1, close - open - 1), values);
    // Continues behind the placeholder in the pattern, so a database named {id} stays [{id}].
    i = close + 1;
  }
  out.append(pattern.substr(i));
  return out;
}

}  // namespace lunvar
