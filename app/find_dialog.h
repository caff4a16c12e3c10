#pragma once
// The find dialog: a text, the match-case choice and a find button that searches forward each
// time it is pressed. It stays open beside the main window.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace trelvio {

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);
    QString findText() const;
    bool matchCase() const;
    void setFindText(const QString& text);
    void setMatchCase(bool on);
    void retranslate();

Q_SIGNALS:
    void findNext(const QString& text, bool matchCase);

private:
    QLineEdit* text_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QPushButton* find_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace trelvio
