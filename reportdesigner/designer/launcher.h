// The launcher's run: the designer over one report, until it closes.
#pragma once

#include "reportdesigner/core/report_document.h"
#include "reportdesigner/designer/designer_prompts.h"

namespace quorlan {

// Opens the designer window over `document` and runs the application's event
// loop until the window closes; Qt's own Chinese texts are installed first. Needs a QApplication. Returns the loop's exit
// code (0 when the window was closed).
int RunDesigner(ReportDocument document, DesignerPrompts prompts = DesignerPrompts::Standard());

}  // namespace quorlan
