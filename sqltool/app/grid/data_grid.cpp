#include "sqltool/app/grid/data_grid.h"

#include <QAction>
#include <QHelpEvent>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QGuiApplication>
#include <QScreen>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <vector>

#include "sqltool/app/grid/value_tooltip.h"
#include "sqltool/core/grid/grid_layout.h"

namespace lunvar {
namespace {

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Whole pixels a text takes; a fraction of one still needs the pixel.
int Ceil(qreal width) { return static_cast<int>(std::ceil(width - 1e-6)); }

// Texts measured in `font`, each character's width kept once.
TextMeasure MeasureIn(const QFont& font) {
  auto metrics = std::make_shared<QFontMetricsF>(font);
  auto widths = std::make_shared<std::vector<double>>(0x10000, -2.0);
  return TextMeasure{
      .text = [metrics](std::string_view text) { return metrics->horizontalAdvance(FromUtf8(text)); },
      .character = [metrics, widths](char32_t code) {
        // Surrogates and characters past the first plane are measured in
        // their texts.
        if (code >= 0x10000 || (code >= 0xD800 && code < 0xE000)) return -1.0;
        double& w = (*widths)[code];
        if (w == -2.0) w = metrics->horizontalAdvance(QChar(static_cast<char16_t>(code)));
        return w;
      },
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
  AdjustIndicatorWidth();
}

int DataGrid::TopRow() const {
  int row = rowAt(0);
  return (row < 0 ? 0 : row) + 1;
}

int DataGrid::VisibleRows() const {
  int height = viewport()->height();
  return height > 0 ? height / kGridRowHeight : 0;
}

int DataGrid::CellMargin() const {
  // The style insets a cell's text by this much on either side, and the
  // grid line takes the cell's last pixel.
  const int text_margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  return 2 * text_margin + (showGrid() ? 1 : 0);
}

int DataGrid::HeaderSectionWidth(const QString& text) const {
  QHeaderView* header = verticalHeader();
  // The numbers of the current and selected rows are drawn bold.
  QFont bold = header->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  // Every number of as many digits must fit, whatever digits it has.
  QChar widest = u'0';
  for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
    if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest)) widest = QChar(digit);
  }
  QString shown = text;
  for (QChar& c : shown) {
    if (c.isDigit()) c = widest;
  }
  QStyleOptionHeader option;
  option.initFrom(header);
  option.orientation = Qt::Vertical;
  option.text = shown;
  option.fontMetrics = metrics;
  return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
}

void DataGrid::AutoSizeColumns() {
  const RowDataList& data = model_->rows();
  const TextMeasure measure = MeasureIn(font());
  const int margin = CellMargin();
  for (std::size_t c = 0; c < data.column_count(); ++c) {
    const int title = horizontalHeader()->sectionSizeHint(static_cast<int>(c));
    setColumnWidth(static_cast<int>(c), ColumnWidth(data, c, measure, margin, title));
  }
}

void DataGrid::AdjustIndicatorWidth() {
  const int top = TopRow();
  if (top == last_top_row_) return;
  last_top_row_ = top;
  if (model_->rows().row_count() == 0) return;
  const int width = RowNumberWidth(top, VisibleRows(),
                                   [this](std::string_view text) { return HeaderSectionWidth(FromUtf8(text)); });
  if (width == verticalHeader()->width()) return;
  verticalHeader()->setFixedWidth(width);
  // The cells move aside for the wider numbers; a header that only grew
  // would cover the first column. Queued: this runs while scrolling.
  QMetaObject::invokeMethod(this, "updateGeometries", Qt::QueuedConnection);
}

void DataGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // More rows may be in view now.
  last_top_row_ = -1;
  AdjustIndicatorWidth();
}

bool DataGrid::CellTextFits(const QModelIndex& index) const {
  const QString text = index.data().toString();
  return Ceil(QFontMetricsF(font()).horizontalAdvance(text)) + CellMargin() <= columnWidth(index.column());
}

bool DataGrid::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
  // A text cut at the column's width shows whole in a tooltip, in lines
  // that fit the screen.
  auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = indexAt(help->pos());
  if (index.isValid() && !CellTextFits(index)) {
    QToolTip::showText(help->globalPos(), ToolTipText(index.data().toString(), help->globalPos()), viewport(),
                       visualRect(index));
  } else {
    QToolTip::hideText();
  }
  return true;
}

QString DataGrid::ToolTipText(const QString& value, const QPoint& global_pos) const {
  const QScreen* screen = QGuiApplication::screenAt(global_pos);
  if (screen == nullptr) screen = this->screen();
  const QRect room = screen->availableGeometry();
  const QFont font = QToolTip::font();
  const QFontMetrics metrics(font);
  // Lines as wide as two capped columns read well; the tooltip's frame and
  // margins take a few pixels on either side.
  constexpr int kFrame = 16;
  const int width = std::max(metrics.averageCharWidth(), std::min(2 * kMaxColumnWidth, room.width() - 2 * kFrame));
  const int lines = (room.height() - 2 * kFrame) / std::max(1, metrics.lineSpacing());
  return WrapValue(value, font, width, lines);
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
