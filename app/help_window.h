#pragma once
// The text window: a read-only text with save, edit and OK buttons. The help command shows the
// built-in help text in it with the save and edit buttons hidden.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace trelvio {

class TtxtreportF : public QDialog {
    Q_OBJECT
public:
    explicit TtxtreportF(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;
    QPushButton* saveButton() const { return save_; }
    QPushButton* editButton() const { return edit_; }

private:
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The built-in help text (Polish), one string with LF line ends.
QString BuiltInHelpText();

} // namespace trelvio
