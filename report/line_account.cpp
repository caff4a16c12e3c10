/*
 * Keeps one ranked mark per raw line of a report body and turns the marks into account rows,
 * counts, text and an HTML page. Start sizes the mark vector, Mark raises a line's class with its
 * reason and point name, and SettlePendingBases resolves base lines held back until it is known
 * whether their base printed. LineAccountRows maps marks to original line numbers, merges
 * conversion leftovers and sorts by line. CountLineAccount tallies those rows, and both renderers
 * call it for their summaries. UnconvertedLineRows builds rows for input lines that produced no
 * raw line.
 */
#include "report/line_account.h"

#include "common/text.h"
#include "report/report.h"

#include <algorithm>

namespace trelvio {

void LineAccount::Start(int lineCount, bool on)
{
    active = on;
    current = -1;
    // When on is false the vector stays empty, so every later Mark returns at its bounds check. A
    // negative count is clamped to zero lines.
    marks.assign(on ? static_cast<size_t>(std::max(lineCount, 0)) : 0, LineMark{});
    // Names, pending bases and the pending antenna line are reset so a new body does not inherit
    // the previous body's state.
    names.clear();
    pendingBases.clear();
    pendingAntenna = -1;
}

void LineAccount::Mark(int index, LineClass cls, LineReason reason, const QString& name)
{
    // Out-of-range indexes are ignored, and while the account is off every index is out of range.
    if (index < 0 || index >= static_cast<int>(marks.size()))
        return;
    LineMark& m = marks[static_cast<size_t>(index)];
    // Only a strictly higher class replaces a mark, and an equal class keeps the first reason. For
    // example, Read followed by NotUsed stays Read, while Read followed by Reported becomes
    // Reported.
    if (cls <= m.cls)
        return;
    m.cls = cls;
    m.reason = reason;
    // Names are appended without deduplication, and the mark stores the new name's index. An empty
    // name leaves any earlier index in place.
    if (!name.isEmpty()) {
        m.name = static_cast<std::int32_t>(names.size());
        names.append(name);
    }
}

void LineAccount::SettlePendingBases(bool printed)
{
    // Because Mark ranks classes, a dropped base line that was already marked Read or higher keeps
    // that mark rather than falling to NotUsed.
    for (int line : pendingBases)
        Mark(line, printed ? LineClass::Reported : LineClass::NotUsed,
             printed ? LineReason::BaseStation : LineReason::BaseNotShown);
    // Clearing the list means the next base starts with no lines waiting.
    pendingBases.clear();
}

QString LineClassWord(LineClass cls)
{
    switch (cls) {
    case LineClass::Reported: return QStringLiteral("reported");
    case LineClass::Read: return QStringLiteral("read");
    case LineClass::Skipped: return QStringLiteral("skipped");
    case LineClass::NotUsed:
    // Unset falls through to the same word as NotUsed, so unmarked lines read as not used.
    case LineClass::Unset: break;
    }
    return QStringLiteral("not-used");
}

QString LineReasonText(LineReason reason)
{
    switch (reason) {
    // None has no text. The return after the switch covers values outside the enumerators.
    case LineReason::None: return {};
    case LineReason::JobSetup: return QStringLiteral("job setup lines");
    case LineReason::GnssPoint: return QStringLiteral("GNSS points table");
    case LineReason::BaseStation: return QStringLiteral("base station table");
    case LineReason::AntennaHeight: return QStringLiteral("antenna height line");
    case LineReason::Station: return QStringLiteral("total-station setup table");
    case LineReason::Backsight: return QStringLiteral("backsight table");
    case LineReason::SideShot: return QStringLiteral("side shots table");
    case LineReason::ComputedPoint: return QStringLiteral("computed points table");
    case LineReason::ComputedNote: return QStringLiteral("computed points table, measured data");
    case LineReason::PointComputation: return QStringLiteral("point computation lines");
    case LineReason::Calibration: return QStringLiteral("calibration tables");
    case LineReason::ObservationValues: return QStringLiteral("GNSS observation or quality values for the next point");
    case LineReason::PointNote: return QStringLiteral("note whose values went into the point's row");
    case LineReason::BaseValues: return QStringLiteral("base station values");
    case LineReason::Heights: return QStringLiteral("antenna, instrument or rod height");
    case LineReason::JobValues: return QStringLiteral("job values kept for later lines");
    case LineReason::AngleUnit: return QStringLiteral("angle unit of the total-station records");
    case LineReason::KnownPoint: return QStringLiteral("known point for the backsight check");
    case LineReason::BacksightCheck: return QStringLiteral("controller's backsight check");
    case LineReason::Deletion: return QStringLiteral("deletes a point");
    case LineReason::CalibrationValues: return QStringLiteral("calibration point values");
    case LineReason::CommentedOut: return QStringLiteral("record commented out");
    case LineReason::Blank: return QStringLiteral("blank line");
    case LineReason::NotShown: return QStringLiteral("record kind the report does not show");
    case LineReason::Ignored: return QStringLiteral("record the report ignores");
    case LineReason::NoTag: return QStringLiteral("no record tag");
    case LineReason::TooShort: return QStringLiteral("too short for a record");
    case LineReason::Note: return QStringLiteral("note the report does not read");
    case LineReason::NoteNotNeeded: return QStringLiteral("note after a point whose value the point already had");
    case LineReason::Repeated: return QStringLiteral("repeats an earlier record, or its section is off");
    case LineReason::DeletedPoint: return QStringLiteral("point deleted further down (DP)");
    case LineReason::Filtered: return QStringLiteral("left out by the quality filter");
    case LineReason::OptionOff: return QStringLiteral("the option that shows it is off");
    case LineReason::BaseNotShown: return QStringLiteral("base replaced, repeated or followed by no point");
    case LineReason::SurveyProGK: return QStringLiteral("GK beside its GS (Survey Pro conversion)");
    }
    return {};
}

std::vector<LineAccountRow> LineAccountRows(const TZidUduReport& report, const std::vector<int>& sourceLines,
                                            const std::vector<LineAccountRow>& extraRows)
{
    const LineAccount& a = report.Lines;
    std::vector<LineAccountRow> rows;
    rows.reserve(a.marks.size() + extraRows.size());
    for (size_t i = 0; i < a.marks.size(); ++i) {
        const LineMark& m = a.marks[i];
        LineAccountRow row;
        row.sourceLine = sourceLines.empty() ? static_cast<int>(i) + 1
                         : i < sourceLines.size() ? sourceLines[i]
                                                  : 0;
        row.cls = m.cls == LineClass::Unset ? LineClass::NotUsed : m.cls;
        // A tag with an empty first character gives no kind, and a second character of zero gives
        // a one-letter kind.
        if (m.tag[0])
            row.kind = m.tag[1] ? QString(QChar(m.tag[0])) + QChar(m.tag[1]) : QString(QChar(m.tag[0]));
        row.reason = LineReasonText(m.reason);
        // The name index is checked against names before use, so a mark whose name index lies
        // outside names gets no point suffix.
        if (m.name >= 0 && m.name < a.names.size())
            row.reason += QStringLiteral(", point ") + a.names[m.name];
        if (m.revived)
            row.reason += QStringLiteral(" (commented out in the file, read as the record)");
        rows.push_back(std::move(row));
    }
    // Extra rows are appended after the raw rows, so the stable sort puts raw rows first among
    // rows with equal line numbers.
    for (const LineAccountRow& extra : extraRows)
        rows.push_back(extra);
    // Lines made by a conversion keep their order among lines of the same source line.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LineAccountRow& l, const LineAccountRow& r) { return l.sourceLine < r.sourceLine; });
    return rows;
}

LineAccountCounts CountLineAccount(const std::vector<LineAccountRow>& rows)
{
    LineAccountCounts c;
    for (const LineAccountRow& row : rows) {
        ++c.total;
        const int k = static_cast<int>(row.cls);
        // byClass and every per-kind vector are indexed by the enum value 0 to 4, so Unset has its
        // own slot.
        ++c.byClass[k];
        const QString kind = row.kind.isEmpty() ? QStringLiteral("(none)") : row.kind;
        // Kinds are found by a linear search in order of first appearance and sorted only at the
        // end.
        auto it = std::find_if(c.byKind.begin(), c.byKind.end(), [&](const auto& p) { return p.first == kind; });
        if (it == c.byKind.end()) {
            c.byKind.emplace_back(kind, std::vector<int>(5, 0));
            it = c.byKind.end() - 1;
        }
        ++it->second[static_cast<size_t>(k)];
    }
    // QString ordering compares UTF-16 code units, so "(none)", starting with '(', sorts ahead of
    // tags made of letters.
    std::sort(c.byKind.begin(), c.byKind.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    return c;
}

namespace {

// Unset is left out of every summary, since the rows built here never carry it.
constexpr LineClass kShownClasses[] = {LineClass::Reported, LineClass::Read, LineClass::Skipped, LineClass::NotUsed};

QString countsText(const std::vector<int>& byClass)
{
    QStringList parts;
    for (LineClass c : kShownClasses)
        if (byClass[static_cast<size_t>(c)] > 0)
            parts << QStringLiteral("%1 %2").arg(byClass[static_cast<size_t>(c)]).arg(LineClassWord(c));
    return parts.join(QStringLiteral(", "));
}

} // namespace

QStringList LineAccountText(const std::vector<LineAccountRow>& rows)
{
    QStringList out;
    for (const LineAccountRow& r : rows)
        out << QStringLiteral("%1  %2 %3 %4")
                   .arg(r.sourceLine, 5)
                   .arg(LineClassWord(r.cls), -8)
                   .arg(r.kind.isEmpty() ? QStringLiteral("-") : r.kind, -3)
                   .arg(r.reason);
    const LineAccountCounts c = CountLineAccount(rows);
    out << QString() << QStringLiteral("Summary: %1 lines").arg(c.total);
    // Unlike the per-kind lines, the class totals are listed even when they are zero.
    for (LineClass cls : kShownClasses)
        out << QStringLiteral("  %1 %2").arg(LineClassWord(cls), -9).arg(c.count(cls));
    out << QStringLiteral("By record kind:");
    for (const auto& [kind, counts] : c.byKind)
        out << QStringLiteral("  %1 %2").arg(kind, -6).arg(countsText(counts));
    return out;
}

QStringList LineAccountHtml(const std::vector<LineAccountRow>& rows, const QString& title)
{
    QStringList out;
    out << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html><head><meta charset=\"utf-8\">")
        << QStringLiteral("<title>%1</title></head><body>").arg(HtmlEscape(title))
        << QStringLiteral("<h1>%1</h1>").arg(HtmlEscape(title))
        << QStringLiteral("<table border=\"1\" cellspacing=\"0\">")
        << QStringLiteral("<tr><th>Line</th><th>Class</th><th>Kind</th><th>Reason</th></tr>");
    for (const LineAccountRow& r : rows)
        out << QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                   .arg(r.sourceLine)
                   .arg(LineClassWord(r.cls), HtmlEscape(r.kind), HtmlEscape(r.reason));
    out << QStringLiteral("</table>");
    const LineAccountCounts c = CountLineAccount(rows);
    out << QStringLiteral("<h2>Summary: %1 lines</h2>").arg(c.total) << QStringLiteral("<table border=\"1\" cellspacing=\"0\">")
        << QStringLiteral("<tr><th>Kind</th>");
    for (LineClass cls : kShownClasses)
        out.last() += QStringLiteral("<th>%1</th>").arg(LineClassWord(cls));
    out.last() += QStringLiteral("</tr>");
    auto row = [&](const QString& kind, const std::vector<int>& counts) {
        QString s = QStringLiteral("<tr><td>%1</td>").arg(HtmlEscape(kind));
        for (LineClass cls : kShownClasses)
            s += QStringLiteral("<td>%1</td>").arg(counts[static_cast<size_t>(cls)]);
        out << s + QStringLiteral("</tr>");
    };
    for (const auto& [kind, counts] : c.byKind)
        row(kind, counts);
    // The closing "all" row comes from the class totals, so each of its cells equals the sum of
    // the column above it.
    row(QStringLiteral("all"), std::vector<int>(std::begin(c.byClass), std::end(c.byClass)));
    out << QStringLiteral("</table></body></html>");
    return out;
}

std::vector<LineAccountRow> UnconvertedLineRows(const std::vector<int>& lineNumbers, const RawLines& fileLines,
                                                bool csvInput)
{
    std::vector<LineAccountRow> rows;
    rows.reserve(lineNumbers.size());
    for (int n : lineNumbers) {
        // A number outside 1..size reads as empty text and so counts as a blank, skipped line.
        const QString text = n >= 1 && n - 1 < fileLines.size() ? fileLines[n - 1].trimmed() : QString();
        LineAccountRow row;
        row.sourceLine = n;
        if (text.isEmpty()) {
            row.cls = LineClass::Skipped;
            row.reason = LineReasonText(LineReason::Blank);
        } else {
            row.cls = LineClass::NotUsed;
            // Non-CSV input takes the first three characters of the trimmed line as its kind, so
            // "SP,PN5" gives "SP,".
            row.kind = csvInput ? QStringLiteral("CSV") : text.left(3);
            row.reason = QStringLiteral("not converted: the conversion takes nothing from this line");
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace trelvio
