// Final character fixes of a decided line by its line mode.
#pragma once

#include "recognition/travel/decision/line_text_view.h"

namespace mirrit::travel {

// Case of a capital C O S U V W X Z at position i from the tops of its
// neighbours: it may become its small letter. 1 when decided by evidence,
// 0 when kept for lack of it.
int DecideCapitalCase(LineTextView& line, int i);

// Case of a small c o s u v w x z or p at position i: it may become its
// capital. 1 when decided by evidence, 0 otherwise.
int DecideSmallCase(LineTextView& line, int i);

}  // namespace mirrit::travel
