#pragma once
// The antenna height correction window: a table of point ranges with the antenna height that
// should have been used for them. Every report generation reads the table; the window hands it
// to the workflow whenever it changes.

#include "report/report.h"

#include <QDialog>

#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace trelvio {

class TMvGrid;
class WorkflowController;

class TAntHCorFrm : public QDialog {
    Q_OBJECT
public:
    explicit TAntHCorFrm(WorkflowController& controller, QWidget* parent = nullptr);

    // Shows the window beside the main window, without blocking it.
    void showWindow();

    TMvGrid* grid() const { return grid_; }
    // The table's data rows as the report engine reads them.
    std::vector<TZidUduReport::AntennaCorrection> corrections() const;

    // "Odśwież raport": regenerates the report with the table.
    void refreshReport();

protected:
    void showEvent(QShowEvent* event) override;

private:
    WorkflowController& controller_;
    QPlainTextEdit* memo_ = nullptr;
    TMvGrid* grid_ = nullptr;
};

} // namespace trelvio
