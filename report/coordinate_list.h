#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace trelvio {

class TZidUduReport;
struct BodyState;
struct WalkPosition;

// One point of the controller's binary coordinate database.
struct CrdRecord {
    double northing = 0;
    double easting = 0;
    double elevation = 0;
    QString name;
};

// CRD result coordinates of one report body.
struct CrdState {
    bool loaded = false;                 // a CRD file was read (it may hold no record)
    std::vector<CrdRecord> records;      // in file order
    QHash<QString, qsizetype> firstByName; // name -> position of its first record
};

// Reads CRD records from raw bytes: a 104-byte header, then 66-byte records. A cut-off tail
// is dropped; every complete record before it is kept.
std::vector<CrdRecord> ParseCrdRecords(const QByteArray& bytes);
// Reads a CRD file the same way, record by record; errors keep what was read.
std::vector<CrdRecord> ReadCrdFile(const QString& path);
// Takes records into the state and indexes them by name.
void SetCrdRecords(CrdState& crd, std::vector<CrdRecord> records);
// The first record of that name, or nullptr.
const CrdRecord* FindCrdRecord(const CrdState& crd, const QString& name);
// Grid texts of a point from the CRD results (x, y with XY decimals, h with H decimals);
// false, leaving the texts alone, when no record has that name.
bool CrdGridTexts(const TZidUduReport& report, const CrdState& crd, const QString& name,
                  QString& x, QString& y, QString& h);

} // namespace trelvio
