// TIFF files through libtiff: one-strip-per-row grey and colour images and
// CCITT Group 4 bilevel images, read and written scanline by scanline.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "recognition/image/image_buffer.h"
#include "recognition/image/image_formats.h"

namespace mirrit::detail {
namespace {

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using Tiff = std::unique_ptr<TIFF, TiffCloser>;

struct PixelsDeleter {
  void operator()(uint8_t* pixels) const { FreeBuffer(pixels); }
};
using Pixels = std::unique_ptr<uint8_t, PixelsDeleter>;

// libtiff's messages would go to the host's standard error; the answer codes
// say what went wrong instead.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Opens a file with messages silenced; null on failure.
TIFF* OpenQuietly(const char* path, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
  TIFF* tiff = TIFFOpenExt(path, mode, options);
  TIFFOpenOptionsFree(options);
  return tiff;
}

// Depth of a sample layout this reader takes, or 0.
int32_t DepthOf(uint16_t bits, uint16_t samples, uint16_t photometric) {
  const bool grey = photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK;
  if (samples == 1 && bits == 1 && grey) return 1;
  if (samples == 1 && bits == 8 && grey) return 8;
  if (samples == 3 && bits == 8 && photometric == PHOTOMETRIC_RGB) return 24;
  return 0;
}

// The most pixel bytes one stored byte can stand for under `compression`.
// Codecs not listed are held to one bit per row at least, as fax coding is.
uint64_t MaxExpansion(uint16_t compression, uint64_t row_bytes) {
  switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 64;  // two bytes repeat one byte 128 times
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;  // deflate's own limit
    case COMPRESSION_LZW: return 4096;      // a code stands for at most 4096 bytes
    default: return row_bytes * 8;
  }
}

// True when the strips stored in the file can hold `rows` rows of
// `row_bytes`: a header alone must not make the reader allocate gigabytes.
bool StripsCanHold(TIFF* tiff, const char* path, uint64_t row_bytes, uint32_t rows) {
  std::error_code error;
  const uint64_t file_size = std::filesystem::file_size(path, error);
  if (error) return false;
  uint64_t stored = 0;
  for (uint32_t strip = 0; strip < TIFFNumberOfStrips(tiff); ++strip) {
    const uint64_t offset = TIFFGetStrileOffset(tiff, strip);
    if (offset >= file_size) continue;
    stored += std::min<uint64_t>(TIFFGetStrileByteCount(tiff, strip), file_size - offset);
  }
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  const uint64_t expansion = MaxExpansion(compression, row_bytes);
  const uint64_t promised = row_bytes * rows;
  return (promised + expansion - 1) / expansion <= stored;
}

}  // namespace

int LoadTiff(const char* path, uint8_t** pixels, int32_t* width, int32_t* height, int32_t* depth) {
  Tiff tiff(OpenQuietly(path, "r"));
  if (!tiff) return -10;
  if (!TIFFSetDirectory(tiff.get(), 0)) return -15;
  uint32_t w = 0, h = 0;
  uint16_t bits = 0, samples = 0, photometric = 0;
  if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &w)) return -20;
  if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &h)) return -30;
  // Both default to 1 when absent, and common writers leave them out;
  // PhotometricInterpretation has no default.
  if (!TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits)) return -40;
  if (!TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples)) return -50;
  if (!TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric)) return -60;
  const int32_t d = DepthOf(bits, samples, photometric);
  if (d == 0) return -80;
  // Tiled files and separate colour planes cannot be read line by line into
  // an interleaved buffer; neither can sizes beyond the image layer's limits
  // (each side, and the area of a scanned page).
  uint16_t planar = PLANARCONFIG_CONTIG;
  TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
  if (TIFFIsTiled(tiff.get()) || (samples > 1 && planar != PLANARCONFIG_CONTIG)) return -80;
  if (!ImageSizeReadable(w, h)) return -80;
  const int32_t iw = static_cast<int32_t>(w), ih = static_cast<int32_t>(h);
  const std::size_t bytes = ImageBytes(iw, ih, d);
  if (bytes == 0) return -80;
  const std::size_t stride = static_cast<std::size_t>(ImageStride(iw, d));
  const tmsize_t line_size = TIFFScanlineSize(tiff.get());
  if (line_size <= 0) return -80;
  if (!StripsCanHold(tiff.get(), path, static_cast<uint64_t>(line_size), h)) return -80;

  Pixels buffer(AllocateImage(bytes));
  if (!buffer) return -70;
  std::vector<uint8_t> line(static_cast<std::size_t>(line_size));
  const std::size_t copy = std::min(stride, line.size());
  for (int32_t i = 0; i < ih; ++i) {
    if (TIFFReadScanline(tiff.get(), line.data(), static_cast<uint32_t>(i), 0) < 0) return -80;
    // The file's top row becomes the last row of the buffer.
    uint8_t* row = buffer.get() + static_cast<std::size_t>(ih - 1 - i) * stride;
    std::memcpy(row, line.data(), copy);
    if (d == 24) SwapRedBlue(row, iw);
  }
  *pixels = buffer.release();
  *width = iw;
  *height = ih;
  *depth = d;
  return 0;
}

int SaveTiff(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t depth) {
  if (depth != 1 && depth != 8 && depth != 24) return -10;
  Tiff tiff(OpenQuietly(path, "w"));
  if (!tiff) return -10;
  TIFF* t = tiff.get();
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(t, TIFFTAG_XRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_YRESOLUTION, 300.0);
  TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  std::vector<uint16_t> map;
  if (depth == 1) {
    // In memory a set bit is ink; "min is white" makes other programs show
    // it black. The colour map says the same: index 0 white, 1 black.
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    map = {65535, 0};
  } else if (depth == 8) {
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    map.resize(256);
    for (int i = 0; i < 256; ++i) map[i] = static_cast<uint16_t>(i * 257);
  } else {
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  }
  if (!map.empty()) TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());

  const std::size_t stride = static_cast<std::size_t>(ImageStride(width, depth));
  std::vector<uint8_t> line(stride);
  for (int32_t i = 0; i < height; ++i) {
    std::memcpy(line.data(), pixels + static_cast<std::size_t>(height - 1 - i) * stride, stride);
    if (depth == 24) SwapRedBlue(line.data(), width);
    if (TIFFWriteScanline(t, line.data(), static_cast<uint32_t>(i), 0) < 0) return -10;
  }
  return TIFFFlush(t) ? 0 : -10;
}

}  // namespace mirrit::detail
