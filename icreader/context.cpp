/*
 * Builds the one shared context on the first call and returns that same instance to every caller.
 */
#include "icreader/context.h"

namespace ostrel {

OstrelContext& Context() {
  static OstrelContext context;
  return context;
}

}  // namespace ostrel
