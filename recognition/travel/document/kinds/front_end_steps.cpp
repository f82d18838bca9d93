/*
 * Helpers that carry a page through a front end. DeskewInto and CopyInto fill a WorkImage, which
 * owns its pixels and replaces them only on success; FindRegions then runs a finder on it, and the
 * two savers write out the result.
 */
#include "recognition/travel/document/kinds/front_end_steps.h"

#include <cstring>

#include "recognition/image/image_file_io.h"
#include "recognition/travel/document/box_image.h"
#include "recognition/travel/document/deskew/page_deskew.h"

namespace mirrit::travel {

// Every deskewer failure becomes -12. The input is not const because the deskewer may invert a
// dark page in place.
int DeskewInto(uint8_t* grey, int width, int height, int restrict_turn, WorkImage* work) {
  uint8_t* out = nullptr;
  int out_width = 0, out_height = 0;
  if (DeskewImage(grey, width, height, &out, &out_width, &out_height, restrict_turn) != 0) return kFrontEndNotFound;
  work->pixels.reset(out);
  work->width = out_width;
  work->height = out_height;
  return kFrontEndOk;
}

bool CopyInto(const uint8_t* pixels, int width, int height, int depth, WorkImage* work) {
  const std::size_t bytes = ImageBytes(width, height, depth);
  // A size of 0 fails like a failed allocation, so front ends report it as -15.
  if (bytes == 0) return false;
  // Every byte is copied: the buffer is not filled first.
  work->pixels.reset(CopyImage(pixels, bytes));
  if (!work->pixels) return false;
  work->width = width;
  work->height = height;
  return true;
}

int FindRegions(RegionFinder find, const WorkImage& grey, RegionBoxArray& boxes) {
  // boxes is a reference to the whole array, so sizeof covers all 16 boxes; a pointer parameter
  // would clear only a pointer's width.
  std::memset(boxes, 0, sizeof boxes);
  // No front end accepts -1 as a count, so a null finder ends as a region miss.
  if (find == nullptr) return -1;
  return find(grey.pixels.get(), grey.width, grey.height, boxes);
}

void SavePageImage(const char* path, const uint8_t* pixels, int width, int height, int depth) {
  if (path == nullptr || path[0] == '\0') return;
  SaveImageFile(path, pixels, width, height, depth);
}

void SaveRegionBox(const char* path, const uint8_t* pixels, int width, int height, const int32_t box[4], int depth) {
  // Boxes hold left, right, first row, last row, but are passed on as left, first row, right, last
  // row; hence the index order 0, 2, 1, 3.
  SaveBoxImage(pixels, width, height, box[0], box[2], box[1], box[3], path, depth);
}

}  // namespace mirrit::travel
