// Engine-wide switches that the document layer sets around the regions it
// reads and that the recognisers and the character decision code only read.
// One instance lives in the engine state (travel_engine_state.h); every flag
// is 0 unless a front end or the region recogniser has set it.
#pragma once

#include <cstdint>

namespace mirrit::travel {

struct RecogFlags {
  // Small letters compete in the Latin classifier (kind 6 field regions).
  int32_t MixedCaseFlag = 0;
  // Wide gaps between characters are expected (Hong Kong/Macao permit run).
  int32_t WideGapFlag = 0;
  // Commas are expected inside the field region being read.
  int32_t CommaFlag = 0;
  // The passport region being read holds digits (its region number 7).
  int32_t DigitFieldFlag = 0;
  // Set by the region recogniser per region: 1 for region codes -5 and -1
  // (codes below -90 first raised by 100), else 0.
  int32_t FieldRegionFlag = 0;
  // Small letters are expected in the region: their case is fixed by height.
  int32_t SmallLetterMode = 0;
};

}  // namespace mirrit::travel
