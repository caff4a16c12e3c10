#pragma once
// What the engine asks of the user while it works. The desktop program answers with dialogs;
// the command line prints to stderr and answers from its flags.

#include <QString>

namespace trelvio {

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    virtual void showMessage(const QString& text) = 0;
    virtual bool askYesNo(const QString& text) = 0;
    // Returns the chosen file, or empty for cancel.
    virtual QString askOpenFile(const QString& title, const QString& filter,
                                const QString& initialFolder) = 0;
};

// Answers every question with "no"/cancel and drops messages; the default until a front end
// installs its own.
class SilentPrompts : public UserPrompts {
public:
    void showMessage(const QString&) override {}
    bool askYesNo(const QString&) override { return false; }
    QString askOpenFile(const QString&, const QString&, const QString&) override { return {}; }
};

// The prompts the engine asks through: the ones a PromptsScope installed on this thread, else
// the process-wide ones.
UserPrompts& Prompts();
void SetPrompts(UserPrompts* prompts);   // nullptr restores the silent default

// Routes Prompts() on this thread to the given object for the scope's life (nullptr: leave as
// it is), so a report generated on a worker thread asks through its own prompts object.
class PromptsScope {
public:
    explicit PromptsScope(UserPrompts* prompts);
    ~PromptsScope();
    PromptsScope(const PromptsScope&) = delete;
    PromptsScope& operator=(const PromptsScope&) = delete;

private:
    UserPrompts* previous_;
};

} // namespace trelvio
