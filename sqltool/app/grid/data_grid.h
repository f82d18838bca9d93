// One result of a run in a grid: titles in the header, row numbers at the
// left, texts straight from the rows. Each column is sized once to its
// widest text over all rows, measured in the grid's font with the margins
// the style draws, up to a cap; a text cut at the cap shows whole in a
// tooltip, wrapped to fit the screen. The row-number column widens as the user scrolls.
#pragma once

#include <QTableView>

#include "sqltool/app/grid/row_data_model.h"

namespace lunvar {

class DataGrid : public QTableView {
  Q_OBJECT

 public:
  explicit DataGrid(RowDataList rows, QWidget* parent = nullptr);

  const RowDataList& rows() const { return model_->rows(); }
  // The selected block as tab-separated text, each row ending in CR LF.
  QString SelectionAsText() const;
  // Width of the row-number column.
  int RowNumberColumnWidth() const;
  void AutoSizeColumns();
  // Whether the cell's whole text fits its column.
  bool CellTextFits(const QModelIndex& index) const;

 signals:
  void copyRequested();

 protected:
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AdjustIndicatorWidth();
  // What a cell draws beside its text: the style's text margins and the
  // grid line.
  int CellMargin() const;
  // Width of a row-number header section showing `text`, or any number of
  // as many digits, in bold as the current row's number is drawn.
  int HeaderSectionWidth(const QString& text) const;
  // A cell's whole value as its tooltip at `global_pos` shows it: wrapped
  // to fit the screen there.
  QString ToolTipText(const QString& value, const QPoint& global_pos) const;
  int TopRow() const;  // grid row at the top, the title row counting as 0
  int VisibleRows() const;

  RowDataModel* model_;
  int last_top_row_ = -1;
};

}  // namespace lunvar
