/*
 * Implements the modeless antenna height correction window: a read-only pale yellow note above a
 * four-column grid, with two buttons below. Every change to the grid's contents hands the rows to
 * the controller. The refresh button hands them over again and then reloads the raw file. Texts
 * are built in Polish and replaced by the language file's messages each time the window is shown.
 */
#include "app/antenna_window.h"

#include "app/translate.h"
#include "app/widgets/mv_grid.h"
#include "app/workflow_controller.h"
#include "common/language.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trelvio {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const char kInfo[] = "W poniższej tabelce można wpisać wysokość anteny, która ma zastąpić \n"
                     "oryginalną wartość z pliku źródłowego. Można wpisać wiele wysokości dla \n"
                     "różnych zakresów punktów. Jeśłi zmiana ma dotyczyć tylko jednego punktu, \n"
                     "wystarczy wypełnić kolumnę \"Od punktu\".";

// These are four column headers, one per line. plainLines turns the CR LF breaks into LF before
// the split, which gives the four strings the grid takes.
const char kHeader[] = "t   ll.p.\r\nf3   Wysokość anteny\r\nt   lOd punktu\r\nt   lDo punktu";

// Language files break lines with CR LF, CR or LF alike.
QString plainLines(QString text)
{
    // CR LF has to be replaced first. If each lone CR were replaced first, every CR LF would
    // become two line breaks and add an empty header.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

TAntHCorFrm::TAntHCorFrm(WorkflowController& controller, QWidget* parent) : QDialog(parent), controller_(controller)
{
    setObjectName(QStringLiteral("AntHCorFrm"));
    setWindowTitle(u("Korekta wysokości anteny"));
    setModal(false);

    memo_ = new QPlainTextEdit(u(kInfo), this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    memo_->setFrameShape(QFrame::NoFrame);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette light = memo_->palette();
    light.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xE8));
    memo_->setPalette(light);
    // The height is exactly four text lines plus 12 pixels, matching the four-line note. With a
    // 15-pixel line spacing that is 72 pixels.
    memo_->setFixedHeight(memo_->fontMetrics().lineSpacing() * 4 + 12);

    grid_ = new TMvGrid(4, this);
    grid_->setObjectName(QStringLiteral("GridCorAH"));
    grid_->setNaglowek(plainLines(u(kHeader)).split(QLatin1Char('\n')));
    grid_->SetRowCount(2);
    grid_->setColumnWidth(0, 40);
    grid_->setColumnWidth(1, 130);
    grid_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grid_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    // Every edit reaches the controller at once, so the next generation uses the table even if
    // refresh is never pressed.
    connect(grid_, &TMvGrid::contentsChanged, this,
            [this] { controller_.setAntennaCorrections(corrections()); });

    auto* refresh = new QPushButton(u("Odśwież raport"), this);
    refresh->setObjectName(QStringLiteral("Button1"));
    // Turning off auto-default keeps Enter typed in the grid from pressing a button.
    refresh->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, &TAntHCorFrm::refreshReport);
    auto* clear = new QPushButton(u("Wyczyść tabelkę"), this);
    clear->setObjectName(QStringLiteral("Button2"));
    clear->setAutoDefault(false);
    connect(clear, &QPushButton::clicked, grid_, &TMvGrid::ClearGrid);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(refresh);
    buttons->addStretch();
    buttons->addWidget(clear);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_);
    layout->addWidget(grid_, 1);
    layout->addLayout(buttons);
    resize(600, 360);
}

void TAntHCorFrm::showWindow()
{
    show();
    raise();
    activateWindow();
}

void TAntHCorFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    TranslateWindows();
    // The note shown now is passed as the default text, and its line breaks are normalised the
    // same way as the header's.
    memo_->setPlainText(plainLines(TranslateMsg(QStringLiteral("msgAntHCorInfo"), memo_->toPlainText())));
    grid_->setNaglowek(plainLines(TranslateMsg(QStringLiteral("msgAntHCorTblHeader"), u(kHeader))).split(QLatin1Char('\n')));
}

std::vector<TZidUduReport::AntennaCorrection> TAntHCorFrm::corrections() const
{
    std::vector<TZidUduReport::AntennaCorrection> rows;
    // The loop reads rows from 1 upward and takes columns 1 to 3 in AntennaCorrection's field
    // order, leaving column 0 unread. With the initial two rows exactly one row is read.
    for (int r = 1; r < grid_->RowCount(); ++r)
        rows.push_back({grid_->Cells(1, r), grid_->Cells(2, r), grid_->Cells(3, r)});
    return rows;
}

void TAntHCorFrm::refreshReport()
{
    controller_.setAntennaCorrections(corrections());
    controller_.reloadRawFile();
}

} // namespace trelvio
