/*
 * Turns a clean drawing into what a scanner might deliver. RandomScan draws the settings, Scan
 * applies them and SaveScan writes the result. Scan works in a fixed order: turn, blur, then tone
 * levels and noise for each pixel as it is packed into 8-bit grey or 24-bit colour. Turning and
 * blurring happen on float sheets, so rounding to bytes comes once, at the end.
 */
#include "tools/independent_renderer/scan_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "recognition/image/image_buffer.h"
#include "recognition/image/image_file_io.h"

namespace mirrit::indep {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The window turned about its centre; what comes in from outside takes
// the colour of the window's corner (the scanner's lid).
Sheet Turned(const Sheet& in, double degrees, bool half_turn) {
  // Filled with the corner's colour first; pixels skipped below simply keep it.
  Sheet out(in.width(), in.height(), in.At(0, 0));
  const double t = degrees * kPi / 180.0, c = std::cos(t), s = std::sin(t);
  const double cx = (in.width() - 1) / 2.0, cy = (in.height() - 1) / 2.0;
  for (int y = 0; y < in.height(); ++y)
    for (int x = 0; x < in.width(); ++x) {
      double dx = x - cx, dy = y - cy;
      // Upside down is done by negating the offsets from the centre, so it combines with the small
      // skew in one resampling.
      if (half_turn) {
        dx = -dx;
        dy = -dy;
      }
      // Runs backwards, from each output pixel to its place in the source, so the result has no
      // holes.
      const double sx = cx + dx * c - dy * s, sy = cy + dx * s + dy * c;
      // Floor rather than a plain cast, which would round -0.4 to 0 and let a point outside the
      // window pass the test below.
      const int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      const double fx = sx - x0, fy = sy - y0;
      if (x0 < 0 || y0 < 0 || x0 + 1 >= in.width() || y0 + 1 >= in.height()) continue;
      const Rgb a = in.At(x0, y0), b = in.At(x0 + 1, y0), d = in.At(x0, y0 + 1), e = in.At(x0 + 1, y0 + 1);
      // Blends the four neighbours by distance, one colour channel per call.
      const auto mix = [&](float Rgb::*ch) {
        return static_cast<float>((a.*ch * (1 - fx) + b.*ch * fx) * (1 - fy) + (d.*ch * (1 - fx) + e.*ch * fx) * fy);
      };
      out.Set(x, y, {mix(&Rgb::r), mix(&Rgb::g), mix(&Rgb::b)});
    }
  return out;
}

// Blurs in place with a Gaussian split into a row pass and a column pass: at radius 4 that reads
// 18 values per channel instead of 81.
void Blur(Sheet& sheet, double sigma) {
  if (sigma < 0.2) return;
  // A sigma of 1.3 gives 3.25, rounded up to a radius of 4 and 9 weights.
  const int radius = static_cast<int>(std::ceil(2.5 * sigma));
  std::vector<double> k(static_cast<std::size_t>(2 * radius + 1));
  double sum = 0;
  for (int i = -radius; i <= radius; ++i)
    sum += k[static_cast<std::size_t>(i + radius)] = std::exp(-i * i / (2 * sigma * sigma));
  // The weights are made to sum to 1, so flat areas keep their level.
  for (double& v : k) v /= sum;
  const int w = sheet.width(), h = sheet.height();
  std::vector<float>& d = sheet.data();
  std::vector<float> tmp(d.size());
  // The first pass goes from the sheet to tmp, the second back again, so the result ends up in the
  // sheet.
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<float>& src = pass == 0 ? d : tmp;
    std::vector<float>& dst = pass == 0 ? tmp : d;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int ch = 0; ch < 3; ++ch) {
          double acc = 0;
          for (int i = -radius; i <= radius; ++i) {
            // Beyond an edge the edge pixel is repeated, so borders don't darken.
            const int sx = pass == 0 ? std::clamp(x + i, 0, w - 1) : x;
            const int sy = pass == 0 ? y : std::clamp(y + i, 0, h - 1);
            acc += k[static_cast<std::size_t>(i + radius)] * src[(static_cast<std::size_t>(sy) * w + sx) * 3 + ch];
          }
          dst[(static_cast<std::size_t>(y) * w + x) * 3 + ch] = static_cast<float>(acc);
        }
  }
}

}  // namespace

