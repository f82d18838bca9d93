#include "sqltool/app/grid/data_grid.h"

#include <QAction>
#include <QHeaderView>

#include "sqltool/core/grid/grid_layout.h"

namespace lunvar {
namespace {

TextWidth WidthIn(const QFontMetrics& metrics) {
  return [metrics](std::string_view text) {
    return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
  };
}

}  // namespace

DataGrid::DataGrid(RowDataList rows, QWidget* parent)
    : QTableView(parent), model_(new RowDataModel(std::move(rows), this)) {
  setModel(model_);
  setFrameShape(QFrame::StyledPanel);
  setFrameShadow(QFrame::Sunken);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kGridRowHeight);
  verticalHeader()->setMinimumSectionSize(kGridRowHeight);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* copy = new QAction(QStringLiteral("复制"), this);
  connect(copy, &QAction::triggered, this, &DataGrid::copyRequested);
  addAction(copy);
  verticalHeader()->setFixedWidth(kRowNumberMinWidth);
  AutoSizeColumns();
}

int DataGrid::TopRow() const {
  int row = rowAt(0);
  return (row < 0 ? 0 : row) + 1;
}

int DataGrid::VisibleRows() const {
  int height = viewport()->height();
  return height > 0 ? height / kGridRowHeight : 0;
}

void DataGrid::AutoSizeColumns() {
  const RowDataList& data = model_->rows();
  const TextWidth width = WidthIn(QFontMetrics(font()));
  const TextWidth title_width = WidthIn(QFontMetrics(horizontalHeader()->font()));
  for (std::size_t c = 0; c < data.column_count(); ++c) {
    int w = ColumnWidth(data, c, TopRow(), VisibleRows(), width);
    w = std::max(w, title_width(data.ColumnName(c)) + kCellPadding);
    setColumnWidth(static_cast<int>(c), w);
  }
}

void DataGrid::AdjustIndicatorWidth() {
  const int top = TopRow();
  if (top == last_top_row_) return;
  last_top_row_ = top;
  if (model_->rows().row_count() == 0) return;
  verticalHeader()->setFixedWidth(RowNumberWidth(top, VisibleRows(), WidthIn(QFontMetrics(verticalHeader()->font()))));
}

int DataGrid::RowNumberColumnWidth() const { return verticalHeader()->width(); }

void DataGrid::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  AdjustIndicatorWidth();
}

QString DataGrid::SelectionAsText() const {
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) return QString();
  const QItemSelectionRange& range = selection.first();
  return QString::fromUtf8(
      lunvar::SelectionAsText(model_->rows(), range.left(), range.top(), range.right(), range.bottom()));
}

}  // namespace lunvar
