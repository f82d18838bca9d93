// The questions a query window asks before it closes, in order: cancel the
// running query, commit open transactions, save the script.
#pragma once

#include <string>

namespace lunvar {

enum class Answer { kYes, kNo, kCancel };

// Asks the user a yes/no/cancel question (a warning box with the
// application's title); tests answer it.
class Prompt {
 public:
  virtual ~Prompt() = default;
  virtual Answer Ask(const std::string& question) = 0;
  // Shows a message with only an OK button.
  virtual void Tell(const std::string& message) = 0;
};

inline constexpr const char* kCancelRunQuestion = "是否要取消此次查询?";
inline constexpr const char* kOpenTransactionQuestion = "有未提交的事务。\r\n\r\n是否希望在关闭窗口之前提交这些事务？";
// "%s 中的文本已经修改\r\n\r\n是否保存更改?" with the title.
std::string SaveChangesQuestion(const std::string& title);

// What the questions need of the window.
class ClosingWindow {
 public:
  virtual ~ClosingWindow() = default;
  virtual bool executing() const = 0;
  // Cancels the run and waits until it has ended.
  virtual void CancelRunAndWait() = 0;
  // Open transactions; 0 when the check failed.
  virtual long long OpenTransactions() = 0;
  virtual void EndTransactions(bool commit) = 0;
  virtual bool modified() const = 0;
  virtual std::string title() const = 0;
  // Saves the script; false when it was not saved.
  virtual bool Save() = 0;
};

// Asks the questions; true when the window may close.
bool MayClose(ClosingWindow& window, Prompt& prompt);

}  // namespace lunvar
