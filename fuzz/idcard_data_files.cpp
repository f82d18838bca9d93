// The ID-card engine's data files: the pair dictionary (Dst1.dat, Dst2.dat)
// and the prototype dictionary with its trained sections (idcdic.dat,
// trained.dat). The first input byte picks the loader; the rest is split
// between the files it reads.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "recognition/idcard/classifier/data_files.h"
#include "recognition/shared/trained_file.h"

namespace {

// idcdic.dat has one valid size and no structure: written once, so that the
// loader goes on to trained.dat.
void WriteDictionaryOnce() {
  static const bool written = [] {
    const std::vector<uint8_t> zeros(mirrit::idcard::kIdcDictionarySize, 0);
    korvan::fuzzing::WriteScratchFile(mirrit::idcard::kIdcDictionaryFileName, zeros.data(), zeros.size());
    return true;
  }();
  (void)written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace korvan::fuzzing;
  FuzzedDataProvider input(data, size);
  const std::string& folder = ScratchFolder();
  if (input.ConsumeBool()) {
    const std::string lists = input.ConsumeRandomLengthString(size);
    WriteScratchFile(mirrit::idcard::kPairListsFileName, lists);
    WriteScratchFile(mirrit::idcard::kPairIndexFileName, input.ConsumeRemainingBytesAsString());
    mirrit::idcard::LoadPairDictionary(folder.c_str());
  } else {
    WriteDictionaryOnce();
    WriteScratchFile(mirrit::shared::kTrainedFileName, input.ConsumeRemainingBytesAsString());
    mirrit::idcard::LoadIdcDictionary(folder.c_str());
  }
  return 0;
}
