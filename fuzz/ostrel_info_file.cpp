// info.inf of the card reader: the card-type and card-name lists, then one
// function block of a card section read the way a template call reads it.
// The input holds the card name, the function ID and then the file.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "icreader/templates/card_tables.h"
#include "icreader/templates/function_template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string card = input.ConsumeRandomLengthString(16);
  const int32_t function_id = input.ConsumeIntegral<uint8_t>();
  const std::string info = input.ConsumeRemainingBytesAsString();

  ostrel::LoadCardTables(info);
  std::optional<ostrel::FunctionTemplate> block = ostrel::FunctionTemplate::FindFunctionBlock(info, card, function_id);
  if (!block) return 0;
  int32_t count = 0;
  if (block->ReadSendCount(&count)) {
    ostrel::TemplateParameter parameter;
    for (int32_t i = 0; i < count && block->ReadParameter(&parameter); ++i) {
    }
  }
  block->ReadTimeout();
  return 0;
}
