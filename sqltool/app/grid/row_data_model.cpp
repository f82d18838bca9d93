/*
 * Serves one fetched result to Qt's views. The counts size the grid, and data and headerData build
 * strings from the UTF-8 cells and column names each time a view asks. The rows are moved in once
 * and stay constant, so nothing here has to signal a change or a reset.
 */
#include "sqltool/app/grid/row_data_model.h"

namespace lunvar {

RowDataModel::RowDataModel(RowDataList rows, QObject* parent) : QAbstractTableModel(parent), rows_(std::move(rows)) {}

int RowDataModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return rows_.row_count() == 0 ? 1 : static_cast<int>(rows_.row_count());
}

int RowDataModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.column_count());
}

QVariant RowDataModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return QVariant();
  const auto r = static_cast<std::size_t>(index.row());
  const auto c = static_cast<std::size_t>(index.column());
  // For an empty result rowCount() reports 1 while row_count() is 0, so row 0 stops here and
  // cell() is not asked for it.
  if (r >= rows_.row_count() || c >= rows_.column_count()) return QVariant();
  const std::string_view text = rows_.cell(r, c);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant RowDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole || section < 0) return QVariant();
  if (orientation == Qt::Horizontal) {
    if (static_cast<std::size_t>(section) >= rows_.column_count()) return QVariant();
    return QString::fromStdString(rows_.ColumnName(static_cast<std::size_t>(section)));
  }
  if (rows_.row_count() == 0) return QString();
  return QString::number(section + 1);
}

}  // namespace lunvar
