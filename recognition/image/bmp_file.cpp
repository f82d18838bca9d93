// BMP files, read and written by our own code: uncompressed 1, 8 and 24 bits
// per pixel with the 40-byte information header.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/file/file_handle.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_formats.h"

namespace mirrit::detail {
namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kHeaderBytes = kFileHeaderBytes + kInfoHeaderBytes;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
void PutLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutLe32(uint8_t* p, uint32_t v) {
  PutLe16(p, v);
  PutLe16(p + 2, v >> 16);
}

struct BmpHeader {
  int32_t width;
  int32_t height;
  int32_t bit_count;
};

BmpHeader ParseHeader(const uint8_t* bytes) {
  const uint8_t* info = bytes + kFileHeaderBytes;
  return {static_cast<int32_t>(Le32(info + 4)), static_cast<int32_t>(Le32(info + 8)), Le16(info + 14)};
}

// Bytes from the current position to the end of `file`.
std::size_t RemainingBytes(std::FILE* file) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
  const long end = std::ftell(file);
  if (end < here || std::fseek(file, here, SEEK_SET) != 0) return 0;
  return static_cast<std::size_t>(end - here);
}

std::size_t PaletteBytes(int32_t depth) { return depth == 1 ? 8 : depth == 8 ? 1024 : 0; }

// The reader of one depth: opens the file again, reads the headers, skips the
// palette by reading it and takes stride x height pixel bytes right after it.
// The pixel-data offset field is not consulted (files from the scanner driver
// and from SaveBmp always place the pixels there).
int ReadPixels(const char* path, int32_t depth, uint8_t** pixels, int32_t* width, int32_t* height) {
  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "rb");
  if (!file) return 1;
  uint8_t header[kHeaderBytes + 1024];
  const std::size_t prefix = kHeaderBytes + PaletteBytes(depth);
  if (std::fread(header, 1, prefix, file.get()) != prefix) return -20;
  const BmpHeader parsed = ParseHeader(header);
  if (depth == 24 && parsed.bit_count != 24) return 2;
  // A top-down (negative) height, an empty or absurd size, more pixels than a
  // scanned page has: refused rather than trusted for the size of the pixel
  // area.
  const std::size_t bytes = ImageBytes(parsed.width, parsed.height, depth);
  if (bytes == 0 || !ImageSizeReadable(parsed.width, parsed.height)) return -20;
  // Nor is a size the file cannot hold: 54 bytes could otherwise ask for
  // gigabytes before one pixel is read.
  if (bytes > RemainingBytes(file.get())) return -20;
  // Not cleared first: the file's bytes fill the whole buffer before it is
  // handed out, or it is released unseen.
  auto* buffer = static_cast<uint8_t*>(std::malloc(bytes));
  if (buffer == nullptr) return depth == 24 ? 3 : 2;
  if (std::fread(buffer, 1, bytes, file.get()) != bytes) {
    FreeBuffer(buffer);
    return -20;
  }
  *pixels = buffer;
  *width = parsed.width;
  *height = parsed.height;
  return 0;
}

}  // namespace

int LoadBmp(const char* path, uint8_t** pixels, int32_t* width, int32_t* height, int32_t* depth) {
  uint8_t header[kHeaderBytes];
  {
    korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "rb");
    if (!file) return -10;
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return -20;
  }
  const int32_t bit_count = ParseHeader(header).bit_count;
  if (bit_count != 1 && bit_count != 8 && bit_count != 24) return -20;
  const int result = ReadPixels(path, bit_count, pixels, width, height);
  if (result == 0) *depth = bit_count;
  return result;
}

int SaveBmp(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t depth) {
  if (depth != 1 && depth != 8 && depth != 24) return -10;
  const std::size_t pixel_bytes = ImageBytes(width, height, depth);
  const std::size_t palette_bytes = PaletteBytes(depth);
  const uint32_t offset = static_cast<uint32_t>(kHeaderBytes + palette_bytes);

  uint8_t header[kHeaderBytes + 1024] = {};
  header[0] = 'B';
  header[1] = 'M';
  PutLe32(header + 2, static_cast<uint32_t>(offset + pixel_bytes));
  PutLe32(header + 10, offset);
  uint8_t* info = header + kFileHeaderBytes;
  PutLe32(info + 0, kInfoHeaderBytes);
  PutLe32(info + 4, static_cast<uint32_t>(width));
  PutLe32(info + 8, static_cast<uint32_t>(height));
  PutLe16(info + 12, 1);
  PutLe16(info + 14, static_cast<uint32_t>(depth));
  PutLe32(info + 24, 300);
  PutLe32(info + 28, 300);
  uint8_t* palette = header + kHeaderBytes;
  if (depth == 8) {
    for (int i = 0; i < 256; ++i) {
      palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = static_cast<uint8_t>(i);
    }
  } else if (depth == 1) {
    palette[0] = palette[1] = palette[2] = 255;  // index 0 white, index 1 black
  }

  korvan::file::FileHandle file = korvan::file::FileHandle::Open(path, "wb");
  if (!file) return 1;
  if (std::fwrite(header, 1, offset, file.get()) != offset ||
      std::fwrite(pixels, 1, pixel_bytes, file.get()) != pixel_bytes) {
    return 1;
  }
  return file.Close() ? 0 : 1;
}

}  // namespace mirrit::detail
