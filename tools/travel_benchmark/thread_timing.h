// How the travel benchmark times a reading: the thread's processor time,
// and the median of the times kept per document.
#pragma once

#include <vector>

namespace mirrit::travelbench {

// Processor time of this thread, in seconds.
double ThreadSeconds();

// The median of the kept times (seconds), in milliseconds (0 when none).
double MedianMs(std::vector<double> times);

}  // namespace mirrit::travelbench
