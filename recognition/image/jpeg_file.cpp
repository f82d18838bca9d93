// JPEG files through libjpeg. libjpeg reports fatal errors through
// error_exit, whose default ends the process; here it jumps back to the
// reader or writer instead, which cleans up and answers a failure code.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "recognition/image/image_buffer.h"
#include "recognition/image/image_formats.h"

namespace mirrit::detail {
namespace {

// The most memory one JPEG may take decoded, for our pixels and for
// libjpeg's own buffers alike: far above any scanned page (an A4 page at
// 600 dpi in colour takes about 100 MiB).
constexpr std::size_t kMaxJpegMemory = std::size_t{512} << 20;

struct JumpingErrorManager {
  jpeg_error_mgr base;  // first, so libjpeg's pointer is also ours
  std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) {
  auto* manager = reinterpret_cast<JumpingErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

// Warnings and trace messages go nowhere: a host library prints nothing.
void IgnoreMessage(j_common_ptr) {}

// A file that ends before its picture does is an error, and so is a scan
// whose data stops at a marker (an end-of-image one, say) before the picture
// is complete: libjpeg would make up every missing row, as many as the header
// claims, so that a few bytes could cost the time and memory of the largest
// picture the header may declare.
void RefuseEarlyEnd(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) JumpOnError(info);
}

void InstallErrorManager(JumpingErrorManager* manager) {
  jpeg_std_error(&manager->base);
  manager->base.error_exit = JumpOnError;
  manager->base.emit_message = RefuseEarlyEnd;
  manager->base.output_message = IgnoreMessage;
}

// Decoding state kept outside the function that calls setjmp, so that nothing
// it changes after setjmp needs to be volatile.
struct Decoder {
  jpeg_decompress_struct info{};
  JumpingErrorManager errors{};
  std::FILE* file = nullptr;
  uint8_t* pixels = nullptr;
  uint8_t* line = nullptr;
  bool created = false;

  ~Decoder() {
    if (created) jpeg_destroy_decompress(&info);
    if (file != nullptr) std::fclose(file);
    FreeBuffer(pixels);
    FreeBuffer(line);
  }
};

struct Encoder {
  jpeg_compress_struct info{};
  JumpingErrorManager errors{};
  std::FILE* file = nullptr;
  uint8_t* line = nullptr;
  bool created = false;

  ~Encoder() {
    if (created) jpeg_destroy_compress(&info);
    if (file != nullptr) std::fclose(file);
    FreeBuffer(line);
  }
};

// Runs the decoder; libjpeg errors come back through longjmp as -20.
int Decode(Decoder& d, int32_t* width, int32_t* height, int32_t* depth) {
  if (setjmp(d.errors.jump) != 0) return -20;
  jpeg_create_decompress(&d.info);
  d.created = true;
  jpeg_stdio_src(&d.info, d.file);
  jpeg_read_header(&d.info, TRUE);
  const int components = d.info.num_components;
  if (components != 1 && components != 3) return -20;  // no defined row layout
  d.info.out_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  if (d.info.image_width > static_cast<JDIMENSION>(kMaxImageSide) ||
      d.info.image_height > static_cast<JDIMENSION>(kMaxImageSide)) {
    return -20;
  }
  const int32_t w = static_cast<int32_t>(d.info.image_width);
  const int32_t h = static_cast<int32_t>(d.info.image_height);
  const int32_t dep = components == 1 ? 8 : 24;
  const std::size_t bytes = ImageBytes(w, h, dep);
  if (bytes == 0) return -20;
  if (bytes > kMaxJpegMemory) return -30;
  // Refused from the frame header, before libjpeg sets up its buffers or
  // decodes anything.
  if (!ImageSizeReadable(w, h)) return -20;
  // A progressive file keeps every coefficient of the picture while it is
  // read: a few bytes can describe a huge plain picture, so libjpeg gets the
  // same bound (past it, it fails instead of allocating).
  d.info.mem->max_memory_to_use = static_cast<long>(kMaxJpegMemory);
  jpeg_start_decompress(&d.info);
  if (d.info.output_components != components) return -20;
  d.pixels = AllocateImage(bytes);
  if (d.pixels == nullptr) return -30;
  const std::size_t stride = static_cast<std::size_t>(ImageStride(w, dep));
  const std::size_t line_bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(components);
  d.line = AllocateImage(line_bytes);
  if (d.line == nullptr) return -30;
  // The picture's top row lands in the last buffer row.
  while (d.info.output_scanline < d.info.output_height) {
    const JDIMENSION row_number = d.info.output_scanline;
    JSAMPROW row = d.line;
    if (jpeg_read_scanlines(&d.info, &row, 1) != 1) return -20;
    uint8_t* target = d.pixels + static_cast<std::size_t>(h - 1 - static_cast<int32_t>(row_number)) * stride;
    std::memcpy(target, d.line, line_bytes);
    if (dep == 24) SwapRedBlue(target, w);
  }
  jpeg_finish_decompress(&d.info);
  *width = w;
  *height = h;
  *depth = dep;
  return 0;
}

int Encode(Encoder& e, const uint8_t* pixels, int32_t width, int32_t height, int32_t depth) {
  if (setjmp(e.errors.jump) != 0) return -20;
  jpeg_create_compress(&e.info);
  e.created = true;
  jpeg_stdio_dest(&e.info, e.file);
  e.info.image_width = static_cast<JDIMENSION>(width);
  e.info.image_height = static_cast<JDIMENSION>(height);
  e.info.input_components = depth == 8 ? 1 : 3;
  e.info.in_color_space = depth == 8 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&e.info);
  jpeg_set_quality(&e.info, 70, TRUE);
  jpeg_start_compress(&e.info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(ImageStride(width, depth));
  e.line = AllocateImage(stride);
  if (e.line == nullptr) return -20;
  while (e.info.next_scanline < e.info.image_height) {
    const int32_t n = static_cast<int32_t>(e.info.next_scanline);
    std::memcpy(e.line, pixels + static_cast<std::size_t>(height - 1 - n) * stride, stride);
    if (depth == 24) SwapRedBlue(e.line, width);  // files hold red, green, blue
    JSAMPROW row = e.line;
    jpeg_write_scanlines(&e.info, &row, 1);
  }
  jpeg_finish_compress(&e.info);
  return 0;
}

}  // namespace

int LoadJpeg(const char* path, uint8_t** pixels, int32_t* width, int32_t* height, int32_t* depth) {
  Decoder decoder;
  InstallErrorManager(&decoder.errors);
  decoder.info.err = &decoder.errors.base;
  decoder.file = std::fopen(path, "rb");
  if (decoder.file == nullptr) return -10;
  const int result = Decode(decoder, width, height, depth);
  if (result == 0) {
    *pixels = decoder.pixels;
    decoder.pixels = nullptr;
  }
  return result;
}

int SaveJpeg(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t depth) {
  Encoder encoder;
  InstallErrorManager(&encoder.errors);
  encoder.info.err = &encoder.errors.base;
  encoder.file = std::fopen(path, "wb");
  if (encoder.file == nullptr) return -10;
  if (depth != 8 && depth != 24) return -20;
  int result = Encode(encoder, pixels, width, height, depth);
  if (result == 0) {
    const bool flushed = std::fflush(encoder.file) == 0 && !std::ferror(encoder.file);
    if (!flushed) result = -20;
  }
  return result;
}

}  // namespace mirrit::detail
