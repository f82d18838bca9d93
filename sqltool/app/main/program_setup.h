// What every start of the query tool does before the first window: the
// Chinese locale, the application object with its name, which captions the
// message boxes, and Qt's own Chinese texts for the standard buttons and
// dialogs.
#pragma once

#include <QApplication>

#include <memory>

namespace lunvar {

// The application object of a start of the query tool, with everything
// above done. The only way the program and its tests make it: the locale
// must be chosen before the object exists.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv);

}  // namespace lunvar
