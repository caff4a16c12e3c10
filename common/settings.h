#pragma once
// The program's INI settings file: our own reader and writer (values trimmed, "#13#10"
// escapes kept as typed, sections and keys in file order), the shared handle, the debug log
// and the temporary-file bookkeeping.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace trelvio {

// An INI document in memory. Section and key look-up ignore case, as Windows INI files do.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(QString path) : path_(std::move(path)) {}

    // Loads the file; a missing file gives an empty document and true.
    bool load(QString* error = nullptr);
    bool loadFromLines(const QStringList& lines);
    bool save(QString* error = nullptr) const;

    const QString& path() const { return path_; }
    void setPath(const QString& path) { path_ = path; }

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    bool readBool(const QString& section, const QString& key, bool def) const;
    void deleteKey(const QString& section, const QString& key);
    QStringList sectionNames() const;
    QStringList keys(const QString& section) const;
    std::vector<std::pair<QString, QString>> sectionValues(const QString& section) const;

    QStringList toLines() const;

private:
    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> entries;
    };
    Section* find(const QString& section);
    const Section* find(const QString& section) const;

    QString path_;
    std::vector<Section> sections_;
};

// Settings file: trelvio.ini beside the program when it exists there, else
// $XDG_CONFIG_HOME/Mirvane/trelvio.ini (created folder). SetIniFilePathOverride makes every
// access use another file (the CLI's --settings, tests).
QString GetIniFilePath();
void SetIniFilePathOverride(const QString& path);

// Shared handle: open around a batch of accesses; single accesses open and close it.
void IniOpenShared();
void IniCloseShared();   // saves when something was written

QString IniReadString(const QString& section, const QString& key, const QString& def);
void IniWriteString(const QString& section, const QString& key, const QString& value);
bool IniReadBool(const QString& section, const QString& key, bool def);

// Debug log beside the settings file (".log"), on when [DEBUG] log=1.
void StartDebugLog(const QString& applicationTitle);
void WriteLog(const QString& text);

void RegisterTempFile(const QString& path, int kind);
void PurgeTempFiles(const QString& section);

} // namespace trelvio
