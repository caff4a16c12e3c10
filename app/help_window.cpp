/*
 * Implements the text window and the built-in help text. The window is a stay-on-top dialog that
 * is deleted when closed, showing a read-only, fixed-width, unwrapped text on a pale yellow
 * background above save, edit and OK buttons. Only OK is connected here; the other two are reached
 * through accessors so the owner can wire or hide them. BuiltInHelpText assembles the Polish help
 * as a list of lines, opens each section with an underlined heading and joins the lines with LF.
 */
#include "app/help_window.h"

#include "common/language.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace trelvio {

TtxtreportF::TtxtreportF(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("txtreportF"));
    setWindowTitle(QStringLiteral("Raport"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The dialog deletes itself once it closes, also when exec ends through OK, so a caller must
    // not touch it after exec returns.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setReadOnly(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-width font with no wrapping keeps column-aligned report text lined up.
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette pale = memo_->palette();
    pale.setColor(QPalette::Base, QColor(0xff, 0xff, 0xe1));
    pale.setColor(QPalette::Text, Qt::black);
    memo_->setPalette(pale);
    layout->addWidget(memo_);
    auto* buttons = new QHBoxLayout;
    // These buttons show only an icon; the tool tip carries the meaning.
    save_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    save_->setObjectName(QStringLiteral("BtnSave"));
    save_->setToolTip(QStringLiteral("Zapisz..."));
    edit_ = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QString(), this);
    edit_->setObjectName(QStringLiteral("BtnEdit"));
    edit_->setToolTip(QStringLiteral("Otwiera systemowy edytor tekstowy..."));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("BtnOK"));
    ok_->setToolTip(QStringLiteral("Zamyka to okno"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(save_);
    buttons->addWidget(edit_);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    layout->addLayout(buttons);
}

void TtxtreportF::setText(const QString& text) { memo_->setPlainText(text); }
QString TtxtreportF::text() const { return memo_->toPlainText(); }

namespace {

QStringList heading(const QString& title)
{
    // The underline has as many '=' as the title has UTF-16 code units, so "Uwagi" gets "=====".
    return {title, QString(title.size(), QLatin1Char('='))};
}

} // namespace

QString BuiltInHelpText()
{
    // Every literal holds UTF-8 Polish letters and is decoded before it joins the list.
    auto u = [](const char* s) { return QString::fromUtf8(s); };
    QStringList t;
    // The empty strings become blank lines after the join and separate the paragraphs and
    // sections.
    t << heading(QStringLiteral("Trelvio")) << QString();
    t << u("Niniejszy program służy do generowania tekstowych raportów z pomiarów GNSS, na podstawie plików TDS RAW, RW5 oraz Landstar CSV.")
      << u("Pomierzone współrzędne można także przeglądać i eksportować za pomocą programu Tervia.") << QString()
      << u("Program jest przystosowany do tworzenia raportów z pomiarów RTK/RTN dla ośrodków dokumentacji geodezyjnej,")
      << u("ale odpowiednio dobrane opcje i szablon pozwalają używać go także do innych celów.") << QString()
      << u("Raport można zapisać w formacie TXT lub HTML oraz wydrukować.") << QString();
    t << heading(u("Jak używać programu Trelvio?"))
      << u("1. Wczytaj plik przyciskiem \"Wczytaj plik RAW\".")
      << u("2. Zapisz raport przyciskiem \"Zapisz raport TXT/HTML\".")
      << u("3. Zapisany plik wyświetlisz przyciskiem \"Wyświetl raport TXT/HTML\".")
      << u("4. Punkty obejrzysz w programie Tervia (menu Narzędzia), a raport dostosujesz w menu Narzędzia-Opcje.")
      << QString();
    // The dollar-prefixed words are listed for the user to read; nothing in this file interprets
    // them.
    t << heading(u("Szablony raportów"))
      << u("Szablony raportów są dostępne w menu Narzędzia->Opcje na karcie \"Szablon raportu\".")
      << u("Dzięki szablonom, możemy dostosować wygląd raportu do własnych potrzeb, wpisując n.p. dane firmy, dane obserwatora itp.")
      << u("Raport powstaje poprzez uzupełnienie szablonu odpowiednimi informacjami, dzięki zastosowaniu odpowiednich słów kluczowych:")
      << u("$RAPORT - treść raportu GNSS")
      << u("$WYKAZ_WSP - wykaz współrzędnych wszystkich pomierzonych punktów")
      << u("$EUPOS_INFO - informacja o typie i strumieniu poprawek systemu ASG-EUPOS")
      << u("$DATAR - data wykonania raportu")
      << u("$DATAP - data modyfikacji pliku RAW (zwykle zgodna z datą pomiaru)") << QString();
    t << heading(u("Dołączanie pliku z katalogowymi współrzędnymi punktów"))
      << u("Program porównuje współrzędne katalogowe punktów ze współrzędnymi pomierzonymi (patrz opcja \"Pomiar kontrolny\").")
      << u("Współrzędne katalogowe są pobierane z pliku RAW/RW5, a gdy ich tam brak - z zewnętrznego pliku")
      << u("dołączonego poleceniem Plik - Dołącz plik współrzędnych katalogowych...") << QString();
    t << heading(QStringLiteral("Tervia"))
      << u("Program Tervia wyświetla wykaz i szkic pomierzonych punktów oraz zapisuje ich współrzędne.")
      << u("Jest potrzebny do dołączania plików ze współrzędnymi katalogowymi; wystarczy jego bezpłatna wersja.") << QString();
    t << heading(u("Dodatkowe informacje dla użytkowników SurvCE"))
      << u("Pliki RW5 należy otwierać bezpośrednio z folderu projektu, w którym leżą także pliki INF, CRD, SYS i LOC.")
      << u("Wtedy powstaje zestawienie lokalizacji, a współrzędne wynikowe są pobierane z pliku CRD zamiast z pliku RW5.")
      << QString();
    // Unlike the sections before it, the last section ends without an empty string, so the joined
    // text has no trailing line break.
    t << heading(QStringLiteral("Uwagi"))
      << u("Większość producentów oprogramowania stosuje własne modyfikacje standardu RAW/RW5.")
      << u("Jeżeli wygenerowany raport nie zawiera wszystkich potrzebnych informacji,")
      << u("prosimy o kontakt z nami.");
    // Joining with a bare LF gives the line ends the header promises.
    return t.join(QLatin1Char('\n'));
}

} // namespace trelvio
