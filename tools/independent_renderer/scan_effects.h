// What the scanner and its settings do to a drawn window: a slight skew,
// a half turn when the document lay upside down, optical blur, contrast and
// gamma of the sensor, noise, and the file it is stored in (8-bit grey or
// 24-bit colour; BMP, TIFF or JPEG).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/independent_renderer/random_source.h"
#include "tools/independent_renderer/sheet.h"

namespace mirrit::indep {

struct ScanSettings {
  double skew_degrees = 0;  // positive: text lines rise to the right
  bool upside_down = false;
  double blur_sigma = 0;  // pixels
  double black = 0;       // the darkest level the sensor gives
  double white = 255;     // the lightest
  double gamma = 1.0;
  double noise_sigma = 0;  // grey levels
  bool colour = false;     // 24-bit file, else 8-bit grey
  std::string extension = ".bmp";

  std::string Describe() const;
};

// Draws the settings of one scan; `max_skew` bounds the skew either way.
ScanSettings RandomScan(RandomSource& random, double max_skew);

// An engine image: rows bottom first, each padded to 4 bytes, 8-bit grey or
// 24-bit blue-green-red.
struct ScannedImage {
  int width = 0;
  int height = 0;
  int depth = 8;
  std::vector<std::uint8_t> pixels;
};

ScannedImage Scan(const Sheet& window, const ScanSettings& settings, RandomSource& random);

// Writes the image (format by the path's extension); 0 on success.
int SaveScan(const ScannedImage& image, const std::string& path);

}  // namespace mirrit::indep
