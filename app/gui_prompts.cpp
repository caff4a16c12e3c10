/*
 * Implements the dialog-backed prompts. Every question runs through onGuiThread, which calls it
 * directly on the GUI thread and otherwise posts it there as a blocking queued call, so the asking
 * worker waits for the answer. A question goes to the answers object when one is set, otherwise to
 * a Qt dialog over the parent. The filter helpers turn the engine's pipe-separated pairs into Qt
 * name filters.
 */
#include "app/gui_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QThread>

namespace trelvio {

template <typename Ask>
auto GuiPrompts::onGuiThread(Ask ask) -> decltype(ask())
{
    // The parent's thread decides where the question runs. Without a parent the application
    // object's thread decides, and without an application the question runs right here.
    QObject* gui = parent_ ? static_cast<QObject*>(parent_) : QCoreApplication::instance();
    if (!gui || QThread::currentThread() == gui->thread())
        return ask();
    // The worker waits for the answer. Should the window go before the call is delivered, the
    // call is dropped and the question gets its "cancel" answer.
    decltype(ask()) answer{};
    QMetaObject::invokeMethod(gui, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
    return answer;
}

void GuiPrompts::showMessage(const QString& text)
{
    onGuiThread([&] {
        if (answers_)
            answers_->showMessage(text);
        else
            QMessageBox::information(parent_, QApplication::applicationDisplayName(), text);
        // This value only gives the template a non-void answer type.
        return true;
    });
}

bool GuiPrompts::askYesNo(const QString& text)
{
    return onGuiThread([&] {
        if (answers_)
            return answers_->askYesNo(text);
        return QMessageBox::question(parent_, QApplication::applicationDisplayName(), text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    });
}

QString GuiPrompts::askOpenFile(const QString& title, const QString& filter, const QString& initialFolder)
{
    return onGuiThread([&] {
        if (answers_)
            return answers_->askOpenFile(title, filter, initialFolder);
        return QFileDialog::getOpenFileName(parent_, title, initialFolder, QtFileFilter(filter));
    });
}

QStringList QtFileFilters(const QString& vclFilter)
{
    const QStringList parts = vclFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read two at a time, so a trailing description with no patterns is dropped.
    // Example: "Text (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
        // Qt reads the patterns from the last parentheses; drop the ones written for the eye.
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

QString QtFileFilter(const QString& vclFilter) { return QtFileFilters(vclFilter).join(QStringLiteral(";;")); }

} // namespace trelvio
