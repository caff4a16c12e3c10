/*
 * Recognises whether the program was started as a plug-in of its host and builds the messages sent
 * to that host. StartCgeoPluginMode runs DetectCgeoPluginMode, stores the result in the state that
 * CgeoState returns and copies the flag into the workflow, so it must run before anything reads
 * that state. Point messages carry a tab-separated point line in UTF-8 with a zero byte at the
 * end. Report messages carry the report as HTML in UTF-16 little-endian with a zero character at
 * the end. EncodeCgeoFrame puts the tag and the byte count in front of either kind.
 */
#include "integration/cgeo.h"

#include "common/files.h"
#include "common/numbers.h"
#include "common/text.h"
#include "common/workflow.h"

#include <QtEndian>

namespace trelvio {

namespace {

constexpr QChar kTab = QLatin1Char('\t');

bool NamesPluginFolder(const QString& programPath)
{
    // Upper-casing makes the match case-insensitive: the path must contain either spelling of the
    // host's name and also the plug-in folder word, anywhere in the path.
    const QString upper = programPath.toUpper();
    return (upper.contains(QLatin1String("C-GEO")) || upper.contains(QLatin1String("CGEO")))
           && upper.contains(QLatin1String("WTYCZKI"));
}

void AppendLe32(QByteArray& out, std::uint32_t value)
{
    char bytes[4];
    // Writes the low byte first whatever the machine's byte order, so 5 becomes 05 00 00 00.
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

CgeoStartup DetectCgeoPluginMode(const QString& programPath, const QStringList& args)
{
    CgeoStartup startup;
    // With no arguments, or one, or a path outside the plug-in folder, the default state is
    // returned and the program is not in plug-in mode.
    if (args.size() <= 1 || !NamesPluginFolder(programPath))
        return startup;
    startup.pluginMode = true;
    // The host passes the name of its socket where a Windows host passes its window handle.
    if (args.size() >= 4)
        startup.hostName = args.at(3).trimmed();
    return startup;
}

CgeoStartup& CgeoState()
{
    // Created on the first call and shared by all callers; it stays non-plug-in until
    // StartCgeoPluginMode overwrites it.
    static CgeoStartup state;
    return state;
}

const CgeoStartup& StartCgeoPluginMode(const QString& programPath, const QStringList& args)
{
    CgeoState() = DetectCgeoPluginMode(programPath, args);
    Workflow().CgeoPluginMode = CgeoState().pluginMode;
    return CgeoState();
}

QString CgeoPointText(const tsppoint& point)
{
    // A height above 1e19 leaves the last field empty, so the text then ends with the tab after y.
    const QString h = point.h > 1e19 ? QString() : FormatFixed(5, point.h);
    return QLatin1Char('!') + point.nr + kTab + point.kod + kTab + FormatFixed(5, point.x) + kTab
           + FormatFixed(5, point.y) + kTab + h;
}

CgeoMessage CgeoPointMessage(const tsppoint& point)
{
    CgeoMessage message;
    message.dwData = kCgeoPointTag;
    message.data = EncodeText(CgeoPointText(point), TextEncoding::Utf8);
    // The zero byte is part of data, so it counts in the frame's byte count.
    message.data.append('\0');
    return message;
}

std::vector<CgeoMessage> CgeoPointMessages(const std::vector<tsppoint>& points)
{
    std::vector<CgeoMessage> messages;
    messages.reserve(points.size());
    for (const tsppoint& point : points)
        messages.push_back(CgeoPointMessage(point));
    return messages;
}

QString CgeoReportText(const QStringList& memoLines, bool htmlShown)
{
    QString text;
    for (const QString& line : memoLines)
        text += line + QLatin1String("\r\n");
    if (!htmlShown) {
        // Plain report text becomes markup here, so what came from the field files is escaped
        // before the line breaks and blanks are turned into tags and entities.
        text = HtmlEscape(text);
        // This runs after escaping so the inserted tags survive. The wrapper is added after the
        // blanks are replaced, so the blanks inside its attributes stay blanks.
        ReplaceAll(text, QStringLiteral("\r\n"), QStringLiteral("<br>"));
        ReplaceAll(text, QStringLiteral(" "), QStringLiteral("&nbsp;"));
        text = QLatin1String("<html><head></head><body><p><font color=\"#000000\" size=\"6pt\" "
                             "face=\"Courier New\">")
               + text + QLatin1String("</font></p></body></html>");
    }
    return QStringLiteral("Raport z pomiaru GNSS") + kTab + text;
}

CgeoMessage CgeoReportMessage(const QStringList& memoLines, bool htmlShown)
{
    const QString text = CgeoReportText(memoLines, htmlShown);
    CgeoMessage message;
    message.dwData = kCgeoReportTag;
    // The extra unit of room holds the two-byte terminator.
    message.data.reserve((text.size() + 1) * 2);
    // Each UTF-16 code unit goes low byte first, so U+0141 gives 41 01. A character outside the
    // basic plane goes out as its two surrogate units.
    for (const QChar c : text) {
        message.data.append(static_cast<char>(c.unicode() & 0xFF));
        message.data.append(static_cast<char>(c.unicode() >> 8));
    }
    message.data.append(2, '\0');
    return message;
}

QByteArray EncodeCgeoFrame(const CgeoMessage& message)
{
    QByteArray frame;
    frame.reserve(8 + message.data.size());
    AppendLe32(frame, message.dwData);
    // A payload of 10 bytes with tag 5 gives the frame 05 00 00 00 0A 00 00 00 followed by the
    // bytes.
    AppendLe32(frame, static_cast<std::uint32_t>(message.data.size()));
    frame.append(message.data);
    return frame;
}

} // namespace trelvio
