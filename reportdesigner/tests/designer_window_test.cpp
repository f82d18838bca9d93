/*
 * Drives a real DesignerWindow over a sample report in a temporary folder and checks the widgets,
 * the document and the bytes on disk. ScriptedPrompts stands in for the dialogs, so a test sets
 * the answers beforehand and reads the counters afterwards. Many expectations rest on the sample's
 * layout, such as attribute positions and row counts, and change along with it.
 */
#include "reportdesigner/designer/designer_window.h"

#include "reportdesigner/designer/property_value_delegate.h"
#include "reportdesigner/tests/qt_test_application.h"
#include "reportdesigner/tests/report_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorlan {
namespace {

::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new testing::QtApplicationEnvironment);

using testing::ReadFile;
using testing::SampleReportText;
using testing::WriteFile;

// Answers the window's questions from the test and records what was asked.
struct ScriptedPrompts {
  // Cancel is the default, so a test that doesn't set an answer sees an unexpected question keep
  // the window open.
  SaveChoice save_choice = SaveChoice::kCancel;
  QString save_path;
  int save_questions = 0;
  int path_questions = 0;
  std::vector<QString> errors;

  // The callbacks capture this, so the object must outlive the window that uses them and must not
  // move meanwhile.
  DesignerPrompts Make() {
    return DesignerPrompts{
        .ask_save_changes =
            [this](QWidget*) {
              ++save_questions;
              return save_choice;
            },
        .ask_save_path =
            [this](QWidget*, const QString&) {
              ++path_questions;
              return save_path;
            },
        .show_error = [this](QWidget*, const QString& message) { errors.push_back(message); },
    };
  }
};

// Gives each test its own folder with a fresh copy of the sample. The prompts are a fixture
// member, so they outlive the windows that the test bodies create.
class DesignerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = WriteFile(dir_, QStringLiteral("guests.fr3"), SampleReportText().toUtf8());
  }

  // A report that can't be read is recorded as a failure, but a window over an empty report is
  // still returned, so callers never get null.
  std::unique_ptr<DesignerWindow> Open(const QString& path) {
    QString error;
    std::optional<ReportDocument> document = ReportDocument::FromFile(path, &error);
    EXPECT_TRUE(document.has_value()) << error.toStdString();
    auto window =
        std::make_unique<DesignerWindow>(document ? std::move(*document) : ReportDocument::Empty(), prompts_.Make());
    window->show();
    return window;
  }

  // Row of property `name` in the table, or -1.
  static int RowOf(const DesignerWindow& window, const QString& name) {
    // Searches the name column; the row found is also the attribute's index in the document.
    QTableWidget* table = window.PropertyTable();
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->item(row, 0)->text() == name) return row;
    }
    return -1;
  }

  // Index of the first element whose Name is `name`, or -1. It reads the document rather than the
  // tree, so it can check what the tree selected.
  static int ElementNamed(const DesignerWindow& window, const QString& name) {
    const ReportDocument& document = window.Document();
    for (int i = 0; i < document.ElementCount(); ++i) {
      const int a = document.Element(i).FindAttribute(QStringLiteral("Name"));
      if (a >= 0 && document.Element(i).attributes[static_cast<size_t>(a)].value == name) return i;
    }
    return -1;
  }

  QTemporaryDir dir_;
  QString path_;
  ScriptedPrompts prompts_;
};

