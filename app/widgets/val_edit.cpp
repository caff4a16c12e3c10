/*
 * The text is parsed to a number and written back with the edit's decimals on every
 * editingFinished, so typed text is normalized. A change of decimals takes effect at the next
 * rewrite.
 */
#include "app/widgets/val_edit.h"

#include "common/numbers.h"
#include "quality/quality_control.h"

namespace trelvio {

TValEdit::TValEdit(QWidget* parent, int decimals) : QLineEdit(parent), decimals_(decimals)
{
    // editingFinished covers both Enter and leaving the field.
    connect(this, &QLineEdit::editingFinished, this, &TValEdit::reformat);
}

double TValEdit::value() const { return static_cast<double>(ParseFloat(text())); }

void TValEdit::setValue(double value) { setText(ValEditText(value, decimals_)); }

void TValEdit::reformat() { setValue(value()); }

} // namespace trelvio
