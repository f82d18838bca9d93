/*
 * Turns one card section of info.inf into the values a reader frame is built from.
 * FindFunctionBlock cuts the section out of the text and leaves a word cursor just behind the
 * CMDTOMSR word of the wanted block. The Read methods go on from that cursor and consume words as
 * they search, so a call made out of file order skips words that a later call would need.
 */
#include "icreader/templates/function_template.h"

namespace ostrel {

namespace {

// The text between the section word "[card]" and the section's "END" word
// (or the end of the file when END is missing).
std::optional<std::string_view> SectionOf(std::string_view info, std::string_view card) {
  WordReader words(info);
  while (std::optional<std::string_view> word = words.Next()) {
    // The size test comes first, so front() and back() run on a word of at least two characters.
    if (word->size() != card.size() + 2 || word->front() != '[' || word->back() != ']' ||
        word->substr(1, card.size()) != card) {
      continue;
    }
    const std::size_t start = words.position();
    std::size_t end = info.size();
    while (std::optional<std::string_view> inner = words.Next()) {
      if (*inner == "END") {
        // The cursor stands just behind "END", so taking off the word's length leaves END out of
        // the section.
        end = words.position() - inner->size();
        break;
      }
    }
    return info.substr(start, end - start);
  }
  return std::nullopt;
}

// Reads words up to the next one matching `key`; false at the end.
bool ValueOfNext(WordReader* words, std::string_view key, std::string_view* value) {
  while (std::optional<std::string_view> word = words->Next()) {
    if (KeyMatches(*word, key, value)) return true;
  }
  return false;
}

ParameterName NameOf(std::string_view name) {
  if (name == "COMMAND") return ParameterName::kCommand;
  if (name == "ADDRESS") return ParameterName::kAddress;
  if (name == "SENDBUFF") return ParameterName::kSendBuffer;
  if (name == "SENDBUFF_LEN") return ParameterName::kSendLength;
  if (name == "RECBUFF_LEN") return ParameterName::kReplyLength;
  return ParameterName::kOther;
}

}  // namespace

std::optional<FunctionTemplate> FunctionTemplate::FindFunctionBlock(std::string_view info, std::string_view card,
                                                                    int32_t function_id) {
  std::optional<std::string_view> section = SectionOf(info, card);
  if (!section) return std::nullopt;
  FunctionTemplate block(*section);
  std::string_view value;
  for (;;) {
    if (!ValueOfNext(&block.words_, "ID", &value)) return std::nullopt;
    // Both sides are cut to a byte: "ID=258" matches function 2, and "ID=-1" matches 255.
    if ((ParseDecimal(value) & 0xFF) == (function_id & 0xFF)) break;
  }
  uint16_t sub = 0;
  uint16_t command = 0;
  if (!ValueOfNext(&block.words_, "FUNC_INDEX", &value) || !ParseHexValue(value, &sub)) return std::nullopt;
  if (!ValueOfNext(&block.words_, "CMDTOMSR", &value) || !ParseHexValue(value, &command)) return std::nullopt;
  // The low byte is kept: 0x0151 would give 0x51.
  block.sub_ = static_cast<uint8_t>(sub);
  block.command_ = static_cast<uint8_t>(command);
  return block;
}

bool FunctionTemplate::ReadSendCount(int32_t* count) {
  while (std::optional<std::string_view> word = words_.Next()) {
    const std::size_t open = word->find('(');
    if (open == std::string_view::npos || word->substr(0, open) != "SEND") continue;
    *count = ParseDecimal(word->substr(open + 1));
    return true;
  }
  return false;
}

bool FunctionTemplate::ReadParameter(TemplateParameter* parameter) {
  std::optional<std::string_view> word = words_.Next();
  if (!word || word->size() < 3 || word->front() != '$') return false;
  // Drops '$' and the two characters after it. "$01ADDRESS:BYTE:=2" leaves "ADDRESS:BYTE:=2", then
  // the name is split off, "BYTE:" is removed and the '=' is dropped, which leaves the width 2.
  std::string_view rest = word->substr(3);
  const std::size_t name_end = rest.find(':');
  if (name_end == std::string_view::npos) return false;
  parameter->name = NameOf(rest.substr(0, name_end));
  rest.remove_prefix(name_end + 1);
  const std::size_t type_end = rest.find_first_of(":=");
  int32_t width = 0;
  if (type_end != std::string_view::npos) {
    rest.remove_prefix(type_end + 1);
    if (!rest.empty() && rest.front() == '=') rest.remove_prefix(1);
    width = ParseDecimal(rest);
  }
  // The name has already been stored here, so after a false answer *parameter may be half filled.
  if (width < 0 || width > kMaxParameterWidth) return false;
  parameter->width = width;
  return true;
}

int32_t FunctionTemplate::ReadTimeout() {
  std::string_view value;
  return ValueOfNext(&words_, "TIMEOUT", &value) ? ParseDecimal(value) : 0;
}

}  // namespace ostrel
