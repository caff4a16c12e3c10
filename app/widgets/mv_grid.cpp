/*
 * Column specifications are kept in specs_, apart from the table items, which hold only data rows.
 * The delegate asks the grid for each cell's display text, alignment and mark, so formatting never
 * changes stored text. The exception is "z" columns, which cellLeft rewrites when the current cell
 * moves away. Public row numbers are 1-based with row 0 for the header, while QTableWidget rows
 * start at 0 for the first data row, so every conversion adds or subtracts one. keyPressEvent and
 * the delegate's Enter filter drive the helpers that append, insert, delete and mark rows.
 */
#include "app/widgets/mv_grid.h"

#include "common/numbers.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <utility>

namespace trelvio {

namespace {

// A mark lives under this role in the column-0 item of a row, apart from that item's text.
constexpr int kMarkRole = Qt::UserRole + 1;
constexpr int kTitleStart = 5;   // 0-based: the title starts at character 6

QString normalizedSpec(const QString& spec)
{
    // A spec too short to reach the title gets the five-character default prefix. So "Nr" becomes
    // "t    Nr": a text column titled "Nr".
    return spec.size() < kTitleStart + 1 ? QStringLiteral("t    ") + spec : spec;
}

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

// Shows cells in their formatted form, draws the row numbers and marks, and turns Enter in an
// editor into the grid's move to the next cell.
class MvGridDelegate : public QStyledItemDelegate {
public:
    explicit MvGridDelegate(TMvGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // While numbering is on, no editor opens on the row-number column.
        if (index.column() == 0 && grid_->rowNumbering())
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int col = index.column();
        // Table rows count from 0, the grid's data rows from 1.
        const int row = index.row() + 1;
        option->text = grid_->DisplayText(col, row);
        option->features |= QStyleOptionViewItem::HasDisplay;
        option->displayAlignment = grid_->CellAlignment(col) | Qt::AlignVCenter;
        if (col == 0 && grid_->IsMarked(row))
            option->backgroundBrush = option->palette.brush(QPalette::Mid);
    }

    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
            auto* widget = static_cast<QWidget*>(editor);
            // Committing before closing keeps the typed text; the grid then moves on and opens the
            // next editor.
            Q_EMIT commitData(widget);
            Q_EMIT closeEditor(widget, QAbstractItemDelegate::NoHint);
            grid_->moveAfterEnter();
            // Returning true keeps Enter from reaching the editor or the view.
            return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    TMvGrid* grid_;
};

// Starts with one data row, and every column is a text column with an empty title.
TMvGrid::TMvGrid(int colCount, QWidget* parent) : QTableWidget(1, colCount, parent)
{
    for (int c = 0; c < colCount; ++c)
        specs_ << QStringLiteral("t    ");
    setItemDelegate(new MvGridDelegate(this));
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    updateTitles();
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int, int, int previousRow, int previousCol) { cellLeft(previousRow, previousCol); });
    // Text edits, mark toggles, row changes and resets all surface as contentsChanged.
    connect(model(), &QAbstractItemModel::dataChanged, this, &TMvGrid::contentsChanged);
    connect(model(), &QAbstractItemModel::rowsInserted, this, &TMvGrid::contentsChanged);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &TMvGrid::contentsChanged);
    connect(model(), &QAbstractItemModel::modelReset, this, &TMvGrid::contentsChanged);
}

// The model dies among the view's children and resets on its way out; by then the grid is gone.
TMvGrid::~TMvGrid() { disconnect(model(), nullptr, this, nullptr); }

void TMvGrid::setNaglowek(const QStringList& specs)
{
    // Specs past the last column are ignored; columns without a new spec keep their old one.
    for (int c = 0; c < columnCount() && c < specs.size(); ++c)
        specs_[c] = normalizedSpec(specs.at(c));
    updateTitles();
    viewport()->update();
}

void TMvGrid::updateTitles()
{
    QStringList titles;
    for (const QString& spec : std::as_const(specs_))
        titles << spec.mid(kTitleStart);
    setHorizontalHeaderLabels(titles);
}

// The count includes the header row. For example, 5 gives 4 data rows, and 0 or 1 still give one.
void TMvGrid::SetRowCount(int count) { setRowCount(std::max(count, 2) - 1); }

QString TMvGrid::Cells(int col, int row) const
{
    if (col < 0 || col >= columnCount())
        return {};
    if (row == 0)
        return specs_.at(col);
    const QTableWidgetItem* it = item(row - 1, col);
    return it ? it->text() : QString();
}

void TMvGrid::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || col >= columnCount())
        return;
    if (row == 0) {
        specs_[col] = normalizedSpec(text);
        updateTitles();
        return;
    }
    // Rows past the last data row are ignored, not added.
    if (row < 1 || row > rowCount())
        return;
    if (QTableWidgetItem* it = item(row - 1, col))
        it->setText(text);
    else
        setItem(row - 1, col, new QTableWidgetItem(text));
}

QString TMvGrid::DisplayText(int col, int row) const
{
    if (row == 0)
        return Cells(col, 0).mid(kTitleStart);
    // With numbering on, column 0 of data rows shows the row number instead of its stored text.
    if (col == 0 && row >= 1 && rowNumbering_)
        return QString::number(row);
    return FormatCell(col, Cells(col, row));
}

