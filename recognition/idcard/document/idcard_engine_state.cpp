#include "recognition/idcard/document/idcard_engine_state.h"

#include <memory>

namespace mirrit::idcard {

IdCardEngineState& IdCardEngine() {
  static IdCardEngineState state;
  return state;
}

void ResetIdCardEngineState() { IdCardEngine() = IdCardEngineState{}; }

void StartCardContext() {
  // In place: the context is too large for a temporary on the stack.
  IdCardEngineContext& context = IdCardEngine().context;
  std::destroy_at(&context);
  std::construct_at(&context);
  context.segmentation.glyph_memo.enabled = true;
}

}  // namespace mirrit::idcard
