// The Trelvio desktop program.

#include "app/gui_prompts.h"
#include "app/main_window.h"
#include "app/workflow_controller.h"
#include "common/prompts.h"
#include "common/settings.h"
#include "integration/cgeo.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <cstring>

// Exactly one argument equal to --version or --help is answered on stdout. Any other command line
// goes on to the window.
int main(int argc, char* argv[])
{
    using namespace trelvio;
    // Answered before any window system is needed, so they work on a machine without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", WorkflowController::applicationTitle().toUtf8().constData());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("Usage: trelvio [RAW-FILE]\n"
                    "Opens the report window; RAW-FILE (.raw, .rw5, Landstar .csv) is opened at start.\n"
                    "The command-line reports are made by trelvio-cli.\n");
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trelvio"));
    QApplication::setApplicationDisplayName(QStringLiteral("Trelvio"));
    QApplication::setOrganizationName(QStringLiteral("Mirvane"));
    QApplication::setDesktopFileName(QStringLiteral("trelvio"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/trelvio.svg")));
    // Fusion is used whenever the style factory provides it; otherwise the platform default stays.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);

    StartDebugLog(WorkflowController::applicationTitle());
    // Both temporary-file groups are purged at start, but only NewTmpFiles is purged again on
    // exit.
    PurgeTempFiles(QStringLiteral("OldTmpFiles"));
    PurgeTempFiles(QStringLiteral("NewTmpFiles"));

    // Decided before the main window exists: it gives the tool buttons their plug-in roles.
    StartCgeoPluginMode(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));

    WorkflowController controller;
    TVarIruDeFrm window(controller);
    GuiPrompts prompts(&window);
    // The prompts are registered globally and unregistered after the event loop ends. That happens
    // before prompts, window and controller are destroyed, in reverse order of declaration.
    SetPrompts(&prompts);

    window.show();
    const QStringList arguments = QApplication::arguments().mid(1);
    // The zero-delay single shot runs ShowWorkflow from the event loop once the window is shown,
    // passing the arguments without the program path.
    QTimer::singleShot(0, &window, [&window, arguments] { window.ShowWorkflow(arguments); });
    const int rc = app.exec();

    SetPrompts(nullptr);
    PurgeTempFiles(QStringLiteral("NewTmpFiles"));
    return rc;
}
