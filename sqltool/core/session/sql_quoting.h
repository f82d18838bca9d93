// Putting names that come from a server back into SQL texts.
//
// Database, owner and object names are read from the server and may hold
// any character, "]" and ";" included, so each is quoted before it goes into
// a statement: identifiers in brackets with "]" doubled, string arguments in
// single quotes with "'" doubled.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace lunvar {

// "[name]" with every "]" doubled.
std::string QuoteIdentifier(std::string_view name);
// "'text'" with every "'" doubled.
std::string QuoteStringLiteral(std::string_view text);

// The values a statement template is filled with (see server_dialect.h).
struct TemplateValues {
  std::string_view db;
  std::string_view owner;
  std::string_view name;
  long long id = 0;
};

// Fills `pattern` in one pass: each placeholder is replaced by its quoted
// value, so a value is never read again as a placeholder. Throws
// std::invalid_argument for an unknown placeholder.
std::string FillTemplate(std::string_view pattern, const TemplateValues& values);

}  // namespace lunvar
