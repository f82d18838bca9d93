// The one link context of the loaded library (current port and link speed).
#pragma once

#include "lockcard/link/link_context.h"

namespace keslo {

LinkContext& ModuleLink();

}  // namespace keslo
