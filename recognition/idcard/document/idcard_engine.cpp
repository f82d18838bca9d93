#include "recognition/idcard/document/idcard_engine.h"

#include <cstring>
#include <string>

#include "recognition/idcard/classifier/data_files.h"
#include "recognition/idcard/postprocess/place_list.h"
#include "recognition/idcard/document/idcard_engine_state.h"

namespace mirrit::idcard {

int InitIdCardEngine(const char* data_folder) {
  IdCardEngineState& engine = IdCardEngine();
  if (engine.initialised) return 0;
  const std::size_t length = data_folder == nullptr ? 0 : strnlen(data_folder, sizeof engine.data_folder);
  // A folder that does not fit the folder buffer cannot name the dictionary.
  if (length == 0 || length >= sizeof engine.data_folder) return kDictionaryNotLoaded;
  std::string folder(data_folder, length);
  if (folder.back() == '/' || folder.back() == '\\') folder.pop_back();
  std::memset(engine.data_folder, 0, sizeof engine.data_folder);
  std::memcpy(engine.data_folder, folder.data(), folder.size());
  if (LoadIdcDictionary(engine.data_folder) != 0) return kDictionaryNotLoaded;
  if (LoadPairDictionary(engine.data_folder) != 0) return kPairDictionaryNotLoaded;
  // The place list only sharpens the reading of addresses and authorities:
  // a data folder without one (or with a damaged one) reads them as before.
  LoadPlaceList(engine.data_folder);
  engine.initialised = true;
  return 0;
}

bool IdCardEngineReady() { return IdCardEngine().initialised; }

const char* IdCardDataFolder() {
  const IdCardEngineState& engine = IdCardEngine();
  return engine.initialised ? engine.data_folder : "";
}

void TrimNationSuffix(IdCardSlots* slots) {
  char* nation = slots->Slot(kSlotNation);
  const std::size_t length = strnlen(nation, IdCardSlots::SlotSize(kSlotNation));
  static const char kZu[] = "\xD7\xE5";  // "族" in GBK
  if (length >= 3 && std::memcmp(nation + length - 2, kZu, 2) == 0) {
    nation[length - 2] = '\0';
    nation[length - 1] = '\0';
  }
}

}  // namespace mirrit::idcard