void TMvGrid::setRowNumbering(bool on)
{
    rowNumbering_ = on;
    viewport()->update();
}

QChar TMvGrid::specChar(int col, int position) const
{
    if (col < 0 || col >= specs_.size())
        return {};
    const QString& spec = specs_.at(col);
    return position < spec.size() ? spec.at(position) : QChar();
}

QString TMvGrid::FormatCell(int col, const QString& text) const
{
    if (text.isEmpty())
        return text;
    const QChar kind = specChar(col, 0);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto value = static_cast<double>(ParseFloat(text));
    // The second spec character, if a digit, sets the decimals: "f3" shows three. A non-digit
    // gives none, and group separators are left out.
    if (QStringLiteral("fxyzXYZ").contains(kind)) {
        const QChar d = specChar(col, 1);
        return locale.toString(value, 'f', d.isDigit() ? d.digitValue() : 0);
    }
    if (kind == QLatin1Char('i'))
        return locale.toString(static_cast<qlonglong>(std::llrint(value)));   // ties to even
    return text;
}

Qt::Alignment TMvGrid::CellAlignment(int col) const
{
    // Position 4 is the spec's fifth character.
    const QChar a = specChar(col, 4);
    if (a == QLatin1Char('l'))
        return Qt::AlignLeft;
    if (a == QLatin1Char('c'))
        return Qt::AlignHCenter;
    return Qt::AlignRight;
}

bool TMvGrid::IsMarked(int row) const
{
    const QTableWidgetItem* it = item(row - 1, 0);
    return it && it->data(kMarkRole).toBool();
}

void TMvGrid::ClearGrid()
{
    clearContents();
    setRowCount(1);
}

void TMvGrid::cellLeft(int tableRow, int col)
{
    // Called with the previously current cell, which is -1 on the first selection. Only "z"
    // columns are rewritten.
    if (tableRow < 0 || col < 0 || specChar(col, 2) != QLatin1Char('z'))
        return;
    const QString text = Cells(col, tableRow + 1);
    const QString formatted = FormatCell(col, text);
    // Writes only when the text changed, which avoids a needless dataChanged and contentsChanged.
    if (formatted != text)
        SetCell(col, tableRow + 1, formatted);
}

void TMvGrid::appendRow() { insertRow(rowCount()); }

void TMvGrid::insertRowAt(int tableRow) { insertRow(std::max(tableRow, 0)); }

void TMvGrid::deleteRowAt(int tableRow)
{
    if (tableRow < 0)
        return;
    // The last data row is emptied instead of removed, so at least one data row always stays.
    if (rowCount() > 1) {
        removeRow(tableRow);
        return;
    }
    for (int c = 0; c < columnCount(); ++c)
        delete takeItem(tableRow, c);
}

void TMvGrid::toggleMark(int tableRow)
{
    if (tableRow < 0)
        return;
    QTableWidgetItem* it = item(tableRow, 0);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(tableRow, 0, it);
    }
    it->setData(kMarkRole, !it->data(kMarkRole).toBool());
}

void TMvGrid::moveAfterEnter()
{
    int row = currentRow();
    // Past the last column the move wraps to column 1 of the next row, skipping column 0. On the
    // last row a new row is appended only when row changing is on. Otherwise the cursor stays and
    // no editor reopens.
    int col = currentColumn() + 1;
    if (col >= columnCount()) {
        if (row == rowCount() - 1) {
            if (!rowCountChanging_)
                return;
            appendRow();
        }
        ++row;
        col = 1;
    }
    setCurrentCell(row, col);
    edit(currentIndex());
}

void TMvGrid::keyPressEvent(QKeyEvent* event)
{
    const int row = currentRow();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // F5 toggles the current row's mark and steps down one row; on the last row it stays put.
    if (event->key() == Qt::Key_F5) {
        toggleMark(row);
        if (row + 1 < rowCount())
            setCurrentCell(row + 1, std::max(currentColumn(), 0));
        return;
    }
    if (isEnter(event) && state() != QAbstractItemView::EditingState) {
        // Enter outside an editor opens one, first stepping off the row-number column.
        if (currentColumn() == 0 && rowNumbering_ && columnCount() > 1)
            setCurrentCell(std::max(row, 0), 1);
        edit(currentIndex());
        return;
    }
    if (rowCountChanging_) {
        // Down on the last row appends a row instead of stopping there.
        if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && row == rowCount() - 1) {
            appendRow();
            setCurrentCell(row + 1, std::max(currentColumn(), 0));
            return;
        }
        if (ctrl && event->key() == Qt::Key_W) {
            // Ctrl+W inserts above the current row; with no current row (-1) it inserts at the
            // top.
            insertRowAt(row);
            setCurrentCell(std::max(row, 0), std::max(currentColumn(), 0));
            return;
        }
        if (ctrl && event->key() == Qt::Key_K) {
            // Ctrl+K removes the current row, or empties it when it is the only one.
            deleteRowAt(row);
            return;
        }
    }
    QTableWidget::keyPressEvent(event);
}

} // namespace trelvio
