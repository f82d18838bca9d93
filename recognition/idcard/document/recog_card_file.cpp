// Preparing a card image for the page flows: load, reduce colour to one
// channel, turn portrait images into landscape.
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/page_flows.h"
#include "recognition/image/image_file_io.h"
#include "recognition/image/image_ops.h"

namespace mirrit::idcard {
namespace {

// Owns the pixels of an engine image.
struct Pixels {
  uint8_t* data = nullptr;
  ~Pixels() { FreeBuffer(data); }
  void Reset(uint8_t* p = nullptr) {
    FreeBuffer(data);
    data = p;
  }
};

int RecogCardKind1File(const char* image_path, const char* save_back_path, const char* box_image_path,
                       IdCardSlots* slots) {
  slots->Clear();
  Pixels loaded;
  int32_t width = 0, height = 0, depth = 0;
  if (LoadImageFile(image_path, &loaded.data, &width, &height, &depth) != 0) return kKind1ImageNotLoaded;
  if (depth == 24) {
    KeepFirstChannel(loaded.data, width, height);
    depth = 8;
  }
  Pixels landscape;
  int32_t landscape_width = 0, landscape_height = 0;
  const int turned =
      MakeLandscapeChecked(loaded.data, width, height, depth, &landscape.data, &landscape_width, &landscape_height);
  loaded.Reset();
  if (turned != 0) return kKind1ImageUnusable;
  slots->Clear();
  const int result =
      RunKind1PageFlow(landscape.data, landscape_width, landscape_height, slots, save_back_path, box_image_path);
  if (result == 0) TrimNationSuffix(slots);
  return result;
}

int RecogCardKind2File(const char* image_path, const char* save_back_path, const char* box_image_path,
                       IdCardSlots* slots) {
  Pixels loaded;
  int32_t width = 0, height = 0, depth = 0;
  if (LoadImageFile(image_path, &loaded.data, &width, &height, &depth) != 0) return kKind2ImageNotLoaded;
  if (depth == 24) {
    KeepFirstChannel(loaded.data, width, height);
    depth = 8;
  }
  if (depth != 8) return kKind2DepthUnsupported;
  Pixels landscape;
  int32_t landscape_width = 0, landscape_height = 0;
  const int turned = MakeLandscape(loaded.data, width, height, &landscape.data, &landscape_width, &landscape_height);
  loaded.Reset();
  if (turned != 0) return kKind2OutOfMemory;
  slots->Clear();
  const int result =
      IsKind2BackSide(landscape.data, landscape_width, landscape_height) != 0
          ? ReadKind2Back(landscape.data, landscape_width, landscape_height, slots, save_back_path, box_image_path)
          : ReadKind2Front(landscape.data, landscape_width, landscape_height, slots, save_back_path, box_image_path);
  if (result == 0) TrimNationSuffix(slots);
  return result;
}

}  // namespace

int RecogIdCardFile(const char* image_path, int kind, const char* save_back_path, const char* box_image_path,
                    IdCardSlots* slots) {
  if (slots == nullptr) return kKind2OutOfMemory;
  if (kind == kCardKind1) return RecogCardKind1File(image_path, save_back_path, box_image_path, slots);
  if (kind == kCardKind2) return RecogCardKind2File(image_path, save_back_path, box_image_path, slots);
  return kKind2OutOfMemory;
}

}  // namespace mirrit::idcard
