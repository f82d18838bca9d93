// Small grey pictures through the entry points of both recognition engines:
// the ID-card engine (both card kinds, from an image file) and the
// travel-document engine (every document kind, from memory). The engines are
// started once from a data folder of zero-filled files of the sizes their
// loaders take: what is exercised is the handling of the picture, not what
// the classifiers answer. The input holds the size and kinds, then pixels.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/classifier/idcard_trained_sections.h"
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_slots.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/shared/trained_file.h"
#include "recognition/travel/document/travel_doc_engine.h"
#include "recognition/travel/document/travel_doc_slots.h"
#include "recognition/travel/model/data_file_loaders.h"
#include "recognition/travel/model/travel_trained_sections.h"

using mirrit::shared::kTrainedFileName;
using mirrit::shared::TrainedFileWriter;

namespace {

// A size of 0 still creates the file, only empty.
void WriteZeros(const char* name, std::size_t size) {
  const std::vector<uint8_t> zeros(size, 0);
  korvan::fuzzing::WriteScratchFile(name, zeros.data(), zeros.size());
}

// Puts the files for both engines into the one scratch folder. Sizes come from the engines' own
// constants, so a resized table is followed after a rebuild, but a file or section newly required
// by a loader has to be added here by hand.
void WriteZeroModel() {
  using namespace mirrit;
  WriteZeros(idcard::kIdcDictionaryFileName, idcard::kIdcDictionarySize);
  WriteZeros(idcard::kPairListsFileName, 0);
  WriteZeros(idcard::kPairIndexFileName, 0);
  // One file holds two tables, so its size is their sum; as all bytes are zero, the order of the
  // tables does not matter here.
  WriteZeros(travel::kHitkingFileName, travel::kHitkingCentresSize + travel::kHitkingPrototypesSize);
  WriteZeros(travel::kDragonFileName,
             travel::kDragonLatinSize + travel::kDragonLatinSubSize + travel::kDragonHanziSubSize);
  WriteZeros(travel::kCatftrFileName, 0);
  WriteZeros(travel::kCatlegFileName, 0);
  WriteZeros(travel::kLegIndexFileName, 2 * travel::kLegIndexRecordSize);
  TrainedFileWriter trained;
  const struct {
    const char* tag;
    std::size_t size;
  } sections[] = {
      {idcard::kProjectionSectionTag, idcard::kProjectionWeightsSize},
      {idcard::kExtraHanziSectionTag, idcard::kExtraHanziPrototypesSize},
      {idcard::kExtraDigitSectionTag, idcard::kExtraDigitPrototypesSize},
      {idcard::kSerifHanziSectionTag, idcard::kSerifHanziPrototypesSize},
      {travel::kLatinProjectionTag, travel::kLatinProjectionSize},
      {travel::kExtraLatinTag, travel::kExtraLatinSize},
      {travel::kHanziStartTag, travel::kHanziStartSize},
      {travel::kClassPriorsTag, travel::kClassPriorsSize},
      {travel::kClusterMembersTag, travel::kClusterMembersSize},
      {travel::kSpecialHanziTag, travel::kSpecialHanziSize},
      {travel::kSymbolPrototypesTag, travel::kSymbolPrototypesSize},
      {travel::kLegIndexKeyTag, travel::kLegIndexKeySize},
  };
  for (const auto& section : sections) {
    const std::vector<uint8_t> zeros(section.size, 0);
    trained.Add(section.tag, zeros);
  }
  // The scale is the one section that may not be zero: k = 1.
  const uint32_t unit_scale = travel::kModelScaleUnit;
  // The scale is stored low byte first whatever the host's byte order: a value of 0x00010000, for
  // instance, would become 00 00 01 00.
  const std::vector<uint8_t> scale = {uint8_t(unit_scale), uint8_t(unit_scale >> 8), uint8_t(unit_scale >> 16),
                                      uint8_t(unit_scale >> 24)};
  trained.Add(travel::kModelScaleTag, scale);
  // Taken after the last Add, so that the scale is included along with the zero sections.
  const std::vector<uint8_t> bytes = trained.Bytes();
  korvan::fuzzing::WriteScratchFile(kTrainedFileName, bytes.data(), bytes.size());
}

}  // namespace

// libFuzzer calls this once, before the first input. The model has to be on disk before either
// engine starts, since both load from the same folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  WriteZeroModel();
  // The pointer stays valid because ScratchFolder returns a reference to a string that lives until
  // the process exits.
  const char* folder = korvan::fuzzing::ScratchFolder().c_str();
  const int idcard = mirrit::idcard::InitIdCardEngine(folder);
  const int travel = mirrit::travel::InitTravelDocEngine(folder);
  // Both engines are tried before the check, so the message can give both results. Going on
  // without a loaded model would leave recognition untested.
  if (idcard != 0 || travel != 0) {
    std::fprintf(stderr, "the engines refused the zero-filled model in %s (ID card %d, travel %d)\n", folder, idcard,
                 travel);
    // An abort skips the destructors of static objects, so the folder named in the message stays
    // on disk for inspection.
    std::abort();
  }
  return 0;
}

// FuzzedDataProvider takes these numbers from the end of the input and the remaining bytes from
// its front. Changing the order or the ranges of the calls gives saved inputs another meaning. On
// empty input each range yields its lower bound: a 1 by 1 picture, card kind 1 and document kind
// 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  // Each of the four ranges spans fewer than 256 values and uses one byte, so a 100-byte input
  // leaves 96 bytes of ink.
  const int32_t width = input.ConsumeIntegralInRange<int32_t>(1, 160);
  const int32_t height = input.ConsumeIntegralInRange<int32_t>(1, 120);
  const int card_kind = input.ConsumeIntegralInRange<int>(1, 2);
  const int document_kind = input.ConsumeIntegralInRange<int>(0, 11);
  const std::vector<uint8_t> ink = input.ConsumeRemainingBytes<uint8_t>();

  // The size is asked of the image library rather than worked out as width times height, so the
  // buffer follows the library's own row layout.
  const std::size_t bytes = mirrit::ImageBytes(width, height, 8);
  std::vector<uint8_t> pixels(bytes, 255);
  // Ink repeats until the buffer is full: 3 bytes over 8 places are used as 0 1 2 0 1 2 0 1, and
  // surplus ink is dropped. The empty check prevents a remainder by zero and leaves the picture at
  // 255 throughout.
  for (std::size_t i = 0; i < bytes && !ink.empty(); ++i) pixels[i] = ink[i % ink.size()];

  const std::string path = korvan::fuzzing::ScratchFolder() + "/card.bmp";
  // The name is the same for each input, so after a failed save the file could still hold an
  // earlier picture; the ID-card engine is then skipped.
  if (mirrit::SaveImageFile(path.c_str(), pixels.data(), width, height, 8) == 0) {
    mirrit::idcard::IdCardSlots card{};
    mirrit::idcard::RecogIdCardFile(path.c_str(), card_kind, nullptr, nullptr, &card);
  }
  // This engine reads the pixels from memory, so it runs even when the file could not be saved.
  mirrit::travel::TravelDocSlots document{};
  mirrit::travel::RecogTravelDocImage(pixels.data(), width, height, mirrit::travel::kImageTypeGrey, document_kind,
                                      &document, nullptr, nullptr);
  return 0;
}
