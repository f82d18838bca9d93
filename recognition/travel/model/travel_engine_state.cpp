/*
 * Holds one function-local state, built on first use; a reset assigns over it, so references stay
 * valid.
 */
#include "recognition/travel/model/travel_engine_state.h"

namespace mirrit::travel {

TravelEngineState& TravelEngine() {
  static TravelEngineState state;
  return state;
}

void ResetTravelEngineState() { TravelEngine() = TravelEngineState{}; }

}  // namespace mirrit::travel
