// Reading and writing engine images (see image_buffer.h) as image files.
//
// The format is chosen by the path's extension, compared without regard to
// case: ".bmp", ".tif"/".tiff", ".jpg"/".jpeg". BMP is read and written by our
// own code, TIFF through libtiff, JPEG through libjpeg (quality 70). Paths are
// zero-terminated byte strings (GBK on the host side) used as they stand.
//
// In memory a 24-bit pixel is blue, green, red (BMP order) and a 1-bit pixel
// of value 1 is ink (black). TIFF and JPEG files hold their colour samples as
// red, green, blue and 1-bit TIFF files are written so that ink shows black;
// the conversion happens here, at the file edge, so a file written by
// SaveImageFile reads back byte for byte and shows its true colours elsewhere.
//
// Results (0 is success; on every failure no buffer is handed out):
//   -10  no extension (no "." or only the extension), or the file cannot be
//        opened (BMP, TIFF, JPEG) / created (TIFF, JPEG); also a BMP or TIFF
//        of a depth other than 1, 8 or 24 on saving
//   -200 unknown extension
//   -20  loading: BMP bit count not 1, 8 or 24, a BMP header or pixel area
//        that cannot be used (short file, width or height not positive or
//        too large, more pixels than kMaxImagePixels), TIFF width missing,
//        JPEG that cannot be decoded, ends (or whose scan data stops) before
//        its picture does, declares more pixels than kMaxImagePixels, or
//        whose component count is not 1 or 3; saving: JPEG of a depth other
//        than 8 or 24
//   -15, -30, -40, -50, -60, -70, -80  TIFF loading: no first directory,
//        height, bits per sample, samples per pixel, photometric missing, out
//        of memory, sample layout or size not supported (a side over
//        kMaxImageSide, more pixels than kMaxImagePixels, strips too small
//        for the picture, scanlines that cannot be read); -30 also a JPEG
//        out of memory or needing over 512 MiB decoded
//   1, 2, 3  BMP loading: reopening fails (1), out of memory (2, or 3 at
//        24 bits), a 24-bit reader given another bit count (2);
//        BMP saving: the file cannot be created (1)
#pragma once

#include <cstdint>

#include "recognition/image/image_buffer.h"

namespace mirrit {

// Loads the image file at `path`. On success *pixels receives a new buffer
// that the caller releases with FreeBuffer, and the out values its width,
// height and depth (1, 8 or 24).
int LoadImageFile(const char* path, uint8_t** pixels, int32_t* width, int32_t* height, int32_t* depth);

// Saves the engine image to `path` (an existing file is replaced). `pixels`
// must hold ImageBytes(width, height, depth) bytes; it is only read.
int SaveImageFile(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t depth);

// The format an extension selects.
enum class ImageFileFormat { kNone, kUnknown, kBmp, kTiff, kJpeg };

// Format of `path` by its extension: kNone when there is no usable extension
// (answered -10), kUnknown for any other extension (answered -200).
ImageFileFormat FormatOfPath(const char* path);

}  // namespace mirrit
