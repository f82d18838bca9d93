// Preparing a card image for the page flow of its kind: load, reduce colour
// to one channel, turn portrait images into landscape.
#include "recognition/idcard/document/idcard_engine.h"
#include "recognition/idcard/document/idcard_engine_state.h"
#include "recognition/idcard/document/kinds/card_page_kind_ops.h"
#include "recognition/image/image_file_io.h"
#include "recognition/image/image_ops.h"

namespace mirrit::idcard {
namespace {

// Owns the pixels of an engine image.
struct Pixels {
  uint8_t* data = nullptr;
  ~Pixels() { FreeBuffer(data); }
  // Frees the buffer held so far before taking `p`, so `p` must not be the pointer already held.
  void Reset(uint8_t* p = nullptr) {
    FreeBuffer(data);
    data = p;
  }
};

constexpr const CardPageKindOps* kKinds[] = {&kKind1Card, &kKind2Card};

int RunCardPageKind(const CardPageKindOps& ops, const char* image_path, const char* save_back_path,
                    const char* box_image_path, IdCardSlots* slots) {
  // For a kind without this flag, a load or depth failure returns with the slots as the caller
  // passed them.
  if (ops.clears_slots_on_entry) slots->Clear();
  Pixels loaded;
  int32_t width = 0, height = 0, depth = 0;
  if (LoadImageFile(image_path, &loaded.data, &width, &height, &depth) != 0) return ops.not_loaded;
  // The pixels are reduced within the same buffer, so depth is set to 8 to pass the check below;
  // any other depth but 8 is refused.
  if (depth == 24) {
    KeepFirstChannel(loaded.data, width, height);
    depth = 8;
  }
  if (depth != 8) return ops.depth_unsupported;
  Pixels landscape;
  int32_t landscape_width = 0, landscape_height = 0;
  int turned = 0;
  // A square image counts as landscape. One whose byte size comes out as 0 goes to MakeLandscape,
  // whose result then decides.
  if (width >= height && ImageBytes(width, height, 8) != 0) {
    // Already landscape: the loaded pixels are read as they are, not copied.
    landscape.Reset(loaded.data);
    // Ownership has moved to `landscape`; left set, both destructors would free the same buffer.
    loaded.data = nullptr;
    landscape_width = width;
    landscape_height = height;
  } else {
    turned = MakeLandscape(loaded.data, width, height, &landscape.data, &landscape_width, &landscape_height);
    // The turned image has its own buffer, so the loaded one is released before the card is read.
    loaded.Reset();
  }
  if (turned != 0) return ops.not_turned;
  slots->Clear();
  StartCardContext();
  const int result = ops.read(landscape.data, landscape_width, landscape_height, slots, save_back_path, box_image_path);
  if (result == 0) TrimNationSuffix(slots);
  return result;
}

}  // namespace

const CardPageKindOps* FindCardPageKind(int kind) {
  for (const CardPageKindOps* ops : kKinds) {
    if (ops->kind == kind) return ops;
  }
  return nullptr;
}

int RecogIdCardFile(const char* image_path, int kind, const char* save_back_path, const char* box_image_path,
                    IdCardSlots* slots) {
  const CardPageKindOps* ops = FindCardPageKind(kind);
  // Checked before the image is opened, because RunCardPageKind dereferences both; an unknown kind
  // and null slots give the same code.
  if (slots == nullptr || ops == nullptr) return kKind2OutOfMemory;
  return RunCardPageKind(*ops, image_path, save_back_path, box_image_path, slots);
}

}  // namespace mirrit::idcard
