/*
 * Decides whether a query window may close by running a fixed list of steps, each of which may ask
 * the user and act on the answer. The first step that answers false ends the walk, but what
 * earlier steps did, such as a cancelled run, stays done.
 */
#include "sqltool/core/window/close_questions.h"

#include <array>

namespace lunvar {
namespace {

// Each step answers whether the window may still close.
using Step = bool (*)(ClosingWindow&, Prompt&);

bool AskCancelRun(ClosingWindow& window, Prompt& prompt) {
  if (!window.executing()) return true;
  if (prompt.Ask(kCancelRunQuestion) != Answer::kYes) return false;
  window.CancelRunAndWait();
  return true;
}

// Yes commits and No rolls back, and both let the window close; only Cancel keeps it open.
bool AskOpenTransactions(ClosingWindow& window, Prompt& prompt) {
  if (window.OpenTransactions() <= 0) return true;
  switch (prompt.Ask(kOpenTransactionQuestion)) {
    case Answer::kYes: window.EndTransactions(true); return true;
    case Answer::kNo: window.EndTransactions(false); return true;
    case Answer::kCancel: break;
  }
  return false;
}

bool AskSaveChanges(ClosingWindow& window, Prompt& prompt) {
  if (!window.modified()) return true;
  switch (prompt.Ask(SaveChangesQuestion(window.title()))) {
    case Answer::kYes: return window.Save();
    case Answer::kNo: return true;
    case Answer::kCancel: break;
  }
  return false;
}

// The run has to end first, because the transaction check needs the connection to itself.
constexpr std::array<Step, 3> kCloseSteps{AskCancelRun, AskOpenTransactions, AskSaveChanges};

}  // namespace

std::string SaveChangesQuestion(const std::string& title) { return title + " 中的文本已经修改\r\n\r\n是否保存更改?"; }

bool MayClose(ClosingWindow& window, Prompt& prompt) {
  for (Step step : kCloseSteps) {
    if (!step(window, prompt)) return false;
  }
  return true;
}

}  // namespace lunvar
