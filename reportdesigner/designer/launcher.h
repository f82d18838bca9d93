// The launcher's run: the designer over one report, until it closes.
#pragma once

#include "reportdesigner/core/report_document.h"
#include "reportdesigner/designer/designer_prompts.h"

#include <QApplication>
#include <QString>

#include <memory>

namespace quorlan {

// What the program returns when the file it was given is not a report.
inline constexpr int kNotAReportExitCode = 1;

// The program's application object: Chinese (China) is made the locale
// first, since Qt reads the system's locale once, and the file dialogs
// format sizes and dates in it.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv);

// What the program does with the path it was started with (empty without
// an argument): the designer over the report in that file, or over an empty
// report when the file does not exist, until the designer closes (the
// result is then RunDesigner's). A file that exists but is not a report
// opens nothing: the reason goes to standard error and into an error
// message box, and the result is kNotAReportExitCode once the box is closed.
// Needs a QApplication.
int Launch(const QString& path, DesignerPrompts prompts = DesignerPrompts::Standard());

// Opens the designer window over `document` and runs the application's event
// loop until the window closes; Qt's own Chinese texts are installed first.
// Needs a QApplication. Returns the loop's exit code (0 when the window was
// closed).
int RunDesigner(ReportDocument document, DesignerPrompts prompts = DesignerPrompts::Standard());

}  // namespace quorlan
