#pragma once
// Table of points with known coordinates, looked up by exact number. The report keeps one in
// memory (the stored points of the raw file plus an attached catalogue file); the desktop
// program can also back a table with an editable grid.

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace trelvio {

struct TGeoPointGNSS {
    int id = 0;
    QString longName;
    QString name;   // at most 20 characters
    QString code;   // at most 10 characters
    double x = 0, y = 0, h = 0;
    double lat = 0, lon = 0, eh = 0;
    double time = 0;
    unsigned char sourceType = 0;
    bool selected = false;
    QString mdata;
    QString xdata;
};

constexpr int kGeoNameLength = 20;
constexpr int kGeoCodeLength = 10;
// sourceType argument of GetPointGNSSnearestToXY that accepts every point.
constexpr unsigned char kAnySourceType = 255;

enum class TGeoTableType { gttFile, gttMvGrid, gttDB, gttBinFile, gttBinFileGNSS, gttMemory };

// The few things a grid-backed table needs from the grid. Row 0 is the header: each title is
// preceded by a 5-character format specification; data rows start at row 1.
class GeoGridModel {
public:
    virtual ~GeoGridModel() = default;
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QString cell(int row, int col) const = 0;
    virtual void setCell(int row, int col, const QString& text) = 0;
    virtual void setRowCount(int rows) = 0;
};

// percent done, description (the position as text), and a flag the callee clears to stop.
using TProgressCallbackProc = std::function<void(int, const QString&, bool&)>;

class TGeoTable {
public:
    QString FilePath;
    TGeoTableType GeoTableType = TGeoTableType::gttMemory;
    // The grid of a grid-backed table. Held weakly: a destroyed grid leaves the table without
    // rows rather than with a dangling pointer.
    std::weak_ptr<GeoGridModel> MvGrid;
    // Kinds other than memory and grid never hold points, active or not.
    bool Active = false;
    int Index = 0;   // current position, 1-based
    // Records of the memory kind. Change them through the operations below so the number
    // index stays in step.
    std::vector<TGeoPointGNSS> PointList;
    TProgressCallbackProc ProgressCallbackProc;

    // -1 when inactive or of a kind without points; rows - 1 for the grid kind.
    int Count() const;
    void Clear();

    // Always false (as callers expect). Names are cut to 20, codes to 10 characters.
    bool AddPoint(const QString& nr, const QString& code, double x, double y, double h);
    // First point whose number equals nr exactly (case-sensitive); sets Index.
    bool NrExists(const QString& nr);
    // X, Y, H = 1e20 and an empty code when there is no such point.
    bool GetCXYHbyNr(const QString& nr, QString& code, double& x, double& y, double& h);
    bool GetNrCXYHbyIndex(int idx, QString& nr, QString& code, double& x, double& y,
                          double& h) const;
    bool GetPointGNSSbyIndex(int idx, TGeoPointGNSS& pnt) const;

    // Appends the points of a catalogue file read by the point-file library; false when the
    // library is not available (the user has been warned).
    bool ImportFile(const QString& filePath);

    void First();
    void Last();
    bool Next();
    bool Prior();

    bool Delete();
    bool UpdatePointGNSS(const TGeoPointGNSS& updpt);
    void AddPointGNSS(const TGeoPointGNSS& pnt);

    // Plane distance to the nearest point (first in table order on ties), which is copied out
    // and becomes the current position; 1e20 and nothing copied when there is none.
    double GetPointGNSSnearestToXY(double xp, double yp, unsigned char sourceType,
                                   TGeoPointGNSS& pnt);
    double GetNrCXYHnearestToXY(double xp, double yp, QString& nr, QString& code, double& x,
                                double& y, double& h);

    // Number, X, Y, H, code per line (tab-separated; quoted and ";"-separated for ".csv").
    bool ExportFile(const QString& filePath);
    // ExportFile3 with every field, tab-separated, with a header line.
    bool ExportFile2(const QString& filePath);
    // Fields named in txtOutFrmt (";"-separated: N X Y H EH LAT LON CODE TYPE DATA XDATA).
    bool ExportFile3(const QString& txtOutFrmt, const QString& txtOutSep, bool addHeader,
                     const QString& outfp);

private:
    bool isMemory() const;
    std::shared_ptr<GeoGridModel> grid() const;   // null unless an active grid-backed table
    struct GridColumns {
        int nr = -1, x = -1, y = -1, h = -1, code = -1;
    };
    static GridColumns findColumns(const GeoGridModel& g);
    void ensureIndex();
    void invalidateIndex() { indexValid_ = false; }

    // Number -> 0-based position of its first record, for the memory kind.
    QHash<QString, int> firstByName_;
    bool indexValid_ = false;
    size_t indexedSize_ = 0;
};

// Cut to at most n characters without splitting a surrogate pair.
QString CutText(const QString& text, int n);

} // namespace trelvio