TEST_F(DesignerWindowTest, ShowsTheReportTreeAndTheSelectedElementsProperties) {
  std::unique_ptr<DesignerWindow> window = Open(path_);
  EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("guests.fr3")));
  EXPECT_FALSE(window->isWindowModified());

  QTreeWidget* tree = window->ElementTree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  EXPECT_EQ(root->text(1), QStringLiteral("TfrxReport"));
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Page1"));
  EXPECT_EQ(root->child(1)->text(1), QStringLiteral("TfrxReportPage"));
  QTreeWidgetItem* title = root->child(1)->child(0);
  EXPECT_EQ(title->text(0), QStringLiteral("ReportTitle1"));
  // Expansion is only required of an item that has children.
  EXPECT_TRUE(title->isExpanded() || title->childCount() == 0);
  ASSERT_EQ(title->childCount(), 2);
  EXPECT_EQ(title->child(0)->text(0), QStringLiteral("Memo1"));
  EXPECT_EQ(title->child(1)->text(0), QStringLiteral("Extension"));  // unknown elements are listed too

  // The root is shown first; the script is a property like any other.
  EXPECT_EQ(window->SelectedElement(), 0);
  EXPECT_EQ(window->PropertyTable()->rowCount(), 5);
  EXPECT_GE(RowOf(*window, QStringLiteral("ScriptText.Text")), 0);

  // Selects through the tree as a click would, so this covers the signal connection and not just
  // SelectElement.
  tree->setCurrentItem(title->child(0));
  EXPECT_EQ(window->SelectedElement(), ElementNamed(*window, QStringLiteral("Memo1")));
  QTableWidget* table = window->PropertyTable();
  ASSERT_EQ(table->rowCount(), 4);
  EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("Text"));
  EXPECT_EQ(table->item(2, 1)->text(), QStringLiteral("宾客登记表"));
  // The name cell is read-only while the value cell beside it can be edited.
  EXPECT_FALSE(table->item(2, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(table->item(2, 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(DesignerWindowTest, TypingAValueAndSavingWritesOnlyThatChange) {
  std::unique_ptr<DesignerWindow> window = Open(path_);
  window->SelectElement(ElementNamed(*window, QStringLiteral("Memo1")));
  QTableWidget* table = window->PropertyTable();
  const int row = RowOf(*window, QStringLiteral("Left"));
  ASSERT_GE(row, 0);

  table->setCurrentCell(row, 1);
  // Opens the table's own editor, so the value takes the whole path from key presses through the
  // delegate to the document.
  table->editItem(table->item(row, 1));
  auto* editor = table->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  // Selected first, so that the typed text replaces the old value instead of being added to it.
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("10.5"));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the delegate commits from a queued call

  EXPECT_TRUE(window->Document().IsModified());
  EXPECT_TRUE(window->isWindowModified());
  window->SaveAction()->trigger();
  EXPECT_FALSE(window->isWindowModified());
  EXPECT_EQ(prompts_.path_questions, 0);  // the report has a name
  EXPECT_TRUE(prompts_.errors.empty());
  // Compares the whole file with the sample text after one replacement, so any reformatting
  // elsewhere in the file would fail here.
  EXPECT_EQ(ReadFile(path_),
            SampleReportText().replace(QStringLiteral("Left=\"3.78\""), QStringLiteral("Left=\"10.5\"")).toUtf8());
}

TEST_F(DesignerWindowTest, RenamingAnElementRelabelsItInTheTree) {
  std::unique_ptr<DesignerWindow> window = Open(path_);
  const int memo = ElementNamed(*window, QStringLiteral("Memo1"));
  window->SelectElement(memo);
  // Setting the cell's text emits itemChanged, which is the same entry point that a finished edit
  // uses.
  window->PropertyTable()->item(RowOf(*window, QStringLiteral("Name")), 1)->setText(QStringLiteral("GuestName"));
  EXPECT_EQ(window->ElementTree()->currentItem()->text(0), QStringLiteral("GuestName"));
  EXPECT_EQ(window->Document().Element(memo).attributes[0].value, QStringLiteral("GuestName"));
}

TEST_F(DesignerWindowTest, AValueTheFileCannotCarryIsRefusedAndShownBack) {
  std::unique_ptr<DesignerWindow> window = Open(path_);
  window->SelectElement(0);
  QTableWidgetItem* version = window->PropertyTable()->item(RowOf(*window, QStringLiteral("Version")), 1);
  // XML 1.0 doesn't allow the control character U+0001, so the document refuses the value.
  version->setText(QStringLiteral("4\x01"));
  // Exactly one message: restoring the old text must not be handled as a second edit.
  EXPECT_EQ(prompts_.errors.size(), 1u);
  EXPECT_EQ(version->text(), QStringLiteral("4.9"));
  EXPECT_FALSE(window->Document().IsModified());
}

TEST_F(DesignerWindowTest, MultiLineValuesKeepTheirLineBreaks) {
  std::unique_ptr<DesignerWindow> window = Open(path_);
  window->SelectElement(0);
  QTableWidget* table = window->PropertyTable();
  const QModelIndex index = table->model()->index(RowOf(*window, QStringLiteral("ScriptText.Text")), 1);
  // Called directly instead of through the table, so the text at each step of the conversion can
  // be checked.
  PropertyValueDelegate delegate;
  QStyleOptionViewItem option;
  std::unique_ptr<QWidget> editor(delegate.createEditor(table->viewport(), option, index));
  auto* text_edit = qobject_cast<QPlainTextEdit*>(editor.get());
  ASSERT_NE(text_edit, nullptr);
  delegate.setEditorData(text_edit, index);
  // The editor sees plain LF, although the stored value uses CR LF.
  EXPECT_EQ(text_edit->toPlainText(), QStringLiteral("begin\n  DeleteFile('x');\nend."));
  text_edit->setPlainText(QStringLiteral("begin\nend."));
  delegate.setModelData(text_edit, table->model(), index);
  // The LF set in the editor comes back as CR LF, the style of the value it replaces.
  EXPECT_EQ(window->Document().Element(0).attributes[3].value, QStringLiteral("begin\r\nend."));

  // A one-line value gets the ordinary line editor.
  const QModelIndex version = table->model()->index(RowOf(*window, QStringLiteral("Version")), 1);
  std::unique_ptr<QWidget> line(delegate.createEditor(table->viewport(), option, version));
  EXPECT_NE(qobject_cast<QLineEdit*>(line.get()), nullptr);
}

TEST_F(DesignerWindowTest, AnUntitledReportAsksWhereToSave) {
  DesignerWindow window(ReportDocument::Empty(), prompts_.Make());
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("未命名")));
  EXPECT_EQ(window.ElementTree()->topLevelItemCount(), 1);

  // An empty path is how the prompt reports a cancelled dialog; Save must then return false and
  // leave the report unnamed.
  prompts_.save_path.clear();  // the user cancels the dialog
  EXPECT_FALSE(window.Save());
  EXPECT_EQ(prompts_.path_questions, 1);
  EXPECT_TRUE(window.Document().FileName().isEmpty());

  prompts_.save_path = dir_.filePath(QStringLiteral("new.fr3"));
  EXPECT_TRUE(window.Save());
  // The counter runs on from the cancelled attempt, so the second question makes it 2.
  EXPECT_EQ(prompts_.path_questions, 2);
  EXPECT_EQ(window.Document().FileName(), prompts_.save_path);
  EXPECT_TRUE(window.windowTitle().contains(QStringLiteral("new.fr3")));
  EXPECT_EQ(ReadFile(prompts_.save_path), ReportDocument::Empty().ToBytes());
}

TEST_F(DesignerWindowTest, ASaveThatFailsIsReported) {
  std::unique_ptr<DesignerWindow> window = Open(path_);
  // The parent folder doesn't exist, so the file can't be created there.
  prompts_.save_path = dir_.filePath(QStringLiteral("missing/folder/x.fr3"));
  EXPECT_FALSE(window->SaveAs());
  ASSERT_EQ(prompts_.errors.size(), 1u);
  EXPECT_TRUE(prompts_.errors[0].contains(QStringLiteral("x.fr3")));
  // A failed Save As must not move the report to the new path; a later Save still goes to the old
  // file.
  EXPECT_EQ(window->Document().FileName(), path_);
}

// One row for each answer: whether the window closes, and whether the file on disk changes.
TEST_F(DesignerWindowTest, ClosingWithEditsAsksFirst) {
  const struct {
    SaveChoice choice;
    bool closes;
    bool saved;
  } cases[] = {
      {SaveChoice::kCancel, false, false},
      {SaveChoice::kDiscard, true, false},
      {SaveChoice::kSave, true, true},
  };
  const QByteArray original = ReadFile(path_);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.choice));
    // The file is put back to its starting bytes in each round, so a save in one case can't affect
    // the next.
    ASSERT_TRUE(QFile::remove(path_));
    ASSERT_EQ(WriteFile(dir_, QStringLiteral("guests.fr3"), original), path_);
    // Resets the counters and errors as well as the answer. The window of the previous round is
    // already gone, so no callback is in use.
    prompts_ = ScriptedPrompts();
    prompts_.save_choice = c.choice;
    std::unique_ptr<DesignerWindow> window = Open(path_);
    // An edit is needed to make the document modified; without one, closing asks nothing.
    window->PropertyTable()->item(RowOf(*window, QStringLiteral("Version")), 1)->setText(QStringLiteral("5"));

    // close() returns false when closeEvent ignores the event.
    EXPECT_EQ(window->close(), c.closes);
    EXPECT_EQ(prompts_.save_questions, 1);
    EXPECT_EQ(window->isVisible(), !c.closes);
    // Any difference from the starting bytes counts as saved, so this also shows that discarding
    // and cancelling leave the file alone.
    EXPECT_EQ(ReadFile(path_) != original, c.saved);
  }
}

TEST_F(DesignerWindowTest, ClosingWithoutEditsAsksNothing) {
  std::unique_ptr<DesignerWindow> window = Open(path_);
  EXPECT_TRUE(window->close());
  // With the default answer of Cancel, a question asked here would also have kept the window open.
  EXPECT_EQ(prompts_.save_questions, 0);
}

}  // namespace
}  // namespace quorlan
