#include "app/gui_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace trelvio {

void GuiPrompts::showMessage(const QString& text)
{
    QMessageBox::information(parent_, QApplication::applicationDisplayName(), text);
}

bool GuiPrompts::askYesNo(const QString& text)
{
    return QMessageBox::question(parent_, QApplication::applicationDisplayName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString GuiPrompts::askOpenFile(const QString& title, const QString& filter, const QString& initialFolder)
{
    return QFileDialog::getOpenFileName(parent_, title, initialFolder, QtFileFilter(filter));
}

QStringList QtFileFilters(const QString& vclFilter)
{
    const QStringList parts = vclFilter.split(QLatin1Char('|'));
    QStringList filters;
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
