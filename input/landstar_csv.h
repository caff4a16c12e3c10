#pragma once
// Landstar CSV export (a header row, then one GNSS point per row) converted into RW5 record
// lines: date, antenna, elevation mask, base station, epoch, quality and point records, with
// one coordinate-system record naming the grid system of the file's X/Y first.

#include "common/raw_lines.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace trelvio {

class ConvertedLines;

// The coordinate-system services the conversion needs. The default one is the program's
// coordinate module; tests pass their own. Catalogue failures come back as false with a
// message naming the catalogue file.
class LandstarSystems {
public:
    virtual ~LandstarSystems() = default;
    // Finds the catalogue (the program folder when it cannot be found) and selects "1992" as
    // source and target system.
    virtual bool prepare(QString& error) = 0;
    // Name of the catalogue system whose area holds the grid point, or empty.
    virtual bool recognize(double x, double y, QString& name, QString& error) = 0;
    virtual bool selectSource(const QString& name) = 0;
    // Grid point of the source system to latitude and longitude in degrees on the WGS 84 datum
    // the converted file declares (a Krasowski-datum system is shifted). ellipsoidalHeight is
    // the point's WGS 84 height, the height the shift is computed at.
    virtual void gridToWgs84(double x, double y, double ellipsoidalHeight, double& lat, double& lon) = 0;
    // EPSG code of a catalogue system, or empty.
    virtual bool systemCode(const QString& name, QString& code, QString& error) = 0;
};

LandstarSystems& DefaultLandstarSystems();

// Clears rawLines and fills them from the CSV lines (sourceLines is not changed). An empty
// source gives no lines. False when the coordinate-system catalogue cannot be read: the lines
// written so far stay in rawLines and error says why.
// lineNumbers, when given, receives the CSV line number (from 1) each RW5 line came from; the
// coordinate-system line comes from the header row.
bool ConvertLandstarCsv(const QStringList& sourceLines, QStringList& rawLines, QString* error = nullptr,
                        LandstarSystems* systems = nullptr, std::vector<int>* lineNumbers = nullptr);
// The same into any destination, all lines but the coordinate-system line: that one comes
// first in the RW5 file but is known only at the end, so it comes back in systemLine (empty
// for an empty source and on failure).
bool ConvertLandstarCsv(const RawLines& sourceLines, ConvertedLines& rawLines, QString& systemLine,
                        QString* error = nullptr, LandstarSystems* systems = nullptr);

// Splits one CSV line into at most 40 fields: quotes group (and are dropped), empty fields
// vanish, blanks are kept.
QStringList SplitLandstarFields(const QString& line);

} // namespace trelvio
