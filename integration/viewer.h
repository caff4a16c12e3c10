#pragma once
// Handing the measured points to the Tervia point viewer.

#include "common/prompts.h"
#include "report/report.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

namespace trelvio {

inline constexpr char kViewerProgram[] = "tervia";
inline constexpr char kViewerPointsFile[] = "TrelvioXYH.txt";
inline constexpr char kDefaultViewerInfoAddress[] = "https://www.mirvane.com/tervia";

// The viewer beside the point-file library; empty when the library is not found. The viewer
// file itself is not checked.
QString FindViewerProgram();

// Starts a program with arguments, not waiting for it; false when it cannot be started.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& args)>;

struct ViewerHandOver {
    QString pointsFile;   // the file written, empty when none
    QUrl openAddress;     // the web page to open (no viewer, the user asked to learn more)
    QString error;        // writing the file or starting the viewer failed
};

// Writes the points file in the private temporary folder and starts the viewer on it; without
// a viewer asks whether to learn more about it. The caller opens openAddress and shows error.
ViewerHandOver ShowPointsInViewer(const std::vector<tsppoint>& points, int precXY, int precH,
                                  UserPrompts& prompts, const ProgramStarter& start = {});

} // namespace trelvio
