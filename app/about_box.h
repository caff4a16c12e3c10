#pragma once
// The about box: program name and version, OK.

#include <QDialog>

namespace trelvio {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace trelvio
