/*
 * Routes messages and quit requests to callbacks the host installs, or to stderr when there are
 * none. The hooks and the quit flag are process-wide atomics, so a hook can be replaced while
 * another thread reports.
 */
#include "membercard/hooks/host_hooks.h"

#include <atomic>
#include <cstdio>
#include <string>

#include "common/text/gbk.h"

namespace sobrel {
namespace {

std::atomic<SobrelMessageHook> g_message_hook{nullptr};
std::atomic<SobrelQuitHook> g_quit_hook{nullptr};
std::atomic<bool> g_quit_requested{false};

}  // namespace

void ShowMessage(std::string_view gbk_caption, std::string_view gbk_text) {
  // A string_view need not end in a zero, but the hook expects C strings.
  std::string caption(gbk_caption), text(gbk_text);
  // The pointer is loaded once, so clearing the hook between test and call cannot lead to a null
  // call.
  if (SobrelMessageHook hook = g_message_hook.load()) {
    hook(caption.c_str(), text.c_str());
    return;
  }
  std::fprintf(stderr, "%s: %s\n", korvan::text::GbkToUtf8Lossy(caption).c_str(),
               korvan::text::GbkToUtf8Lossy(text).c_str());
}

void RequestQuit() {
  // Set before the hook runs, so QuitRequested is already true inside it, and it stays true
  // afterwards because nothing here resets it.
  g_quit_requested = true;
  if (SobrelQuitHook hook = g_quit_hook.load()) {
    hook();
    return;
  }
  std::fprintf(stderr, "Sobrel: the host application is asked to quit\n");
}

bool QuitRequested() { return g_quit_requested; }
void SetMessageHook(SobrelMessageHook hook) { g_message_hook = hook; }
void SetQuitHook(SobrelQuitHook hook) { g_quit_hook = hook; }

}  // namespace sobrel
