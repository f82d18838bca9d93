/*
 * Holds the context shared by the exported calls, built on first use.
 */
#include "lockcard/exports/module_state.h"

namespace keslo {

LinkContext& ModuleLink() {
  static LinkContext context;
  return context;
}

}  // namespace keslo
