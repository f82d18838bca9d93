// The travel-document recogniser's data files that have a structure: the
// pair tables (catftr.dat, catleg.dat) with their lookup, the trained
// sections of trained.dat, the code index (legindex.dat) and the word
// dictionary (brain.dat) with its lookup. The first input byte picks the
// files; the rest is split between them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "recognition/shared/trained_file.h"
#include "recognition/travel/model/data_file_loaders.h"
#include "recognition/travel/model/ocr_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace korvan::fuzzing;
  using namespace mirrit::travel;
  FuzzedDataProvider input(data, size);
  const char* folder = ScratchFolder().c_str();
  switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: {
      WriteScratchFile(kCatftrFileName, input.ConsumeRandomLengthString(size));
      WriteScratchFile(kCatlegFileName, input.ConsumeRemainingBytesAsString());
      if (LoadCategoryTables(folder) == 0) {
        for (int cls = -1; cls < 9000; cls += 7) {
          PairList(cls, false);
          PairList(cls, true);
        }
      }
      break;
    }
    case 1:
      WriteScratchFile(mirrit::shared::kTrainedFileName, input.ConsumeRemainingBytesAsString());
      LoadTravelTrainedTables(folder);
      break;
    case 2:
      WriteScratchFile(kLegIndexFileName, input.ConsumeRemainingBytesAsString());
      LoadLegIndex(folder);
      break;
    default: {
      const std::string word = input.ConsumeRandomLengthString(40);
      WriteScratchFile(kBrainFileName, input.ConsumeRemainingBytesAsString());
      LoadBrainDictionary(folder);
      LookupDictionaryWord(word.c_str());
      break;
    }
  }
  return 0;
}
