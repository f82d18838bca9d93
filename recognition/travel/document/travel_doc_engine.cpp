/*
 * Brings the engine's data tables into memory once and turns image files into calls of
 * RecogTravelDocImage. Initialisation copies the folder into the shared state, runs the loaders
 * against it and sets the ready flag last, so a failed attempt can be repeated. The file entry
 * owns the loaded pixels for the length of one call.
 */
#include "recognition/travel/document/travel_doc_engine.h"

#include <cstring>
#include <memory>

#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"
#include "recognition/travel/model/data_file_loaders.h"
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {
namespace {

// Required loaders in the order they run; the first failure ends
// initialisation. The trained tables come before legindex.dat, whose key
// they hold.
int (*const kRequiredLoaders[])(const char*) = {
    LoadClassifierTables,
    LoadCategoryTables,
    LoadTravelTrainedTables,
    LoadLegIndex,
};

struct BufferDeleter {
  void operator()(uint8_t* p) const { FreeBuffer(p); }
};

// Other depths give 0, which is no image type, so RecogTravelDocImage answers -1 for them.
int ImageTypeOfDepth(int depth) {
  if (depth == 24) return kImageTypeColour;
  if (depth == 8) return kImageTypeGrey;
  return 0;
}

}  // namespace

int InitTravelDocEngine(const char* data_folder) {
  TravelEngineState& state = TravelEngine();
  if (state.initialised == 1) return 0;
  if (data_folder == nullptr) return 1;
  // The bound keeps the scan within the room of data_folder; a text of that length or more is
  // refused, which leaves space for the terminator.
  const std::size_t length = strnlen(data_folder, kDataFolderRoom);
  if (length == 0 || length >= static_cast<std::size_t>(kDataFolderRoom)) return 1;

  std::memcpy(state.data_folder, data_folder, length);
  state.data_folder[length] = '\0';
  // DataFilePath puts in its own "/". A folder of just "/" becomes empty here and still gives
  // "/name".
  char& last = state.data_folder[length - 1];
  if (last == '/' || last == '\\') last = '\0';

  for (auto* loader : kRequiredLoaders) {
    if (loader(state.data_folder) != 0) return 1;
  }
  LoadBrainDictionary(state.data_folder);  // optional
  state.initialised = 1;
  return 0;
}

bool TravelDocEngineReady() { return TravelEngine().initialised == 1; }

int RecogTravelDocFile(const char* image_path, int kind, TravelDocSlots* slots, const char* page_image_path,
                       const char* box_image_path) {
  if (image_path == nullptr || image_path[0] == '\0') return -10;
  uint8_t* raw = nullptr;
  int32_t width = 0, height = 0, depth = 0;
  if (LoadImageFile(image_path, &raw, &width, &height, &depth) != 0) return -10;
  const std::unique_ptr<uint8_t, BufferDeleter> pixels(raw);
  return RecogTravelDocImage(pixels.get(), width, height, ImageTypeOfDepth(depth), kind, slots, page_image_path,
                             box_image_path);
}

}  // namespace mirrit::travel
