// A table model over one fetched result; it owns the rows and hands out the
// texts in place, without copies of its own.
#pragma once

#include <QAbstractTableModel>

#include "sqltool/core/rows/row_data_list.h"

namespace lunvar {

class RowDataModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit RowDataModel(RowDataList rows, QObject* parent = nullptr);

  const RowDataList& rows() const { return rows_; }

  // A result without rows shows one empty row without a number.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  const RowDataList rows_;
};

}  // namespace lunvar
