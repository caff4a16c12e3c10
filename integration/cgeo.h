#pragma once
// C-GEO plug-in mode: recognising the plug-in start and building the messages handed to the
// host. The transport (one local-socket frame per message) lives in integration/net.

#include "report/report.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace trelvio {

// What the start-up learnt about the host.
struct CgeoStartup {
    bool pluginMode = false;
    // Name of the host's local socket; empty when the host did not pass one.
    QString hostName;
};

// programPath: the program's own file path; args: the command-line arguments without the
// program itself. Plug-in mode needs more than one argument and a path that names the C-GEO
// plug-in folder; the fourth argument names the host.
CgeoStartup DetectCgeoPluginMode(const QString& programPath, const QStringList& args);

// The run's plug-in state, set once at start-up.
CgeoStartup& CgeoState();
// DetectCgeoPluginMode, kept in CgeoState and in the workflow's CgeoPluginMode.
const CgeoStartup& StartCgeoPluginMode(const QString& programPath, const QStringList& args);

// One message for the host: a 32-bit tag and the bytes it carries.
struct CgeoMessage {
    std::uint32_t dwData = 0;
    QByteArray data;   // cbData is data.size()
};

constexpr std::uint32_t kCgeoPointTag = 0;
constexpr std::uint32_t kCgeoReportTag = 5;

// "!" nr TAB kod TAB x TAB y TAB h, five decimals; an empty height when the point has none.
QString CgeoPointText(const tsppoint& point);
// The point text in the locale's encoding (UTF-8), ended by a zero byte.
CgeoMessage CgeoPointMessage(const tsppoint& point);
std::vector<CgeoMessage> CgeoPointMessages(const std::vector<tsppoint>& points);

// The report title, TAB and the shown report as HTML. memoLines: the lines of the text view;
// htmlShown: the HTML view is the one on display (the lines are then HTML already).
QString CgeoReportText(const QStringList& memoLines, bool htmlShown);
// The report text in UTF-16 little-endian, ended by a zero character.
CgeoMessage CgeoReportMessage(const QStringList& memoLines, bool htmlShown);

// The frame on the wire: dwData and cbData as 32-bit little-endian, then the bytes.
QByteArray EncodeCgeoFrame(const CgeoMessage& message);

} // namespace trelvio
