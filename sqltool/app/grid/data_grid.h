// One result of a run in a grid: titles in the header, row numbers at the
// left, texts straight from the rows. Columns are sized to the first rows
// once; the row-number column widens as the user scrolls.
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

 signals:
  void copyRequested();

 protected:
  void scrollContentsBy(int dx, int dy) override;

 private:
  void AdjustIndicatorWidth();
  int TopRow() const;  // grid row at the top, the title row counting as 0
  int VisibleRows() const;

  RowDataModel* model_;
  int last_top_row_ = -1;
};

}  // namespace lunvar
