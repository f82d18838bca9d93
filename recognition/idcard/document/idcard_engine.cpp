#include "recognition/idcard/document/idcard_engine.h"

#include <cstring>
#include <string>

#include "recognition/idcard/classifier/data_files.h"

namespace mirrit::idcard {
namespace {

// The engine's one-time state.
struct EngineState {
  bool initialised = false;
  char data_folder[256] = {};
};
EngineState g_engine;

}  // namespace

int InitIdCardEngine(const char* data_folder) {
  if (g_engine.initialised) return 0;
  const std::size_t length = data_folder == nullptr ? 0 : strnlen(data_folder, sizeof g_engine.data_folder);
  // A folder that does not fit the folder buffer cannot name the dictionary.
  if (length == 0 || length >= sizeof g_engine.data_folder) return kDictionaryNotLoaded;
  std::string folder(data_folder, length);
  if (folder.back() == '/' || folder.back() == '\\') folder.pop_back();
  std::memset(g_engine.data_folder, 0, sizeof g_engine.data_folder);
  std::memcpy(g_engine.data_folder, folder.data(), folder.size());
  if (LoadIdcDictionary(g_engine.data_folder) != 0) return kDictionaryNotLoaded;
  if (LoadPairDictionary(g_engine.data_folder) != 0) return kPairDictionaryNotLoaded;
  g_engine.initialised = true;
  return 0;
}

bool IdCardEngineReady() { return g_engine.initialised; }

const char* IdCardDataFolder() { return g_engine.initialised ? g_engine.data_folder : ""; }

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