std::string ScanSettings::Describe() const {
  char b[256];
  std::snprintf(b, sizeof b, "skew=%.2f upside_down=%d blur=%.2f levels=%.0f-%.0f gamma=%.2f noise=%.1f colour=%d %s",
                skew_degrees, upside_down ? 1 : 0, blur_sigma, black, white, gamma, noise_sigma, colour ? 1 : 0,
                extension.c_str());
  return b;
}

ScanSettings RandomScan(RandomSource& random, double max_skew) {
  ScanSettings s;
  s.skew_degrees = random.Chance(0.25) ? 0.0 : random.Real(-max_skew, max_skew);
  s.upside_down = random.Chance(0.15);
  s.blur_sigma = random.Chance(0.4) ? 0.0 : random.Real(0.3, 1.3);
  // Black stays at or below 45 and white at or above 205, so the tone range can't turn over.
  s.black = random.Real(0, 45);
  s.white = random.Real(205, 255);
  s.gamma = random.Real(0.75, 1.35);
  s.noise_sigma = random.Chance(0.3) ? 0.0 : random.Real(1.0, 9.0);
  s.colour = random.Chance(0.4);
  const int format = random.Int(0, 9);
  // Of the ten equally likely values five give .bmp, three .jpg and two .tif.
  s.extension = format < 5 ? ".bmp" : format < 8 ? ".jpg" : ".tif";
  return s;
}

ScannedImage Scan(const Sheet& window, const ScanSettings& settings, RandomSource& random) {
  // Without a turn the window is copied, as Blur changes its sheet in place and the caller's
  // window must stay as it is.
  Sheet sheet = settings.skew_degrees != 0 || settings.upside_down
                    ? Turned(window, settings.skew_degrees, settings.upside_down)
                    : window;
  Blur(sheet, settings.blur_sigma);
  ScannedImage image;
  image.width = sheet.width();
  image.height = sheet.height();
  image.depth = settings.colour ? 24 : 8;
  const int stride = ImageStride(image.width, image.depth);
  image.pixels.assign(static_cast<std::size_t>(stride) * image.height, 0);
  const auto level = [&](float v) {
    double u = std::clamp(v / 255.0, 0.0, 1.0);
    // Gamma first, then the range: mid-grey 127.5 with levels 20 to 220 and gamma 1.35 gives 20 +
    // 200 * 0.39, about 98.
    u = settings.black + (settings.white - settings.black) * std::pow(u, settings.gamma);
    // A normal distribution needs a sigma above zero, so a noiseless scan makes no draw at all.
    if (settings.noise_sigma > 0) u += random.Normal(settings.noise_sigma);
    return static_cast<std::uint8_t>(std::clamp(std::lround(u), 0L, 255L));
  };
  for (int y = 0; y < image.height; ++y) {
    // Rows are stored bottom up: the sheet's top row goes last in the buffer.
    std::uint8_t* row = image.pixels.data() + static_cast<std::size_t>(image.height - 1 - y) * stride;
    for (int x = 0; x < image.width; ++x) {
      const Rgb c = sheet.At(x, y);
      if (settings.colour) {
        // Bytes go in blue, green, red order, each channel with noise of its own.
        row[3 * x] = level(c.b);
        row[3 * x + 1] = level(c.g);
        row[3 * x + 2] = level(c.r);
      } else {
        row[x] = level(0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
      }
    }
  }
  return image;
}

int SaveScan(const ScannedImage& image, const std::string& path) {
  return SaveImageFile(path.c_str(), image.pixels.data(), image.width, image.height, image.depth);
}

}  // namespace mirrit::indep
