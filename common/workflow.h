#pragma once
// Process-wide values of the one working run, read by the engine at each generation.

#include <QString>

namespace trelvio {

struct WorkflowState {
    QString RawFilePath;
    QString ReportFilePath;
    bool CsvInput = false;
    int PrecisionXY = 3;
    int PrecisionH = 3;
    int PrecisionBL = 7;
    bool CgeoPluginMode = false;
    QString LanguageName = QStringLiteral("Polski");
    QString HelpFilePath;
};

WorkflowState& Workflow();
void ResetWorkflow();

} // namespace trelvio
