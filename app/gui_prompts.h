#pragma once
// The engine's questions answered with dialogs over the main window. A question asked on a
// worker thread (a generation) is handed to the GUI thread and waited for there: dialogs live on
// the GUI thread only.

#include "common/prompts.h"

class QWidget;

namespace trelvio {

class GuiPrompts : public UserPrompts {
public:
    // answers: who answers instead of the dialogs (tests); it is called on the GUI thread too.
    explicit GuiPrompts(QWidget* parent, UserPrompts* answers = nullptr) : parent_(parent), answers_(answers) {}
    void showMessage(const QString& text) override;
    bool askYesNo(const QString& text) override;
    QString askOpenFile(const QString& title, const QString& filter, const QString& initialFolder) override;

private:
    template <typename Ask>
    auto onGuiThread(Ask ask) -> decltype(ask());

    QWidget* parent_;
    UserPrompts* answers_;
};

// "description|pattern|description|pattern" (the engine's filter form) as a Qt file-dialog filter.
QString QtFileFilter(const QString& vclFilter);
QStringList QtFileFilters(const QString& vclFilter);

} // namespace trelvio
