// The confirmation shown before the bridge closes.
//
// exec() gives Accepted only after OK: Cancel, Escape and the title bar's
// close button all mean "keep running", the safe answer for a bridge that
// feeds the police register. Return and keypad Enter press the focused
// button. answer() is "0" after OK, "1" after Cancel, and empty until a
// button is first pressed; closing the dialog any other way keeps it.
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;

namespace tavik {

class CloseDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr char kAnswerOk[] = "0";
  static constexpr char kAnswerCancel[] = "1";

  explicit CloseDialog(QWidget* parent = nullptr);

  const QString& answer() const { return answer_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPushButton* ok_;
  QPushButton* cancel_;
  QString answer_;
};

}  // namespace tavik
