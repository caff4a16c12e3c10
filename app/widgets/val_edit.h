#pragma once
// A one-line numeric edit: its value is the text read leniently (decimal comma or point), and
// once Enter is pressed or the field is left the text is rewritten from the value with the
// edit's decimals and a decimal comma.

#include <QLineEdit>

namespace trelvio {

class TValEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TValEdit(QWidget* parent = nullptr, int decimals = 2);

    int decimals() const { return decimals_; }
    void setDecimals(int decimals) { decimals_ = decimals; }

    double value() const;
    // Shows value the way a left field shows it.
    void setValue(double value);

private:
    void reformat();

    int decimals_;
};

} // namespace trelvio
