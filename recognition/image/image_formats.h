// Per-format readers and writers behind LoadImageFile and SaveImageFile.
// Arguments and results as there; `path` is not null.
#pragma once

#include <cstdint>

namespace mirrit::detail {

int LoadBmp(const char* path, uint8_t** pixels, int32_t* width, int32_t* height, int32_t* depth);
int SaveBmp(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t depth);
int LoadTiff(const char* path, uint8_t** pixels, int32_t* width, int32_t* height, int32_t* depth);
int SaveTiff(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t depth);
int LoadJpeg(const char* path, uint8_t** pixels, int32_t* width, int32_t* height, int32_t* depth);
int SaveJpeg(const char* path, const uint8_t* pixels, int32_t width, int32_t height, int32_t depth);

// Exchanges the first and third byte of every 3-byte pixel of one row
// (blue-green-red <-> red-green-blue).
void SwapRedBlue(uint8_t* row, int32_t width);

}  // namespace mirrit::detail
