#include "recognition/image/image_file_io.h"

#include <immintrin.h>
#include <strings.h>

#include <cstring>

#include "recognition/image/image_formats.h"

namespace mirrit {

ImageFileFormat FormatOfPath(const char* path) {
  if (path == nullptr) return ImageFileFormat::kNone;
  const char* dot = std::strrchr(path, '.');
  // A path that is only an extension (".bmp") has no name to speak of.
  if (dot == nullptr || dot == path) return ImageFileFormat::kNone;
  if (strcasecmp(dot, ".bmp") == 0) return ImageFileFormat::kBmp;
  if (strcasecmp(dot, ".tif") == 0 || strcasecmp(dot, ".tiff") == 0) return ImageFileFormat::kTiff;
  if (strcasecmp(dot, ".jpg") == 0 || strcasecmp(dot, ".jpeg") == 0) return ImageFileFormat::kJpeg;
  return ImageFileFormat::kUnknown;
}

int LoadImageFile(const char* path, uint8_t** pixels, int32_t* width, int32_t* height, int32_t* depth) {
  if (pixels == nullptr || width == nullptr || height == nullptr || depth == nullptr) return -10;
  *pixels = nullptr;
  switch (FormatOfPath(path)) {
    case ImageFileFormat::kNone: return -10;
    case ImageFileFormat::kUnknown: return -200;
    case ImageFileFormat::kBmp: return detail::LoadBmp(path, pixels, width, height, depth);
    case ImageFileFormat::kTiff: return detail::LoadTiff(path, pixels, width, height, depth);
    case ImageFileFormat::kJpeg: return detail::LoadJpeg(path, pixels, width, height, depth);
  }
  return -200;
}

int SaveImageFile(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t depth) {
  const ImageFileFormat format = FormatOfPath(path);
  if (format == ImageFileFormat::kNone) return -10;
  if (format == ImageFileFormat::kUnknown) return -200;
  if (pixels == nullptr || ImageBytes(width, height, depth == 1 || depth == 24 ? depth : 8) == 0) {
    // Nothing sensible to write; answer as for a file that cannot be made.
    return format == ImageFileFormat::kBmp ? 1 : -10;
  }
  switch (format) {
    case ImageFileFormat::kBmp: return detail::SaveBmp(path, pixels, width, height, depth);
    case ImageFileFormat::kTiff: return detail::SaveTiff(path, pixels, width, height, depth);
    case ImageFileFormat::kJpeg: return detail::SaveJpeg(path, pixels, width, height, depth);
    default: return -200;
  }
}

namespace detail {

namespace {

// Five pixels (15 bytes) at a time through a 16-byte load and store: the
// 16th byte is written back unchanged and read again as the next five's
// first. Returns the first pixel left.
__attribute__((target("ssse3"))) int32_t SwapRedBlueWide(uint8_t* row, int32_t width) {
  const __m128i swap = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  int32_t x = 0;
  for (; 3 * static_cast<int64_t>(x) + 16 <= 3 * static_cast<int64_t>(width); x += 5) {
    auto* at = reinterpret_cast<__m128i*>(row + 3 * static_cast<std::size_t>(x));
    _mm_storeu_si128(at, _mm_shuffle_epi8(_mm_loadu_si128(at), swap));
  }
  return x;
}

}  // namespace

void SwapRedBlue(uint8_t* row, int32_t width) {
  for (int32_t x = __builtin_cpu_supports("ssse3") ? SwapRedBlueWide(row, width) : 0; x < width; ++x) {
    uint8_t* pixel = row + 3 * x;
    const uint8_t first = pixel[0];
    pixel[0] = pixel[2];
    pixel[2] = first;
  }
}

}  // namespace detail
}  // namespace mirrit
