// Chinese (China) as the locale of a program with windows, whatever the
// machine's own: a fresh Debian machine runs in the C locale, and the
// standard dialogs would then write sizes, dates and file types in English
// beside texts that are all Chinese.
#pragma once

namespace korvan::qt {

// Makes zh_CN Qt's default locale and the locale Qt takes for the system's.
// Call it first in main, before the application object exists: Qt reads the
// system's locale once, and the file dialogs format sizes and dates in it.
// The process's environment and its C library locale are left as they were.
void UseChineseLocale();

}  // namespace korvan::qt
