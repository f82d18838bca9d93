/*
 * Writes an engine image as a JPEG through libjpeg at a quality the caller picks. The public
 * function checks the image and owns the file and row buffer; the inner one drives the compressor
 * row by row, flipping the row order and swapping colour channels on the way. Library errors come
 * back by a long jump and end as -1.
 */
#include "tools/card_renderer/jpeg_quality_file.h"

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace mirrit::cardrender {
namespace {

// The manager must stay the first member: OnError casts the library's pointer to it back to the
// whole struct.
struct Errors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg requires that this handler not return; its default one exits the process.
void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<Errors*>(info->err)->jump, 1); }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// Compresses into the open file; separate from the caller so that no object
// with a destructor lives across the setjmp.
int Compress(std::FILE* file, const EngineImage& image, int quality, std::vector<std::uint8_t>& line) {
  jpeg_compress_struct info{};
  Errors errors{};
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = OnError;
  // Set before the compressor is created, so that errors from creation onwards land here.
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    return -1;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = image.depth == 8 ? 1 : 3;
  info.in_color_space = image.depth == 8 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  const int bytes = image.depth / 8;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and occupy 16.
  const std::size_t stride = (static_cast<std::size_t>(image.width) * bytes + 3) / 4 * 4;
  while (info.next_scanline < info.image_height) {
    // JPEG wants the top row first, while the buffer holds the bottom row first.
    const std::size_t row = static_cast<std::size_t>(image.height) - 1 - info.next_scanline;
    const std::uint8_t* src = image.pixels.data() + row * stride;
    for (int x = 0; x < image.width; ++x) {
      if (bytes == 1) {
        line[x] = src[x];
      } else {  // files hold red, green, blue
        line[3 * x] = src[3 * x + 2];
        line[3 * x + 1] = src[3 * x + 1];
        line[3 * x + 2] = src[3 * x];
      }
    }
    JSAMPROW r = line.data();
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return 0;
}

}  // namespace

int SaveJpegAtQuality(const std::string& path, const EngineImage& image, int quality) {
  // Checked before opening, as "wb" empties an existing file.
  if (image.width <= 0 || image.height <= 0 || (image.depth != 8 && image.depth != 24) || quality < 1 || quality > 100)
    return -1;
  const std::size_t stride = (static_cast<std::size_t>(image.width) * (image.depth / 8) + 3) / 4 * 4;
  if (image.pixels.size() < stride * static_cast<std::size_t>(image.height)) return -1;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return -1;
  // Three bytes a pixel cover both depths; grey uses the first third.
  std::vector<std::uint8_t> line(static_cast<std::size_t>(image.width) * 3);
  return Compress(file.get(), image, quality, line);
}

}  // namespace mirrit::cardrender
