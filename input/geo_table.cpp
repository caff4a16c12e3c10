/*
 * Stores survey points either in memory (PointList) or in a weakly held grid model whose row 0
 * holds column titles and whose rows 1 and up hold points. `Index` is a 1-based cursor shared by
 * lookup, navigation, nearest-point search, `Delete` and `UpdatePointGNSS`. Memory tables keep a
 * lazily built map from each name to its first position. Editing calls invalidate that map, while
 * `AddPoint` extends it in place. Exports collect every line first and then replace the file in
 * one step.
 */
#include "input/geo_table.h"

#include "common/numbers.h"
#include "input/point_library.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <cmath>

namespace trelvio {

namespace {

// Stands for an absent value; `ExportFile3` prints any magnitude above 1e19 as an empty field, so
// this value comes out blank there.
constexpr double kMissing = 1e20;

// A column's title is its row-0 cell minus the first five characters; a shorter cell gives an
// empty title that matches no name.
QString GridTitle(const GeoGridModel& g, int col)
{
    return g.cell(0, col).mid(5);
}

// A column index below zero means `findColumns` did not find the column, so the value is missing.
double CellNumber(const GeoGridModel& g, int row, int col)
{
    if (col < 0)
        return kMissing;
    const QString text = g.cell(row, col).trimmed();
    // An empty cell means no value.
    return text.isEmpty() ? kMissing : static_cast<double>(ParseFloat(text));
}

QString CellText(const GeoGridModel& g, int row, int col)
{
    return col < 0 ? QString() : g.cell(row, col);
}

} // namespace

// Truncates to n UTF-16 units without splitting a surrogate pair. For example, with n = 3 and "ab"
// followed by a pair, unit 2 is a high surrogate, so only "ab" is kept.
QString CutText(const QString& text, int n)
{
    if (text.size() <= n)
        return text;
    if (n > 0 && text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

bool TGeoTable::isMemory() const
{
    return GeoTableType == TGeoTableType::gttMemory;
}

// Null for an inactive or non-grid table, and also once the model has been destroyed, because the
// weak pointer no longer locks.
std::shared_ptr<GeoGridModel> TGeoTable::grid() const
{
    if (!Active || GeoTableType != TGeoTableType::gttMvGrid)
        return nullptr;
    return MvGrid.lock();
}

// Each list is in priority order: the first title that matches any column wins, so an "Nr" column
// beats an earlier "Numer" column. Comparison ignores case, and a title that is not found gives
// -1.
TGeoTable::GridColumns TGeoTable::findColumns(const GeoGridModel& g)
{
    GridColumns c;
    const int cols = g.columnCount();
    auto find = [&](std::initializer_list<const char*> titles) {
        for (const char* t : titles)
            for (int col = 0; col < cols; ++col)
                if (GridTitle(g, col).compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
                    return col;
        return -1;
    };
    c.nr = find({"Nr", "Numer", "Number", "No"});
    c.x = find({"X"});
    c.y = find({"Y"});
    c.h = find({"H", "Z"});
    c.code = find({"Code", "Kod"});
    return c;
}

// Gives -1 when there is nothing to count; for a grid, the title row is excluded, so point k sits
// at row k.
int TGeoTable::Count() const
{
    if (!Active)
        return -1;
    if (isMemory())
        return static_cast<int>(PointList.size());
    if (GeoTableType == TGeoTableType::gttMvGrid) {
        const auto g = MvGrid.lock();
        return g ? g->rowCount() - 1 : -1;
    }
    return -1;
}

// Only memory tables are cleared; the cursor goes back to 0, before the first point.
void TGeoTable::Clear()
{
    if (!isMemory())
        return;
    PointList.clear();
    Index = 0;
    invalidateIndex();
}

// Rebuilds when the map is flagged stale or the list size has changed since the last build, which
// catches pushes made without the flag. With names A, B, A, the backward walk inserts A→2, B→1,
// then A→0.
void TGeoTable::ensureIndex()
{
    if (indexValid_ && indexedSize_ == PointList.size())
        return;
    firstByName_.clear();
    firstByName_.reserve(static_cast<qsizetype>(PointList.size()));
    // insert replaces: walking backwards leaves the first position of each name.
    for (size_t i = PointList.size(); i-- > 0;)
        firstByName_.insert(PointList[i].name, static_cast<int>(i));
    indexValid_ = true;
    indexedSize_ = PointList.size();
}

// Every path returns false, including those that add a point. In memory, the id is the new 1-based
// position, and the name and code are truncated before indexing.
bool TGeoTable::AddPoint(const QString& nr, const QString& code, double x, double y, double h)
{
    if (!Active || nr.isEmpty())
        return false;
    if (isMemory()) {
        TGeoPointGNSS p;
        p.id = static_cast<int>(PointList.size()) + 1;
        p.name = CutText(nr, kGeoNameLength);
        p.code = CutText(code, kGeoCodeLength);
        p.x = x;
        p.y = y;
        p.h = h;
        // The map is extended only if it was current before the push; an existing name keeps its
        // earlier first position.
        const bool keep = indexValid_ && indexedSize_ == PointList.size();
        PointList.push_back(std::move(p));
        if (keep) {
            if (!firstByName_.contains(PointList.back().name))
                firstByName_.insert(PointList.back().name, static_cast<int>(PointList.size()) - 1);
            indexedSize_ = PointList.size();
        }
        return false;
    }
    // For a grid, the point takes the first data row whose number cell is empty, and the grid
    // grows by one row when no such row exists. Columns that were not found are skipped silently.
    const auto g = grid();
    if (!g)
        return false;
    const GridColumns c = findColumns(*g);
    if (c.nr < 0)
        return false;
    // The first row without a number takes the point; the grid grows when there is none.
    int row = 1;
    const int rows = g->rowCount();
    while (row < rows && !g->cell(row, c.nr).isEmpty())
        ++row;
    if (row >= rows)
        g->setRowCount(row + 1);
    auto put = [&](int col, const QString& text) {
        if (col >= 0)
            g->setCell(row, col, text);
    };
    put(c.nr, nr);
    put(c.code, code);
    put(c.x, FormatFixedNoRound(3, x));
    put(c.y, FormatFixedNoRound(3, y));
    put(c.h, FormatFixedNoRound(3, h));
    return false;
}

// On success, `Index` is set to the point's 1-based position, which `GetCXYHbyNr` then reads.
bool TGeoTable::NrExists(const QString& nr)
{
    if (!Active)
        return false;
    if (isMemory()) {
        ensureIndex();
        auto it = firstByName_.constFind(nr);
        // A hit whose stored name differs shows that PointList was edited without invalidating the
        // map, so it is rebuilt and searched again.
        if (it != firstByName_.cend() && PointList[static_cast<size_t>(*it)].name != nr) {
            // PointList was changed behind our back: index afresh.
            invalidateIndex();
            ensureIndex();
            it = firstByName_.constFind(nr);
        }
        if (it == firstByName_.cend())
            return false;
        Index = *it + 1;
        return true;
    }
    const auto g = grid();
    if (!g)
        return false;
    const int col = findColumns(*g).nr;
    if (col < 0)
        return false;
    const int rows = g->rowCount();
    // The grid is searched row by row with an exact, case-sensitive match; the first matching row
    // wins.
    for (int row = 1; row < rows; ++row) {
        if (g->cell(row, col) == nr) {
            Index = row;
            return true;
        }
    }
    return false;
}

bool TGeoTable::GetCXYHbyNr(const QString& nr, QString& code, double& x, double& y, double& h)
{
    // Outputs are reset first, so a failed lookup leaves kMissing coordinates and empty text.
    x = y = h = kMissing;
    code.clear();
    if (!NrExists(nr))
        return false;
    QString name;
    return GetNrCXYHbyIndex(Index, name, code, x, y, h);
}

// idx is 1-based, and for a grid it is the row number itself. A missing column yields empty text
// or kMissing rather than failure.
bool TGeoTable::GetNrCXYHbyIndex(int idx, QString& nr, QString& code, double& x, double& y,
                                 double& h) const
{
    x = y = h = kMissing;
    nr.clear();
    code.clear();
    if (idx < 1 || idx > Count())
        return false;
    if (isMemory()) {
        const TGeoPointGNSS& p = PointList[static_cast<size_t>(idx - 1)];
        nr = p.name;
        code = p.code;
        x = p.x;
        y = p.y;
        h = p.h;
        return true;
    }
    const auto g = grid();
    if (!g)
        return false;
    const GridColumns c = findColumns(*g);
    nr = CellText(*g, idx, c.nr);
    code = CellText(*g, idx, c.code);
    x = CellNumber(*g, idx, c.x);
    y = CellNumber(*g, idx, c.y);
    h = CellNumber(*g, idx, c.h);
    return true;
}

// Only memory tables hold full records; the whole record is copied, including its id and source
// type.
bool TGeoTable::GetPointGNSSbyIndex(int idx, TGeoPointGNSS& pnt) const
{
    if (!isMemory() || idx < 1 || idx > Count())
        return false;
    pnt = PointList[static_cast<size_t>(idx - 1)];
    return true;
}

// Each point the reader reports goes through `AddPoint`. The result is true once the library check
// passes, however many points were added.
bool TGeoTable::ImportFile(const QString& filePath)
{
    if (!CheckPointLibrary())
        return false;
    ReadPointFile(filePath, [this](const QString& nr, const QString& code, double x, double y,
                                   double h) { AddPoint(nr, code, x, y, h); });
    return true;
}

// Set even on an empty table; `Last` likewise takes `Count()`, which may be 0 or -1.
void TGeoTable::First()
{
    Index = 1;
}

void TGeoTable::Last()
{
    Index = Count();
}

bool TGeoTable::Next()
{
    if (Index >= Count())
        return false;
    ++Index;
    return true;
}

bool TGeoTable::Prior()
{
    if (Index <= 1)
        return false;
    --Index;
    return true;
}

// Removes the point under the cursor. `Index` is left unchanged, so it then names the following
// point, or lies past the end after the last one.
bool TGeoTable::Delete()
{
    if (!isMemory() || Index < 1 || Index > Count())
        return false;
    PointList.erase(PointList.begin() + (Index - 1));
    invalidateIndex();
    return true;
}

// Replaces the whole record, including its id; the map is invalidated because the name may change.
bool TGeoTable::UpdatePointGNSS(const TGeoPointGNSS& updpt)
{
    if (!isMemory() || Index < 1 || Index > Count())
        return false;
    TGeoPointGNSS& p = PointList[static_cast<size_t>(Index - 1)];
    p = updpt;
    p.name = CutText(p.name, kGeoNameLength);
    p.code = CutText(p.code, kGeoCodeLength);
    invalidateIndex();
    return true;
}

// Unlike `AddPoint`, keeps the given id instead of assigning the position.
void TGeoTable::AddPointGNSS(const TGeoPointGNSS& pnt)
{
    if (!Active || !isMemory())
        return;
    PointList.push_back(pnt);
    PointList.back().name = CutText(pnt.name, kGeoNameLength);
    PointList.back().code = CutText(pnt.code, kGeoCodeLength);
    invalidateIndex();
}

// Uses plane distance in x and y, limited to one source type unless kAnySourceType is given. On
// ties the earlier point wins; kMissing is returned when nothing qualifies.
double TGeoTable::GetPointGNSSnearestToXY(double xp, double yp, unsigned char sourceType,
                                          TGeoPointGNSS& pnt)
{
    if (!Active || !isMemory())
        return kMissing;
    double best = kMissing;
    int bestPos = -1;
    for (size_t i = 0; i < PointList.size(); ++i) {
        const TGeoPointGNSS& p = PointList[i];
        if (sourceType != kAnySourceType && p.sourceType != sourceType)
            continue;
        const double d = std::hypot(p.x - xp, p.y - yp);
        if (bestPos < 0 || d < best) {
            best = d;
            bestPos = static_cast<int>(i);
        }
    }
    if (bestPos < 0)
        return kMissing;
    pnt = PointList[static_cast<size_t>(bestPos)];
    Index = bestPos + 1;
    return best;
}

// Works for both table kinds through `GetNrCXYHbyIndex`. A grid point with empty coordinates is
// placed at 1e20, so it loses to any point that has values. The outputs are left untouched when
// nothing is found.
double TGeoTable::GetNrCXYHnearestToXY(double xp, double yp, QString& nr, QString& code,
                                       double& x, double& y, double& h)
{
    const int n = Count();
    double best = kMissing;
    int bestIdx = 0;
    for (int i = 1; i <= n; ++i) {
        QString pn, pc;
        double px, py, ph;
        if (!GetNrCXYHbyIndex(i, pn, pc, px, py, ph))
            continue;
        const double d = std::hypot(px - xp, py - yp);
        if (bestIdx == 0 || d < best) {
            best = d;
            bestIdx = i;
        }
    }
    if (bestIdx == 0)
        return kMissing;
    GetNrCXYHbyIndex(bestIdx, nr, code, x, y, h);
    Index = bestIdx;
    return best;
}

namespace {

// Writes lines with CR LF, replacing the file only when every line was written.
bool WriteLines(const QString& path, const QStringList& lines)
{
    // `QSaveFile` writes to a temporary file; `cancelWriting` makes the later commit discard it,
    // so the old file stays as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines) {
        const QByteArray bytes = (line + QStringLiteral("\r\n")).toUtf8();
        if (file.write(bytes) != bytes.size()) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

QString Quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

} // namespace

bool TGeoTable::ExportFile(const QString& filePath)
{
    const int n = Count();
    if (n <= 0)
        return false;
    // A ".csv" suffix in any case selects quoted fields joined by semicolons; any other suffix
    // selects tab-separated fields. Both use the order nr, x, y, h, code.
    const bool csv = QFileInfo(filePath).suffix().compare(QLatin1String("csv"),
                                                          Qt::CaseInsensitive) == 0;
    QStringList lines;
    for (int i = 1; i <= n; ++i) {
        QString nr, code;
        double x, y, h;
        GetNrCXYHbyIndex(i, nr, code, x, y, h);
        const QString xs = FormatFixed(3, x), ys = FormatFixed(3, y), hs = FormatFixed(3, h);
        if (csv)
            lines << QStringList{Quoted(nr), Quoted(xs), Quoted(ys), Quoted(hs), Quoted(code)}
                         .join(QLatin1Char(';'));
        else
            lines << QStringList{nr, xs, ys, hs, code}.join(QLatin1Char('\t'));
        if (ProgressCallbackProc) {
            bool cont = true;
            // The percentage is computed in 64 bits to avoid overflow; for example, i = 1 of n = 3
            // gives 33.
            ProgressCallbackProc(static_cast<int>(100LL * i / n), QString::number(i), cont);
            if (!cont)
                return false;   // stopped: nothing written
        }
    }
    return WriteLines(filePath, lines);
}

bool TGeoTable::ExportFile2(const QString& filePath)
{
    // The fixed field list, separated by tabs and preceded by a header line.
    return ExportFile3(QStringLiteral("N;X;Y;H;CODE;LAT;LON;EH;TYPE;DATA;XDATA"),
                       QStringLiteral("\t"), true, filePath);
}

bool TGeoTable::ExportFile3(const QString& txtOutFrmt, const QString& txtOutSep, bool addHeader,
                            const QString& outfp)
{
    const QString sep = txtOutSep.isEmpty() ? QStringLiteral(" ") : txtOutSep;
    // Fields are named by ';'-separated tokens, and an unknown name gives an empty field. The
    // header is the format with ';' replaced by the separator, which is a space when none is
    // given.
    const QStringList fields = txtOutFrmt.split(QLatin1Char(';'));
    QStringList lines;
    if (addHeader)
        lines << QString(txtOutFrmt).replace(QLatin1Char(';'), sep);
    auto num = [](double v, int decimals) {
        return std::fabs(v) > 1e19 ? QString() : FormatFixed(decimals, v);
    };
    // Only memory tables produce point lines, so a grid table writes the header alone, or an empty
    // file.
    if (isMemory() && Active) {
        for (const TGeoPointGNSS& p : PointList) {
            QStringList values;
            values.reserve(fields.size());
            for (const QString& f : fields) {
                if (f == QLatin1String("N"))
                    values << p.name;
                else if (f == QLatin1String("X"))
                    values << num(p.x, 3);
                else if (f == QLatin1String("Y"))
                    values << num(p.y, 3);
                else if (f == QLatin1String("H"))
                    values << num(p.h, 3);
                else if (f == QLatin1String("EH"))
                    values << num(p.eh, 3);
                else if (f == QLatin1String("LAT"))
                    values << num(p.lat, 8);
                else if (f == QLatin1String("LON"))
                    values << num(p.lon, 8);
                else if (f == QLatin1String("CODE"))
                    values << p.code;
                else if (f == QLatin1String("TYPE"))
                    values << QString::number(p.sourceType);
                else if (f == QLatin1String("DATA"))
                    values << p.mdata;
                else if (f == QLatin1String("XDATA"))
                    values << p.xdata;
                else
                    values << QString();
            }
            const QString line = values.join(sep);
            // A line is empty only when there is a single field and its value is empty, such as a
            // nameless point under format "N"; that line is dropped.
            if (!line.isEmpty())
                lines << line;
        }
    }
    return WriteLines(outfp, lines);
}

} // namespace trelvio
