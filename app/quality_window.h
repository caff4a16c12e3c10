#pragma once
// The quality control window: the four criteria, the quality report of the last generation,
// marking the failing points in the main window's report, appending the quality report to it,
// and the regeneration that leaves the failing points out.

#include "quality/quality_control.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace trelvio {

class TValEdit;
class TVarIruDeFrm;
class WorkflowController;

class TQualityControlFrm : public QDialog {
    Q_OBJECT
public:
    TQualityControlFrm(WorkflowController& controller, TVarIruDeFrm& mainWindow);

    // Shows the window beside the main window, without blocking it.
    void showWindow();

    // The controls as plain values.
    QualityControls controls() const;

    // "Odśwież": the quality report of the last generation.
    void refresh();
    // Marks the next failing point in the main report and in the quality report; after the last
    // one the next call starts again at the first.
    void showNextPoint();
    // Appends the quality report to the main window's report view, then closes.
    void appendToMainReport();
    // Regenerates the main report without the failing points, then closes.
    void regenerateWithoutFailingPoints();

    // Index in the quality list of the point marked last; -1 after a refresh.
    int fline() const { return fline_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void criteriaToggled();
    void markInTextReport(const QString& pn, int rpLine);
    void markInQualityReport(const QString& pn);

    WorkflowController& controller_;
    TVarIruDeFrm& mainWindow_;
    QCheckBox* checkRms2d_ = nullptr;
    TValEdit* rms2d_ = nullptr;
    QCheckBox* checkRms1d_ = nullptr;
    TValEdit* rms1d_ = nullptr;
    QCheckBox* checkPdop_ = nullptr;
    TValEdit* pdop_ = nullptr;
    QCheckBox* checkSat_ = nullptr;
    QSpinBox* sat_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    QPushButton* showPointButton_ = nullptr;
    QPushButton* appendButton_ = nullptr;
    QPushButton* regenerateButton_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    int fline_ = -1;
};

} // namespace trelvio
