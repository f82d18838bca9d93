// Engine image buffers.
//
// An engine image is a pixel buffer with its width, height and depth (1, 8 or
// 24 bits per pixel). Every row is padded to a multiple of 4 bytes and rows
// are stored bottom row first, as in a BMP file: the first stride bytes hold
// the lowest row of the picture. A 24-bit pixel keeps BMP byte order (blue,
// green, red). Padding bytes carry no meaning.
//
// Buffers handed out by this library are allocated with AllocateImage (or the
// C allocator) and must be released with FreeBuffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mirrit {

// Largest width or height accepted anywhere in the image layer. Far above any
// scanned page (a 500 x 300 window at 300 dpi is under 6000 pixels), low
// enough that stride x height cannot overflow.
inline constexpr int32_t kMaxImageSide = 30000;

// Most pixels (width x height) an image read from a file may have: what a
// scanner delivers for a whole page, with room to spare. An A4 page at
// 600 dpi is 4961 x 7016 (34.8 million) pixels, a US legal page at 600 dpi
// 5100 x 8400 (42.8 million); 50 million stays well below the 179 million at
// which common imaging libraries call a picture a decompression bomb. The
// sides alone allow 900 million, so without this a header of a few hundred
// bytes could ask for gigabytes of pixels and seconds of decoding; at the cap
// a colour picture takes 150 MB.
inline constexpr int64_t kMaxImagePixels = 50'000'000;

// True when a picture `width` x `height` declared by a file may be read:
// both sides within 1..kMaxImageSide and the area within kMaxImagePixels.
bool ImageSizeReadable(int64_t width, int64_t height);

// Row stride in bytes of an image `width` pixels wide at `depth` bits per
// pixel: (width + 31) / 32 * 4 at 1 bit, (width + 3) / 4 * 4 at 8 bits,
// (3 * width + 3) / 4 * 4 at 24 bits. Returns 0 for another depth or a width
// outside 1..kMaxImageSide.
int32_t ImageStride(int32_t width, int32_t depth);

// stride x height in bytes, or 0 when the depth or either side is not
// acceptable (see kMaxImageSide).
std::size_t ImageBytes(int32_t width, int32_t height, int32_t depth);

// Allocates `bytes` bytes set to `fill`; null when out of memory or bytes is 0.
uint8_t* AllocateImage(std::size_t bytes, uint8_t fill = 0);

// A copy of `bytes` bytes from `pixels` in a buffer of its own (nothing is
// filled first); null when out of memory or bytes is 0.
uint8_t* CopyImage(const uint8_t* pixels, std::size_t bytes);

// Releases a buffer handed out by this library; nothing for null.
void FreeBuffer(void* pixels);

}  // namespace mirrit
