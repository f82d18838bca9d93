// mirrit_host_sample LIBMIRRIT FAKE_DRIVER CARD_IMAGE SCAN_PATH
// What a front-desk host does with libmirrit.so, for the README's sample:
// the library is loaded by path and called by export name. The scanner is
// the fake driver module (the same file the driver folder links to as
// FS533.so / IDA3.so), told to serve CARD_IMAGE as the scanned page. Prints
// LoadIdcardLibrary's answer, then RecogNewIdMirrit's, then the record's
// fields one a line as "name=value", the values in GBK as the record holds
// them.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "recognition/image/image_file_io.h"
#include "recognition/scanner/fake_driver/fake_scanner_control.h"
#include "recognition/scanner/page_transfer.h"

namespace {

struct Field {
  const char* name;
  std::size_t offset, width;
};
constexpr Field kFields[] = {{"name", 0, 40},      {"sex", 40, 10},       {"nation", 50, 20},
                             {"birth", 70, 50},    {"address", 120, 200}, {"issued", 320, 50},
                             {"expires", 370, 50}, {"number", 420, 40},   {"side", 560, 256}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s LIBMIRRIT FAKE_DRIVER CARD_IMAGE SCAN_PATH\n", argv[0]);
    return 2;
  }
  void* driver = dlopen(argv[2], RTLD_NOW | RTLD_LOCAL);
  if (driver == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  const auto reset = reinterpret_cast<FakeScannerReset_fn>(dlsym(driver, "FakeScannerReset"));
  const auto control = reinterpret_cast<FakeScannerControlBlock_fn>(dlsym(driver, "FakeScannerControlBlock"));
  if (reset == nullptr || control == nullptr) return 1;
  reset();

  uint8_t* pixels = nullptr;
  int32_t width = 0, height = 0, depth = 0;
  if (mirrit::LoadImageFile(argv[3], &pixels, &width, &height, &depth) != 0 || depth != 8) {
    std::fprintf(stderr, "%s: not an 8-bit image\n", argv[3]);
    return 1;
  }
  // The page as the scanner delivers it: the picture's top row first.
  const int32_t stride = (width + 3) / 4 * 4;
  std::vector<uint8_t> page(static_cast<std::size_t>(stride) * height);
  for (int32_t r = 0; r < height; ++r)
    std::memcpy(&page[static_cast<std::size_t>(r) * stride], pixels + static_cast<std::size_t>(height - 1 - r) * stride,
                static_cast<std::size_t>(width));
  mirrit::FreeBuffer(pixels);
  control()->pages[0] = {page.data(), width, height, stride, mirrit::kFs533LeadIn};
  control()->pages[1] = control()->pages[0];

  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  using Plain = int32_t (*)();
  using Recog = int32_t (*)(const char*, char*, int32_t, int32_t, const char*);
  const auto load = reinterpret_cast<Plain>(dlsym(library, "LoadIdcardLibrary"));
  const auto recog = reinterpret_cast<Recog>(dlsym(library, "RecogNewIdMirrit"));
  const auto release = reinterpret_cast<Plain>(dlsym(library, "FreeIdcardLibrary"));
  if (load == nullptr || recog == nullptr || release == nullptr) return 1;
  std::printf("LoadIdcardLibrary=%d\n", load());
  char record[1072] = {};
  std::printf("RecogNewIdMirrit=%d\n", recog(argv[4], record, 1, 0x3F, nullptr));
  for (const Field& f : kFields)
    std::printf("%s=%.*s\n", f.name, static_cast<int>(strnlen(record + f.offset, f.width)), record + f.offset);
  release();
  return 0;
}
