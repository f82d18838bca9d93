// Tilt of text lines from the centres of their ink components: the angle at
// which the centres pile up most in two projection bins.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "recognition/idcard/image/image_types.h"

namespace mirrit::idcard {

// Searches the angles from, from + step, ... up to `to` (radians; the
// intercept of a centre (x, y) at angle a is y - tan(a) x, binned by `bin`
// rows). The angle whose two fullest bins hold the most centres wins (the
// first on ties) when they hold more than 4; the answer is the middle of
// its step, from + step x (k + 0.5). nullopt when no angle qualifies, the
// range or the step is empty, or a buffer cannot be allocated.
std::optional<double> ProjectionAngleSearch(const std::vector<InkComponent>& components, double from, double to,
                                            double step, int bin);

}  // namespace mirrit::idcard
