#pragma once
// An editable string grid whose header row carries one specification per column: character 1
// the kind ("f", "x", "y", "z", "X", "Y", "Z" fixed-point numbers, "i" whole numbers, anything
// else text), character 2 the decimals, character 3 "z" to replace a cell's text by its
// formatted form when the cell is left, character 5 the alignment ("l", "c", else right) and
// the title from character 6. Cells keep the text as typed; only their display is formatted.
//
// Rows are counted the way the header-row grid counts them: row 0 is the header, data rows
// start at 1, and RowCount() includes the header row.

#include <QStringList>
#include <QTableWidget>

namespace trelvio {

class TMvGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TMvGrid(int colCount, QWidget* parent = nullptr);
    ~TMvGrid() override;

    // The header specifications, one per column. Lines past the last column are ignored; a line
    // shorter than 6 characters is a text column titled by it.
    QStringList Naglowek() const { return specs_; }
    void setNaglowek(const QStringList& specs);

    int RowCount() const { return rowCount() + 1; }
    // At least the header row and one data row.
    void SetRowCount(int count);
    // Row 0 gives the column's specification.
    QString Cells(int col, int row) const;
    void SetCell(int col, int row, const QString& text);
    // The cell as the grid shows it.
    QString DisplayText(int col, int row) const;

    // Column 0 of data rows shows the row number.
    bool rowNumbering() const { return rowNumbering_; }
    void setRowNumbering(bool on);
    // The keys that append, insert and delete rows.
    bool rowCountChanging() const { return rowCountChanging_; }
    void setRowCountChanging(bool on) { rowCountChanging_ = on; }

    // F5 marks: a shaded row-number cell.
    bool IsMarked(int row) const;

    // Empties every data row and leaves one.
    void ClearGrid();

    // Formats text for a column by its specification.
    QString FormatCell(int col, const QString& text) const;
    Qt::Alignment CellAlignment(int col) const;

    // The current data row (1-based), 0 without one.
    int Row() const { return currentRow() + 1; }
    int Col() const { return currentColumn(); }
    // A cell editor is open.
    bool isEditing() const { return state() == EditingState; }

Q_SIGNALS:
    // Any cell text or the number of rows changed.
    void contentsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class MvGridDelegate;
    QChar specChar(int col, int position) const;
    void moveAfterEnter();
    void appendRow();
    void insertRowAt(int tableRow);
    void deleteRowAt(int tableRow);
    void toggleMark(int tableRow);
    void cellLeft(int tableRow, int col);
    void updateTitles();

    QStringList specs_;
    bool rowNumbering_ = true;
    bool rowCountChanging_ = true;
};

} // namespace trelvio
