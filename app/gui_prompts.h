#pragma once
// The engine's questions answered with dialogs over the main window.

#include "common/prompts.h"

class QWidget;

namespace trelvio {

class GuiPrompts : public UserPrompts {
public:
    explicit GuiPrompts(QWidget* parent) : parent_(parent) {}
    void showMessage(const QString& text) override;
    bool askYesNo(const QString& text) override;
    QString askOpenFile(const QString& title, const QString& filter, const QString& initialFolder) override;

private:
    QWidget* parent_;
};

// "description|pattern|description|pattern" (the engine's filter form) as a Qt file-dialog filter.
QString QtFileFilter(const QString& vclFilter);
QStringList QtFileFilters(const QString& vclFilter);

} // namespace trelvio
