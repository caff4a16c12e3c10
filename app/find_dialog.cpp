/*
 * Implements the modeless find dialog: a labelled text field, a match-case box, a default find
 * button and a cancel button, laid out on a two-row grid. Pressing find emits findNext with the
 * current text and choice and leaves the dialog open; cancel only rejects it. Captions come from
 * retranslate, which the constructor calls once and the main window calls again after the language
 * is chosen.
 */
#include "app/find_dialog.h"

#include "common/language.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace trelvio {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FindDialog1"));
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("LabelFindText"));
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("EditFindText"));
    label->setBuddy(text_);
    matchCase_ = new QCheckBox(this);
    matchCase_->setObjectName(QStringLiteral("CheckBoxMatchCase"));
    find_ = new QPushButton(this);
    find_->setObjectName(QStringLiteral("ButtonFindNext"));
    find_->setDefault(true);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName(QStringLiteral("ButtonFindCancel"));
    grid->addWidget(label, 0, 0);
    grid->addWidget(text_, 0, 1);
    grid->addWidget(find_, 0, 2);
    grid->addWidget(matchCase_, 1, 0, 1, 2);
    grid->addWidget(cancel_, 1, 2);
    connect(find_, &QPushButton::clicked, this, [this] { Q_EMIT findNext(findText(), matchCase()); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
}

void FindDialog::retranslate()
{
    setWindowTitle(TranslateMsg("msgFindTitle", "Znajdź"));
    // No member keeps the label, so it is found by the object name set in the constructor; the two
    // names must stay equal.
    findChild<QLabel*>(QStringLiteral("LabelFindText"))->setText(TranslateMsg("msgFindWhat", "Znajdź:"));
    matchCase_->setText(TranslateMsg("msgFindMatchCase", "Uwzględniaj wielkość liter"));
    find_->setText(TranslateMsg("msgFindNext", "Znajdź następny"));
    cancel_->setText(TranslateMsg("msgFindCancel", "Anuluj"));
}

QString FindDialog::findText() const { return text_->text(); }
bool FindDialog::matchCase() const { return matchCase_->isChecked(); }
void FindDialog::setFindText(const QString& text) { text_->setText(text); }
void FindDialog::setMatchCase(bool on) { matchCase_->setChecked(on); }

} // namespace trelvio
