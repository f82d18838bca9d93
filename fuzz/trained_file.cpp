// trained.dat parsed from memory, with every section the engines look up.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "recognition/idcard/classifier/idcard_trained_sections.h"
#include "recognition/shared/trained_file.h"
#include "recognition/travel/model/travel_trained_sections.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const auto file = mirrit::shared::TrainedFile::Parse(std::vector<uint8_t>(data, data + size));
  if (!file) return 0;
  using namespace mirrit::idcard;
  using namespace mirrit::travel;
  for (const char* tag : {kProjectionSectionTag, kExtraHanziSectionTag, kExtraDigitSectionTag, kLatinProjectionTag,
                          kExtraLatinTag, kClassPriorsTag, kSpecialHanziTag, kSymbolPrototypesTag, kLegIndexKeyTag,
                          kHanziStartTag, kClusterMembersTag, kModelScaleTag}) {
    // A tag the file lacks is passed over, so a file with a single section still has it read.
    if (const auto section = file->Section(tag)) {
      volatile uint8_t sink = 0;
      // Touches each byte, so a section reaching past valid memory can show up under a memory
      // checker; the volatile XOR keeps the reads, and bytes 0x12 and 0x34 leave 0x26.
      for (uint8_t byte : *section) sink = sink ^ byte;
    }
  }
  return 0;
}
