#pragma once
// The command line's answers to the engine's questions: messages go to stderr, questions are
// answered "no", and the one file dialog (the localization file) is answered from --loc.

#include "common/prompts.h"

#include <QTextStream>

namespace trelvio {

class CliPrompts : public UserPrompts {
public:
    explicit CliPrompts(QTextStream& err) : err_(err) {}
    QString locFile;   // answer to the file dialog; empty = cancel

    void showMessage(const QString& text) override;
    bool askYesNo(const QString& text) override;
    QString askOpenFile(const QString& title, const QString& filter, const QString& initialFolder) override;

private:
    QTextStream& err_;
};

} // namespace trelvio
