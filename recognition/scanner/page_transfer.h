// Reading one page from a driver module into an engine image buffer
// (transfer rules in scanner_driver_abi.h), and the helpers both scanner
// models share around it.
#pragma once

#include <cstdint>
#include <string>

#include "recognition/image/image_buffer.h"
#include "recognition/scanner/driver_entry_points.h"
#include "recognition/scanner/scan_parameters.h"

namespace mirrit {

// Lines the driver delivers before each page.
inline constexpr int32_t kFs533LeadIn = 58;
inline constexpr int32_t kFs533GreyLeadIn = 25;
inline constexpr int32_t kIda3FrontLeadIn = 20;
inline constexpr int32_t kIda3SecondSideLeadIn = 30;
inline constexpr int32_t kLinesPerBlock = 50;

// Owns a page buffer.
class PageBuffer {
 public:
  // A zeroed buffer for a page; empty (data() null) when the size is not
  // acceptable (zero, negative or beyond kMaxImageSide) or memory is short.
  PageBuffer(int32_t width, int32_t height, int32_t depth);
  ~PageBuffer() { FreeBuffer(pixels_); }
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;

  uint8_t* data() const { return pixels_; }
  int32_t stride() const { return stride_; }

 private:
  uint8_t* pixels_ = nullptr;
  int32_t stride_ = 0;
};

// True when a page size reported by a driver can be scanned into.
bool PageSizeAcceptable(int32_t width, int32_t height, int32_t depth);

// Reads the lead-in (into a scratch area of its own, so a page shorter than
// the lead-in is safe) and then the page's blocks from the bottom of the
// buffer's picture upwards. 0, or -1 when a block answers 0 or less or
// delivers a number of lines other than requested.
int ReadPage(const DriverEntryPoints& io, DriverParameterRecord& record, const PageBuffer& page, int32_t width,
             int32_t height, int32_t lead_in);

// Turns every row end for end inside its padded stride: byte j moves to
// stride - 1 - j for j below the width; the first stride - width bytes keep
// their values.
void MirrorRows(uint8_t* pixels, int32_t width, int32_t height, int32_t stride);

// The grey companion's path: the last four characters of `image_path`
// replaced by "_Gray.jpg". Empty when the path is shorter than four
// characters or the name would not fit 255 bytes.
std::string GreyImagePath(const char* image_path);

}  // namespace mirrit
