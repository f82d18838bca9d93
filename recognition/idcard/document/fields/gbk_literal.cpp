#include "recognition/idcard/document/fields/gbk_literal.h"

#include <string>
#include <unordered_map>

#include "common/text/gbk.h"

namespace mirrit::idcard {

const char* GbkOf(const char* utf8_literal) {
  // The engine is single-threaded; the texts live until the process ends.
  static auto* converted = new std::unordered_map<const char*, std::string>();
  auto it = converted->find(utf8_literal);
  if (it == converted->end()) it = converted->emplace(utf8_literal, korvan::text::Gbk(utf8_literal)).first;
  return it->second.c_str();
}

}  // namespace mirrit::idcard
