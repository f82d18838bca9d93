// Rendered cards as engine images for the straightening tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "recognition/idcard/image/image_types.h"
#include "recognition/image/image_ops.h"
#include "tools/card_renderer/card_renderer.h"

namespace mirrit::idcard::testing {

inline cardrender::TextDrawer& Drawer() {
  static std::unique_ptr<cardrender::TextDrawer> drawer = cardrender::TextDrawer::Open();
  return *drawer;
}

// Where a point of the truth lands in the straightened image: through the
// rendered skew (or half turn), the engine's turn by `angle` (RotateByAngle
// mode `mode`, of an input width x height into out_width x out_height),
// and a final half turn when the engine turned the card.
struct EngineTurn {
  double angle = 0.0;
  int mode = 1;
  int32_t width = 0, height = 0, out_width = 0, out_height = 0;
  bool half_turned = false;

  void Map(const cardrender::CardTruth& t, double x, double y, double* ox, double* oy) const {
    double sx, sy;
    cardrender::MapTruthPoint(t, x, y, &sx, &sy);
    const bool turns = !(std::fabs(angle) < kMinTurnAngle ||
                         angle <= (mode == 2 ? kMinNegativeAngleMode2 : kMinNegativeAngle) || angle >= kMaxTurnAngle);
    double k = sx, r = sy;
    if (turns) {
      const double s = std::sin(angle), c = std::cos(angle);
      const int32_t w2 = width / 2, h2 = height / 2, w2n = out_width / 2, h2n = out_height / 2;
      const double x0 = w2 - w2n * c + h2n * s + 0.5, y0 = h2 - w2n * s - h2n * c + 0.5;
      k = c * (sx - x0) + s * (sy - y0);
      r = -s * (sx - x0) + c * (sy - y0);
    }
    if (half_turned) {
      k = out_width - 1 - k;
      r = out_height - 1 - r;
    }
    *ox = k;
    *oy = r;
  }

  PixelWindow MapBox(const cardrender::CardTruth& t, const cardrender::EngineBox& b) const {
    double xs[4], ys[4];
    Map(t, b.left, b.top, &xs[0], &ys[0]);
    Map(t, b.right, b.top, &xs[1], &ys[1]);
    Map(t, b.left, b.bottom, &xs[2], &ys[2]);
    Map(t, b.right, b.bottom, &xs[3], &ys[3]);
    const auto [x0, x1] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
    const auto [y0, y1] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
    return {static_cast<int32_t>(std::lround(x0)), static_cast<int32_t>(std::lround(x1)),
            static_cast<int32_t>(std::lround(y0)), static_cast<int32_t>(std::lround(y1))};
  }
};

}  // namespace mirrit::idcard::testing
