#include "recognition/idcard/document/idcard_engine_state.h"

namespace mirrit::idcard {

IdCardEngineState& IdCardEngine() {
  static IdCardEngineState state;
  return state;
}

void ResetIdCardEngineState() { IdCardEngine() = IdCardEngineState{}; }

}  // namespace mirrit::idcard
