/*
 * Cuts a single value out of a reply by position; each lookup starts at the beginning of the text,
 * so the order of lookups does not matter.
 */
#include "membercard/service/reply_scanner.h"

namespace sobrel {

std::string ScanReply(std::string_view reply, const ReplyKey& key) {
  std::string quoted = std::string("\"") + key.name + "\"";
  std::size_t at = reply.find(quoted);
  if (at == std::string_view::npos) return {};
  // In "code":1, the key's opening quote is at 0, the colon at 6 and the value at 7, hence skip 7;
  // a quoted value starts one further, so "name" uses 8. A space after the colon would shift this.
  std::size_t start = at + key.skip;
  if (start > reply.size()) return {};
  std::size_t end = reply.find(key.terminator, start);
  if (end == std::string_view::npos) return {};
  return std::string(reply.substr(start, end - start));
}

}  // namespace sobrel
