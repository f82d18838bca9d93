// One drawn document before scanning: the scanner window as drawn and the
// truth lines that go beside its image.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/independent_renderer/sheet.h"

namespace mirrit::indep {

struct DrawnDocument {
  Sheet window{1, 1, Rgb{}};
  std::vector<std::pair<std::string, std::string>> truth;  // key, UTF-8 value, in file order
  double max_skew = 2.0;                                   // the largest skew the window leaves room for

  void Add(const std::string& key, const std::string& value) { truth.emplace_back(key, value); }
};

}  // namespace mirrit::indep
