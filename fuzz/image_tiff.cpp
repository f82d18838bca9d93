// Image files: a TIFF, through libtiff, loaded the way the
// recognition library loads a scanned page.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = korvan::fuzzing::WriteScratchFile("page.tif", data, size);
  uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0, depth = 0;
  if (mirrit::LoadImageFile(path.c_str(), &pixels, &width, &height, &depth) == 0) {
    mirrit::FreeBuffer(pixels);
  }
  return 0;
}
