// What every start of the query tool does to its application object before
// the first window: the application's name, which captions the message
// boxes, and Qt's own Chinese texts for the standard buttons and dialogs.
#pragma once

namespace lunvar {

// Needs the QApplication. Safe to call again.
void SetUpApplication();

}  // namespace lunvar
