#include "recognition/travel/document/travel_doc_engine.h"

#include <cstring>

namespace mirrit::travel {
namespace {
bool g_ready = false;  // replaced by the engine state once the loaders land
}

int InitTravelDocEngine(const char* data_folder) {
  if (g_ready) return 0;
  if (data_folder == nullptr) return 1;
  const std::size_t length = strnlen(data_folder, 200);
  if (length == 0 || length >= 200) return 1;
  return 1;
}

bool TravelDocEngineReady() { return g_ready; }

int RecogTravelDocFile(const char* image_path, int, TravelDocSlots*, const char*,
                       const char*) {
  if (image_path == nullptr || image_path[0] == '\0') return -10;
  return -10;
}

}  // namespace mirrit::travel
