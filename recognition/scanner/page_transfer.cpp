/*
 * Moves a page from the driver into memory and readies it for saving. A scan first checks the
 * reported size, then allocates a PageBuffer and lets ReadPage fill it; the grey pass adds
 * MirrorRows and GreyImagePath. Both row loops step by the buffer's padded stride, not by the page
 * width.
 */
#include "recognition/scanner/page_transfer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace mirrit {

PageBuffer::PageBuffer(int32_t width, int32_t height, int32_t depth) {
  // Zero bytes stands for a size that cannot be used, the same test PageSizeAcceptable makes.
  const std::size_t bytes = ImageBytes(width, height, depth);
  if (bytes == 0) return;
  pixels_ = AllocateImage(bytes);
  if (pixels_ != nullptr) stride_ = ImageStride(width, depth);
}

bool PageSizeAcceptable(int32_t width, int32_t height, int32_t depth) { return ImageBytes(width, height, depth) != 0; }

int ReadPage(const DriverEntryPoints& io, DriverParameterRecord& record, const PageBuffer& page, int32_t width,
             int32_t height, int32_t lead_in) {
  const std::size_t stride = static_cast<std::size_t>(page.stride());
  {
    std::vector<uint8_t> scratch(stride * static_cast<std::size_t>(lead_in));
    io.GetImageBlock(scratch.data(), lead_in, record.data(), width, height);
  }
  int32_t done = 0;
  while (done < height) {
    const int32_t wanted = std::min(kLinesPerBlock, height - done);
    // Blocks fill the buffer from its last rows upwards. With height 120 the first 50 lines go to
    // row 70, the next 50 to row 20, and the last 20 to row 0.
    uint8_t* destination = page.data() + static_cast<std::size_t>(height - done - wanted) * stride;
    const int32_t got = io.GetImageBlock(destination, wanted, record.data(), width, height);
    if (got != wanted) return -1;  // failure, or a block that would not line up
    done += got;
  }
  return 0;
}

void MirrorRows(uint8_t* pixels, int32_t width, int32_t height, int32_t stride) {
  // Source and target bytes overlap within a row, so each row is copied before it is rewritten.
  // With width 5 and stride 8, byte 0 goes to 7 and byte 4 to 3.
  std::vector<uint8_t> copy(static_cast<std::size_t>(stride));
  for (int32_t r = 0; r < height; ++r) {
    uint8_t* row = pixels + static_cast<std::size_t>(r) * stride;
    std::memcpy(copy.data(), row, copy.size());
    for (int32_t j = 0; j < width; ++j) row[stride - 1 - j] = copy[j];
  }
}

std::string GreyImagePath(const char* image_path) {
  const std::size_t length = image_path == nullptr ? 0 : std::strlen(image_path);
  if (length < 4) return {};
  std::string path(image_path, length - 4);
  path += "_Gray.jpg";
  // The suffix adds five characters net, so a 250-character path just fits and 251 is refused.
  if (path.size() > 255) return {};
  return path;
}

}  // namespace mirrit
