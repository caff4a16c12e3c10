#pragma once
// Account of every raw line: what one report body did with each line of RawFileSL. The walk
// and the sections mark the lines they use; the walk classes the rest by record kind. Marking
// costs one flag check while no account is asked for.

#include "common/raw_lines.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace trelvio {

class TZidUduReport;

// Ranked: a line marked twice keeps the higher class.
enum class LineClass : std::uint8_t { Unset = 0, NotUsed, Skipped, Read, Reported };

enum class LineReason : std::uint8_t {
    None,
    // reported
    JobSetup,          // a job-setup section line
    GnssPoint,         // a row of the GNSS points table
    BaseStation,       // the base station table
    AntennaHeight,     // an antenna height line
    Station,           // total-station setup table
    Backsight,         // backsight table
    SideShot,          // side shots table
    ComputedPoint,     // computed points table
    ComputedNote,      // description of a computed point
    PointComputation,  // offset / point computation lines
    Calibration,       // calibration tables
    // read
    ObservationValues, // GNSS observation or quality values for the next point
    PointNote,         // a note after a point whose values went into its row
    BaseValues,        // base position or name
    Heights,           // antenna, instrument or rod height
    JobValues,         // job-setup values kept for later lines
    AngleUnit,         // MO angle unit
    KnownPoint,        // a point for the catalogue of known points
    BacksightCheck,    // the controller's own backsight check
    Deletion,          // DP: deletes a point
    CalibrationValues, // calibration point values
    // skipped
    CommentedOut,      // a record commented out in the file
    Blank,             // an empty line
    // not used
    NotShown,          // a record kind the report does not show
    Ignored,           // a record the report ignores (EE, GP)
    NoTag,             // no record tag
    TooShort,          // shorter than a record
    Note,              // a note the report does not read
    NoteNotNeeded,     // a note after a point whose value the point already had
    Repeated,          // repeats what an earlier record set, or its section is off
    DeletedPoint,      // the point is deleted further down (DP)
    Filtered,          // left out by the quality filter
    OptionOff,         // the option that shows it is off
    BaseNotShown,      // a base replaced, repeated or never followed by a point
    SurveyProGK,       // GK beside its GS in Survey Pro conversions
};

struct LineMark {
    LineClass cls = LineClass::Unset;
    LineReason reason = LineReason::None;
    bool revived = false;    // a commented-out record read as the record
    char16_t tag[2] = {0, 0};
    std::int32_t name = -1;  // index into LineAccount::names
};

struct LineAccount {
    bool active = false;
    int current = -1;                 // raw index being dispatched
    std::vector<LineMark> marks;      // one per raw line
    QStringList names;                // point names the marks refer to
    std::vector<int> pendingBases;    // base lines waiting in MemoBP
    int pendingAntenna = -1;          // line of the antenna height line waiting to be printed

    void Start(int lineCount, bool on);
    void Mark(int index, LineClass cls, LineReason reason, const QString& name = {});
    // Marks the pending base lines (printed: Reported, dropped: NotUsed).
    void SettlePendingBases(bool printed);
};

// Word of a class ("reported", "read", "skipped", "not-used") and text of a reason.
QString LineClassWord(LineClass cls);
QString LineReasonText(LineReason reason);

// One account line: the original line number (0: made by the conversion), class, record kind
// and reason.
struct LineAccountRow {
    int sourceLine = 0;
    LineClass cls = LineClass::Unset;
    QString kind;
    QString reason;
};

// Rows of the last body's account; sourceLines gives the original line number of each raw
// line (empty: the raw lines are the file's lines). extraRows are original lines that gave
// no raw line (conversion leftovers); they are merged in by line number.
std::vector<LineAccountRow> LineAccountRows(const TZidUduReport& report, const std::vector<int>& sourceLines,
                                            const std::vector<LineAccountRow>& extraRows = {});

// Rows for the lines of the input file (1-based numbers) that a conversion turned into no RW5
// line: blank ones are skipped, the others not used.
std::vector<LineAccountRow> UnconvertedLineRows(const std::vector<int>& lineNumbers, const RawLines& fileLines,
                                                bool csvInput);

struct LineAccountCounts {
    int total = 0;
    int byClass[5] = {0, 0, 0, 0, 0};
    // record kind -> counts per class
    std::vector<std::pair<QString, std::vector<int>>> byKind;
    int count(LineClass c) const { return byClass[static_cast<int>(c)]; }
};
LineAccountCounts CountLineAccount(const std::vector<LineAccountRow>& rows);

// The account as text lines or as an HTML page (every text escaped).
QStringList LineAccountText(const std::vector<LineAccountRow>& rows);
QStringList LineAccountHtml(const std::vector<LineAccountRow>& rows, const QString& title);

} // namespace trelvio
