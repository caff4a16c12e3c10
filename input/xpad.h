#pragma once
// X-PAD job files: a text file of keyed records (JOB, LCS, GED, PNT, GPS, QTY) read into a
// list of measured points and written out as RW5 record lines for the report engine.

#include "common/raw_lines.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace trelvio {

class ConvertedLines;

// Point types of the "PNT" record's "TP" key.
enum MeasPointType : int { MeasOther = 0, MeasGpsPoint = 1, MeasGpsBase = 2, MeasAnyType = -1 };

// One job point with its GNSS measurement and quality. Texts are cut at the stated limits.
struct TMeasPoint {
    static constexpr int kNameMax = 20;
    static constexpr int kCodeMax = 10;
    static constexpr int kBaseNameMax = 20;
    static constexpr int kFixNameMax = 10;

    QString name;        // "PNT" NM
    QString code;        // "PNT" CD
    double x = 0;        // northing
    double y = 0;        // easting
    double h = 0;        // elevation
    double lat = 0;      // degrees
    double lon = 0;      // degrees
    double eh = 0;       // ellipsoidal height
    float mp = 0;        // horizontal precision
    float mh = 0;        // vertical precision
    double time = 0;     // local date-time (day count); 0 until measured
    std::uint8_t sourceType = MeasOther;
    double hAnt = 0;     // antenna height
    double PDOP = 0;
    std::int32_t EP = 0;   // epochs
    std::int32_t SAT = 0;  // GPS + GLONASS + BeiDou satellites
    QString baseName;
    QString fixName;
    // Line numbers (from 1) of the point's "PNT", "GPS" and "QTY" records; 0 when absent.
    int pntLine = 0;
    int gpsLine = 0;
    int qtyLine = 0;
};
using PMeasPoint = TMeasPoint*;

struct TMeasData {
    // Points in the order of their "PNT" records; add them with AddPoint so look-ups see them.
    std::vector<std::unique_ptr<TMeasPoint>> MeasPointList;
    QString JBDT;   // job date text as read
    QString JBNM;   // job name without ".gfd"
    QString VAGN;   // geoid model name
    QString CSNM;   // coordinate system name
    int jobLine = 0, lcsLine = 0, gedLine = 0;   // line numbers of those records, 0 when absent

    // Reads a job file and appends its points. False when the file cannot be read or a "GPS"
    // record has an invalid date or time; error then names the file (and line). Points read
    // before the failing line stay in the list.
    bool ReadFileXpad(const QString& filePath, QString* error = nullptr);
    // The same on lines already loaded; sourceName names them in messages.
    bool ReadLinesXpad(const RawLines& lines, const QString& sourceName, QString* error = nullptr);

    // Clears rawLines and writes the job as RW5 lines. A base first referenced by a point
    // that has no time of its own keeps that point's time for later references.
    // lineNumbers, when given, receives the job file's line number each RW5 line came from.
    void GenerateTdsRawLines(QStringList& rawLines, std::vector<int>* lineNumbers = nullptr);
    // The same into any destination (a file needs no list of the lines).
    void GenerateTdsRawLines(ConvertedLines& rawLines);

    // First point in list order named exactly nr with the given type (MeasAnyType: any type).
    PMeasPoint GetMPointByNrAndType(const QString& nr, int pttype);
    // Last point in list order named exactly nr with the given type (one type, not
    // MeasAnyType): a point measured twice has a "PNT" record per measurement, and each "GPS"
    // record follows its own.
    PMeasPoint GetLastMPointByNrAndType(const QString& nr, int pttype);

    TMeasPoint& AddPoint(std::unique_ptr<TMeasPoint> point);

private:
    void indexNewPoints();
    // The point a "GPS" record naming nr measures: the last GPS point of that name.
    TMeasPoint* measuredPoint(std::string_view nr);   // nr in UTF-8

    // First position of each name and of each (name, type), and the last position of each
    // (name, type), so look-ups stay constant-time.
    QHash<QString, qsizetype> firstByName_;
    QHash<QString, qsizetype> firstByNameType_;
    QHash<QString, qsizetype> lastByNameType_;
    qsizetype indexed_ = 0;
};

} // namespace trelvio
