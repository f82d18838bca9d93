// One function block of a card section in info.inf: how a function ID turns
// into a reader frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "icreader/templates/word_reader.h"

namespace ostrel {

// Widths above this are refused: no parameter of a caller's command or
// address block is that long.
constexpr int32_t kMaxParameterWidth = 100;

enum class ParameterName { kCommand, kAddress, kSendBuffer, kSendLength, kReplyLength, kOther };

struct TemplateParameter {
  ParameterName name = ParameterName::kOther;
  int32_t width = 0;
};

// Reads one block, in file order: FindFunctionBlock, then ReadSendCount and
// ReadParameter as often as the count says, then ReadTimeout. Every read
// stays inside the card's section. The cursor refers to `info`, which must
// outlive it.
class FunctionTemplate {
 public:
  // Finds the section "[card]" and in it the first "ID=" word whose value
  // equals function_id in its low 8 bits, then the FUNC_INDEX (sub byte) and
  // CMDTOMSR (command byte) words after it. nullopt when the section, the ID
  // or a valid CMDTOMSR after a valid FUNC_INDEX is missing.
  static std::optional<FunctionTemplate> FindFunctionBlock(std::string_view info, std::string_view card,
                                                           int32_t function_id);

  uint8_t command() const { return command_; }
  uint8_t sub() const { return sub_; }

  // The count of the next "SEND(n)" word; false when there is none.
  bool ReadSendCount(int32_t* count);
  // The next parameter word "$nnNAME:TYPE:=WIDTH" (the '=' and a second ':'
  // may be missing); false when the next word is not one or its width is
  // negative or over kMaxParameterWidth.
  bool ReadParameter(TemplateParameter* parameter);
  // The value of the next "TIMEOUT=" word; 0 when the block has none.
  int32_t ReadTimeout();

 private:
  FunctionTemplate(std::string_view section) : words_(section) {}

  WordReader words_;
  uint8_t command_ = 0;
  uint8_t sub_ = 0;
};

}  // namespace ostrel
