// The designer window: the report's elements as a tree (report, pages,
// bands, objects and whatever else the file holds), the properties of the
// selected element in a table whose values can be edited, and Save / Save As.
// A thin view over ReportDocument, which does all reading and writing.
#pragma once

#include "reportdesigner/core/report_document.h"
#include "reportdesigner/designer/designer_prompts.h"

#include <QMainWindow>

class QAction;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

namespace quorlan {

// Owns its document. Closing the window with unsaved edits asks through
// `prompts` whether to save; the window stays open when the user cancels or
// the save fails.
class DesignerWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit DesignerWindow(ReportDocument document, DesignerPrompts prompts = DesignerPrompts::Standard(),
                          QWidget* parent = nullptr);
  ~DesignerWindow() override;

  const ReportDocument& Document() const { return document_; }

  // Saves to the report's file, or asks for one first when it has none.
  // True when the report was written.
  bool Save();
  // Asks for a file and saves there. True when the report was written.
  bool SaveAs();

  // Shows the properties of element `index` (selects it in the tree).
  void SelectElement(int index);
  int SelectedElement() const;

  QTreeWidget* ElementTree() const { return tree_; }
  QTableWidget* PropertyTable() const { return properties_; }
  QAction* SaveAction() const { return save_action_; }
  QAction* SaveAsAction() const { return save_as_action_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void FillTree();
  void ShowProperties(int element);
  void OnPropertyChanged(QTableWidgetItem* item);
  bool SaveTo(const QString& path);
  void UpdateTitle();
  void UpdateTreeLabel(int element);

  ReportDocument document_;
  const DesignerPrompts prompts_;
  QTreeWidget* tree_ = nullptr;
  QTableWidget* properties_ = nullptr;
  QAction* save_action_ = nullptr;
  QAction* save_as_action_ = nullptr;
  std::vector<QTreeWidgetItem*> items_;  // tree item of each element, by index
  int shown_element_ = -1;
};

}  // namespace quorlan
