// What the library does where a Windows build would show a message box or
// ask the host application to quit: it calls hooks a host can install.
#pragma once

#include <string_view>

#include "membercard/include/sobrel.h"

namespace sobrel {

// Calls the installed message hook with GBK caption and text; by default the
// two are written to stderr.
void ShowMessage(std::string_view gbk_caption, std::string_view gbk_text);
// Calls the installed quit hook; by default the request is recorded and
// reported on stderr.
void RequestQuit();
// Whether a quit was requested since the library was loaded (default hook).
bool QuitRequested();

void SetMessageHook(SobrelMessageHook hook);
void SetQuitHook(SobrelQuitHook hook);

}  // namespace sobrel
