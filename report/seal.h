#pragma once
// The report's seal: one machine-readable line at the end of the report holding the SHA-256
// digests of the raw file, of each companion file the generation read, of the effective
// settings and of the report text above the line, with the program version. Anyone holding
// the files can recompute them and see whether the report is really of them.
//
//   <caption>: trelvio-seal/1 version=0.1.0 raw:job.rw5=<hex> sys:job.sys=<hex> settings=<hex> report=<hex>
//
// File names are percent-encoded so that a token never holds a blank.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace trelvio {

class TZidUduReport;

inline constexpr char kSealMark[] = "trelvio-seal/1";

// Lowercase hex SHA-256 of the bytes; of a file, empty when it cannot be read.
QString Sha256Hex(const QByteArray& bytes);
QString FileSha256(const QString& path);

// The settings that shape the report's text, one per line, in a fixed order: output style,
// language, every option that changes the content, the template as given, the antenna-height
// corrections and the quality filter.
QString SealSettingsText(const TZidUduReport& report);
QString SealSettingsDigest(const TZidUduReport& report);

// Digest of report lines: joined with LF, line ends inside a line made LF; in HTML style the
// text as the windows-1250 file holds it.
QString ReportTextDigest(const QStringList& lines, bool html);

// Appends the seal line; settingsDigest is taken before the generation touched the template.
void AppendSeal(TZidUduReport& report, const QString& settingsDigest);

struct SealFile {
    QString kind;    // "raw", "crd", "sys", "inf", "loc"
    QString name;    // file name, no folder
    QString digest;
};

struct ParsedSeal {
    QString version;
    std::vector<SealFile> files;
    QString settings;
    QString report;
};

// The seal in a line of the report (tags of the HTML style allowed around it).
std::optional<ParsedSeal> ParseSealLine(const QString& line);

} // namespace trelvio
