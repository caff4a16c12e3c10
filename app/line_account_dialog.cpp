/*
 * Implements the window that lists the raw file lines the last report left unused, built on
 * ReportWindow's content area and close button. refresh rebuilds everything from the controller:
 * the whole raw file goes into a fixed-width read-only view, and each not-used line gets a list
 * row with its number, record kind and reason. Selecting a row reads the line number stored in the
 * item's user data and passes it to showFileLine, which scrolls the view there and shades that
 * line.
 */
#include "app/line_account_dialog.h"

#include "app/workflow_controller.h"
#include "common/language.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTextBlock>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace trelvio {

LineAccountDialog::LineAccountDialog(WorkflowController& controller, QWidget* parent)
    : ReportWindow(controller, parent, QStringLiteral("LineAccountFrm"), QString::fromUtf8("Konto wierszy pliku RAW"))
{
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("LabelSummary"));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListNotUsed"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->header()->setStretchLastSection(true);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &LineAccountDialog::selectionChanged);

    raw_ = new QPlainTextEdit(this);
    raw_->setObjectName(QStringLiteral("MemoRaw"));
    raw_->setReadOnly(true);
    raw_->setLineWrapMode(QPlainTextEdit::NoWrap);
    raw_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The cursor shows where the selected line is even while the list has the focus.
    raw_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(list_);
    splitter->addWidget(raw_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);

    content()->addWidget(summary_);
    content()->addWidget(splitter, 1);
    addCloseButton();
    resize(1180, 620);
}

void LineAccountDialog::refresh()
{
    list_->clear();
    list_->setHeaderLabels({TranslateMsg("msgLineAccountLine", "Wiersz"),
                            TranslateMsg("msgLineAccountRecord", "Rekord"),
                            TranslateMsg("msgLineAccountReason", "Powód")});
    const std::vector<LineAccountRow> rows = controller_.lineAccountRows();
    const RawLines& file = controller_.shownFileLines();
    // The file text is shown only when the controller has account rows; with none, the view is
    // cleared.
    raw_->setPlainText(rows.empty() ? QString() : file.join(QLatin1Char('\n')));
    // The previous highlight belongs to the old text, so it is removed.
    raw_->setExtraSelections({});

    int notUsed = 0;
    for (const LineAccountRow& row : rows) {
        // Only NotUsed rows are listed and counted; rows of every other class are skipped.
        if (row.cls != LineClass::NotUsed)
            continue;
        ++notUsed;
        auto* item = new QTreeWidgetItem(list_, {QString::number(row.sourceLine), row.kind, row.reason});
        item->setData(0, Qt::UserRole, row.sourceLine);
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        // Reasons run longer than the column; the line's own text helps too.
        const int index = row.sourceLine - 1;
        item->setToolTip(2, row.reason);
        if (index >= 0 && index < file.size())
            item->setToolTip(0, file[index]);
    }
    list_->resizeColumnToContents(0);
    list_->resizeColumnToContents(1);
    // %1 is the shown file's line count and %2 the listed rows, for example "Wierszy pliku: 240,
    // nieużytych w raporcie: 3".
    summary_->setText(TranslateMsg("msgLineAccountSummary", "Wierszy pliku: %1, nieużytych w raporcie: %2")
                          .arg(file.size())
                          .arg(notUsed));
}

void LineAccountDialog::selectionChanged()
{
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (!selected.isEmpty())
        showFileLine(selected.first()->data(0, Qt::UserRole).toInt());
}

void LineAccountDialog::showFileLine(int line)
{
    // Line 0: made by a conversion, found in no single line of the file.
    const QTextBlock block = raw_->document()->findBlockByNumber(line - 1);
    if (line < 1 || !block.isValid())
        return;
    QTextCursor cursor(block);
    raw_->setTextCursor(cursor);
    raw_->centerCursor();
    QTextEdit::ExtraSelection mark;
    mark.cursor = cursor;
    // The highlight colour is lightened by a factor of 1.6 so the text stays readable, and
    // FullWidthSelection shades the whole row rather than only its characters.
    mark.format.setBackground(palette().color(QPalette::Highlight).lighter(160));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    raw_->setExtraSelections({mark});
}

} // namespace trelvio
