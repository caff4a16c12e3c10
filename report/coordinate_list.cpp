/*
 * Reads the controller's binary CRD coordinate database and builds the plain coordinate list of
 * measured points. Each file is a fixed 104-byte header followed by 66-byte records, each holding
 * three little-endian doubles and a name of up to 10 bytes. SetCrdRecords keeps the records in
 * file order and indexes the first record of each name. FindCrdRecord and CrdGridTexts look points
 * up through that index, so they need SetCrdRecords to have run first. ReadCrdResults resets the
 * body's CrdState and then loads a file only when the option is on and the file exists.
 * CoordinateListLines is independent of the CRD data and reads report.sppointlist only.
 */
#include "report/coordinate_list.h"

#include "common/language.h"
#include "common/numbers.h"
#include "report/body_state.h"
#include "report/body_steps.h"
#include "report/report.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cmath>
#include <cstring>

namespace trelvio {

namespace {

// Record layout as decoded here: northing at byte 0, easting at 8, elevation at 16, and the name
// at byte 56.
constexpr qsizetype kCrdHeader = 104;
constexpr qsizetype kCrdRecord = 66;
constexpr qsizetype kCrdNameAt = 56;
constexpr qsizetype kCrdNameSize = 10;

// Builds the value from the last byte to the first, so b[0] becomes the least significant byte
// whatever the host byte order is; memcpy avoids unaligned reads from the buffer.
double LittleEndianDouble(const char* p)
{
    unsigned char b[8];
    std::memcpy(b, p, 8);
    quint64 bits = 0;
    // With i starting at 7, that byte is shifted left seven more times and ends up most
    // significant.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | b[i];
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

// The name ends at the first NUL byte or after 10 bytes, so a name that fills all 10 bytes without
// a terminator is still taken whole.
QString CrdName(const char* p)
{
    qsizetype n = 0;
    while (n < kCrdNameSize && p[n] != '\0')
        ++n;
    // Controllers write names in the Windows code page of their language.
    QStringDecoder decoder("windows-1250");
    // If the codec is unavailable, the bytes are read as Latin-1 instead.
    if (!decoder.isValid())
        return QString::fromLatin1(p, n);
    return decoder.decode(QByteArrayView(p, n));
}

// Reads 66 bytes from p; both callers guarantee that a whole record is present.
CrdRecord DecodeRecord(const char* p)
{
    CrdRecord r;
    r.northing = LittleEndianDouble(p);
    r.easting = LittleEndianDouble(p + 8);
    r.elevation = LittleEndianDouble(p + 16);
    r.name = CrdName(p + kCrdNameAt);
    return r;
}

} // namespace

std::vector<CrdRecord> ParseCrdRecords(const QByteArray& bytes)
{
    std::vector<CrdRecord> records;
    // A record is decoded only when all 66 of its bytes fit. For example, 246 bytes give 2 records
    // and the 10-byte tail is ignored; input shorter than the header gives none.
    for (qsizetype at = kCrdHeader; at + kCrdRecord <= bytes.size(); at += kCrdRecord)
        records.push_back(DecodeRecord(bytes.constData() + at));
    return records;
}

std::vector<CrdRecord> ReadCrdFile(const QString& path)
{
    std::vector<CrdRecord> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    // A file too short for its header yields an empty list.
    char header[kCrdHeader];
    if (file.read(header, kCrdHeader) != kCrdHeader)
        return records;
    char record[kCrdRecord];
    // A short final read ends the loop, so a cut-off last record is dropped.
    while (file.read(record, kCrdRecord) == kCrdRecord)
        records.push_back(DecodeRecord(record));
    return records;
}

void SetCrdRecords(CrdState& crd, std::vector<CrdRecord> records)
{
    crd.records = std::move(records);
    // The index is rebuilt from scratch because its stored positions refer to the new vector.
    crd.firstByName.clear();
    crd.firstByName.reserve(static_cast<qsizetype>(crd.records.size()));
    for (qsizetype i = 0; i < static_cast<qsizetype>(crd.records.size()); ++i) {
        const QString& name = crd.records[static_cast<size_t>(i)].name;
        // With duplicate names the first record wins; later ones stay in records but cannot be
        // found by name.
        if (!crd.firstByName.contains(name))
            crd.firstByName.insert(name, i);
    }
    // Set even when the list is empty, to show that a file was read.
    crd.loaded = true;
}

const CrdRecord* FindCrdRecord(const CrdState& crd, const QString& name)
{
    const auto it = crd.firstByName.constFind(name);
    // The returned pointer points into crd.records and becomes invalid once SetCrdRecords replaces
    // the vector.
    return it == crd.firstByName.constEnd() ? nullptr : &crd.records[static_cast<size_t>(*it)];
}

bool CrdGridTexts(const TZidUduReport& report, const CrdState& crd, const QString& name,
                  QString& x, QString& y, QString& h)
{
    const CrdRecord* r = FindCrdRecord(crd, name);
    // A damaged record (NaN or infinite values) holds no result: the raw coordinates stand,
    // rather than a made-up 0.000.
    if (!r || !std::isfinite(r->northing) || !std::isfinite(r->easting) || !std::isfinite(r->elevation))
        return false;
    // On success all three texts are overwritten: x comes from northing and y from easting.
    x = FormatFixed(report.PrecXY(), r->northing);
    y = FormatFixed(report.PrecXY(), r->easting);
    h = FormatFixed(report.PrecH(), r->elevation);
    return true;
}

void ReadCrdResults(TZidUduReport& report, BodyState& state)
{
    // The reset comes first, so the previous body's records never survive an early return.
    state.crd = CrdState();
    // Without a raw file there is no companion database (".crd" alone would name the working folder's).
    if (report.Context.RawFilePath.isEmpty() && QFileInfo(state.paths.crd).fileName() == QLatin1String(".crd"))
        return;
    // If the option is off or the path is empty or not a file, the state stays unloaded and
    // lookups find nothing.
    if (!report.Options.CheckBoxUseCRD || state.paths.crd.isEmpty() || !QFileInfo(state.paths.crd).isFile())
        return;
    report.NoteInputFile(state.paths.crd);
    SetCrdRecords(state.crd, ReadCrdFile(state.paths.crd));
}

QStringList CoordinateListLines(TZidUduReport& report)
{
    const bool withErrors = report.Options.CheckBoxPtLstRMS;
    const int xy = report.PrecXY();
    const int hd = report.PrecH();
    QStringList lines;
    // A leading separator line: "<br/>" in HTML, an empty line in plain text.
    lines.append(report.HtmlMode ? QStringLiteral("<br/>") : QString());
    QString header = report.RpCell(TranslateMsg(QStringLiteral("msgNr"), QStringLiteral("Nr")), 13) + report.RpHdrGrid();
    if (withErrors)
        header += report.RpHdrErrors();
    header += report.RpCell(TranslateMsg(QStringLiteral("msgCode"), QStringLiteral("Kod")), 0);
    lines.append(report.RpTableBegin() + report.RpRow(header));
    for (const tsppoint& p : report.sppointlist) {
        // A height above 1e19 counts as no height, and both the height cell and the mh cell are
        // left empty.
        const bool hasHeight = !(p.h > 1e19);
        QString row = report.RpCellText(p.nr, 13)
                      + report.RpCellsGrid(FormatFixed(xy, p.x), FormatFixed(xy, p.y),
                                           hasHeight ? FormatFixed(hd, p.h) : QString());
        if (withErrors)
            row += report.RpCell(FormatFixed(3, p.mp), 7) + report.RpCell(hasHeight ? FormatFixed(3, p.mh) : QString(), 7);
        row += report.RpCellText(p.kod, 0);
        lines.append(report.RpRow(row));
    }
    // Only HTML closes the table; plain text has no closing line.
    if (report.HtmlMode)
        lines.append(QStringLiteral("</table>"));
    return lines;
}

} // namespace trelvio
