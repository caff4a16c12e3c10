#pragma once
// The prompts double of the tests: records what the engine said and asked, and answers
// with what the test set.

#include "common/prompts.h"

#include <QString>
#include <QStringList>

namespace trelvio::testsupport {

class RecordingPrompts : public UserPrompts {
public:
    // Answers.
    bool yesNoAnswer = false;
    QString fileAnswer;   // empty: cancel
    // What was said and asked.
    QStringList messages;
    int yesNoAsked = 0;
    int filesAsked = 0;
    QString lastTitle, lastFilter, lastFolder;

    void showMessage(const QString& text) override { messages << text; }
    bool askYesNo(const QString& text) override
    {
        messages << text;
        ++yesNoAsked;
        return yesNoAnswer;
    }
    QString askOpenFile(const QString& title, const QString& filter, const QString& folder) override
    {
        ++filesAsked;
        lastTitle = title;
        lastFilter = filter;
        lastFolder = folder;
        return fileAnswer;
    }
};

// Installs prompts as the process's prompts for a test's life.
class ScopedPrompts {
public:
    explicit ScopedPrompts(UserPrompts* prompts) { SetPrompts(prompts); }
    ~ScopedPrompts() { SetPrompts(nullptr); }
    ScopedPrompts(const ScopedPrompts&) = delete;
    ScopedPrompts& operator=(const ScopedPrompts&) = delete;
};

} // namespace trelvio::testsupport
