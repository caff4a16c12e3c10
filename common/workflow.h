#pragma once
// Process-wide values of the program: the file it shows, its language, help and plug-in mode.
// A report generates with its own context (report/generation_context.h), not with these.

#include <QString>

namespace trelvio {

struct WorkflowState {
    QString RawFilePath;
    QString ReportFilePath;
    bool CgeoPluginMode = false;
    QString LanguageName = QStringLiteral("Polski");
    QString HelpFilePath;
};

WorkflowState& Workflow();
void ResetWorkflow();

} // namespace trelvio
