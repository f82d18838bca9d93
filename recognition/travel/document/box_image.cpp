/*
 * Cuts a box out of an engine image and saves it as a picture file. SaveBoxImage checks the box,
 * CutBox copies it into a white buffer, and a 24-bit cut then passes through ScaleColourImage to
 * reach the fixed size, while an 8-bit cut is saved as it is. Once a path is given, each failure
 * on the way ends in LeaveEmptyFile.
 */
#include "recognition/travel/document/box_image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"

namespace mirrit::travel {
namespace {

// Hands the buffers from AllocateImage back through FreeBuffer on every way out, early returns
// included.
struct BufferRelease {
  void operator()(uint8_t* p) const { FreeBuffer(p); }
};
using Buffer = std::unique_ptr<uint8_t, BufferRelease>;

void LeaveEmptyFile(const char* path) {
  // Mode "w" also empties a file that already exists, so no older picture stays at the path.
  if (std::FILE* f = std::fopen(path, "w")) std::fclose(f);
}

// The cut of the box, rows padded and white where the box leaves the image.
Buffer CutBox(const uint8_t* pixels, int width, int height, int left, int top, int right, int bottom, int depth) {
  const int bytes = depth / 8;
  const int cut_width = right - left + 1;
  const int cut_height = bottom - top + 1;
  const std::size_t size = ImageBytes(cut_width, cut_height, depth);
  if (size == 0) return nullptr;
  Buffer cut(AllocateImage(size, 255));
  if (!cut) return nullptr;
  const std::size_t stride = ImageStride(width, depth);
  const std::size_t cut_stride = ImageStride(cut_width, depth);
  // With width 100, left 90 and right 100 the cut is 11 columns wide but only 10 are copied; the
  // last keeps the 255 fill. The row loop stops at height in the same way.
  const int columns = std::min(right, width - 1) - left + 1;
  for (int row = top; row <= bottom && row < height; ++row) {
    std::memcpy(cut.get() + cut_stride * static_cast<std::size_t>(row - top),
                pixels + stride * static_cast<std::size_t>(row) + static_cast<std::size_t>(left) * bytes,
                static_cast<std::size_t>(columns) * bytes);
  }
  return cut;
}

}  // namespace

int RoundToNearest(double value) { return static_cast<int>(std::lround(value)); }

void ScaleColourImage(const uint8_t* source, int source_width, int source_height, uint8_t* destination,
                      int destination_width, int destination_height) {
  // This also keeps the divisors below from being zero.
  if (source_width <= 10 || source_height <= 10 || destination_width <= 10 || destination_height <= 10) return;
  const std::size_t source_stride = ImageStride(source_width, 24);
  const std::size_t stride = ImageStride(destination_width, 24);
  std::memset(destination, 255, stride * static_cast<std::size_t>(destination_height));
  // The first and last rows map onto each other: 199 rows to 100 gives a step of 2, and row 99
  // reads row 198, so no index passes the source's end.
  const double row_step = static_cast<double>(source_height - 1) / (destination_height - 1);
  const double column_step = static_cast<double>(source_width - 1) / (destination_width - 1);
  for (int i = 0; i < destination_height; ++i) {
    const uint8_t* from = source + source_stride * static_cast<std::size_t>(RoundToNearest(row_step * i));
    uint8_t* to = destination + stride * static_cast<std::size_t>(i);
    for (int j = 0; j < destination_width; ++j) {
      std::memcpy(to + 3 * static_cast<std::size_t>(j),
                  from + 3 * static_cast<std::size_t>(RoundToNearest(column_step * j)), 3);
    }
  }
}

void SaveBoxImage(const uint8_t* pixels, int width, int height, int left, int top, int right, int bottom,
                  const char* path, int depth) {
  if (path == nullptr || path[0] == '\0') return;
  // CutBox relies on these bounds: left < right <= width leaves at least one column to copy, and
  // no offset is negative.
  const bool valid = pixels != nullptr && left >= 0 && top >= 0 && right <= width && bottom <= height && left < right &&
                     top < bottom && (depth == 8 || depth == 24);
  if (!valid) return LeaveEmptyFile(path);
  const Buffer cut = CutBox(pixels, width, height, left, top, right, bottom, depth);
  if (!cut) return LeaveEmptyFile(path);
  int saved;
  if (depth == 8) {
    saved = SaveImageFile(path, cut.get(), right - left + 1, bottom - top + 1, 8);
  } else {
    // The white fill matters for a small cut: ScaleColourImage returns without writing, and this
    // buffer is saved as it stands.
    const Buffer scaled(AllocateImage(ImageBytes(kColourBoxWidth, kColourBoxHeight, 24), 255));
    if (!scaled) return LeaveEmptyFile(path);
    ScaleColourImage(cut.get(), right - left + 1, bottom - top + 1, scaled.get(), kColourBoxWidth, kColourBoxHeight);
    saved = SaveImageFile(path, scaled.get(), kColourBoxWidth, kColourBoxHeight, 24);
  }
  if (saved != 0) LeaveEmptyFile(path);
}

}  // namespace mirrit::travel
