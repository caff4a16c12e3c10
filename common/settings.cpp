#include "common/settings.h"

#include "common/datetime.h"
#include "common/files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <memory>

namespace trelvio {

// ---- IniFile -------------------------------------------------------------------------------

bool IniFile::load(QString* error)
{
    // The document is cleared first, so a missing file and a failed read both leave it empty; only
    // the failed read returns false.
    sections_.clear();
    if (!QFileInfo::exists(path_))
        return true;
    QStringList lines;
    if (!ReadTextLines(path_, lines, error))
        return false;
    return loadFromLines(lines);
}

bool IniFile::loadFromLines(const QStringList& lines)
{
    sections_.clear();
    Section* current = nullptr;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Trimming comes first, so an indented "  ; note" line is also skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A header matching an existing section case-insensitively reopens it: "[A] … [a]"
            // puts all the entries under the first spelling, "A".
            current = find(name);
            if (!current) {
                sections_.push_back(Section{name, {}});
                current = &sections_.back();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line before any header, a line without '=' (eq -1) and a line with an empty key (eq 0)
        // are all dropped.
        if (!current || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // Only the first '=' splits the line, so "k = a=b" gives key "k" and value "a=b".
        const QString value = line.mid(eq + 1).trimmed();
        bool seen = false;
        for (auto& entry : current->entries)
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
                seen = true;   // the first value of a repeated key wins, as Windows reads it
                break;
            }
        if (!seen)
            current->entries.emplace_back(key, value);
    }
    return true;
}

QStringList IniFile::toLines() const
{
    QStringList lines;
    for (const Section& s : sections_) {
        // Every section is written, even one with no entries, followed by a blank line. Comment
        // lines dropped on load are not written back.
        lines << QLatin1Char('[') + s.name + QLatin1Char(']');
        for (const auto& e : s.entries)
            lines << e.first + QLatin1Char('=') + e.second;
        lines << QString();
    }
    return lines;
}

bool IniFile::save(QString* error) const
{
    const QFileInfo info(path_);
    // Creates the parent folder so a first save into a new config folder can write the file.
    QDir().mkpath(info.absolutePath());
    return WriteTextLines(path_, toLines(), TextEncoding::Utf8, QStringLiteral("\r\n"), error);
}

IniFile::Section* IniFile::find(const QString& section)
{
    for (Section& s : sections_)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::find(const QString& section) const
{
    // Shares one search with the non-const overload, which changes nothing.
    return const_cast<IniFile*>(this)->find(section);
}

bool IniFile::hasSection(const QString& section) const { return find(section) != nullptr; }

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    const Section* s = find(section);
    if (!s)
        return false;
    for (const auto& e : s->entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const Section* s = find(section);
    if (!s)
        return def;
    for (const auto& e : s->entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0)
            return e.second;
    return def;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    Section* s = find(section);
    if (!s) {
        sections_.push_back(Section{section, {}});
        // Section pointers from find or back() stay valid only until sections_ grows again.
        s = &sections_.back();
    }
    // Line breaks would split the entry; values are single lines by format.
    QString v = value;
    // "a\r\nb" is stored as "a  b", with one blank for each break character.
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // An existing key keeps its original spelling; only its value changes.
    for (auto& e : s->entries)
        if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
            e.second = v;
            return;
        }
    s->entries.emplace_back(key, v);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // A missing key yields def. A non-numeric value such as "yes" also falls back to def, while
    // "2" reads as true.
    const QString v = readString(section, key, def ? QStringLiteral("1") : QStringLiteral("0"));
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n != 0 : def;
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = find(section);
    if (!s)
        return;
    // Removes every case-insensitive match of the key, not only the first.
    std::erase_if(s->entries, [&](const auto& e) { return e.first.compare(key, Qt::CaseInsensitive) == 0; });
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const Section& s : sections_)
        names << s.name;
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList k;
    if (const Section* s = find(section))
        for (const auto& e : s->entries)
            k << e.first;
    return k;
}

std::vector<std::pair<QString, QString>> IniFile::sectionValues(const QString& section) const
{
    const Section* s = find(section);
    // Returns a copy, so callers may delete keys while walking the result, as PurgeTempFiles does.
    return s ? s->entries : std::vector<std::pair<QString, QString>>{};
}

// ---- the program's settings file -----------------------------------------------------------

namespace {

QString gIniOverride;

struct SharedHandle {
    std::unique_ptr<IniFile> file;
    bool dirty = false;
    // Set when load() fails. A missing file loads fine, so it never sets this.
    bool unread = false;   // the file exists but could not be read: never save over it
    // Count of open calls not yet closed; only the transition from 0 loads and the transition back
    // to 0 saves.
    int depth = 0;
};

SharedHandle& shared()
{
    static SharedHandle handle;
    return handle;
}

bool gLogOn = false;
QString gLogPath;
int gTempCounter = 0;

} // namespace

QString GetIniFilePath()
{
    // The override beats even a file beside the program.
    if (!gIniOverride.isEmpty())
        return gIniOverride;
    const QString name = QStringLiteral("trelvio.ini");
    const QString beside = ProgramFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(beside))
        return beside;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) {
        const QString home = QDir::homePath();
        // With no home folder, the path beside the program is returned even though no file exists
        // there.
        if (home.isEmpty())
            return beside;
        config = home + QStringLiteral("/.config");
    }
    const QString folder = config + QStringLiteral("/Mirvane");
    QDir().mkpath(folder);
    // If the folder cannot be created, the path falls back to the program folder.
    if (!QFileInfo(folder).isDir())
        return beside;
    return folder + QLatin1Char('/') + name;
}

void SetIniFilePathOverride(const QString& path)
{
    gIniOverride = path;
    // Drops the loaded document, its unsaved writes and the open count, so the next open loads
    // from the new path.
    shared() = SharedHandle{};
}

void IniOpenShared()
{
    SharedHandle& h = shared();
    // Post-increment: only the outermost open loads the file.
    if (h.depth++ == 0) {
        h.file = std::make_unique<IniFile>(GetIniFilePath());
        h.unread = !h.file->load();
        h.dirty = false;
    }
}

void IniCloseShared()
{
    SharedHandle& h = shared();
    // A close without a matching open is ignored.
    if (h.depth == 0)
        return;
    if (--h.depth == 0) {
        // Saving the empty document of an unreadable file would replace the user's settings.
        if (h.dirty && !h.unread)
            h.file->save();
        h.file.reset();
        h.dirty = false;
    }
}

namespace {

// Runs one access on the shared handle, opening and closing it around a single access.
template <typename F>
auto withHandle(F&& f)
{
    IniOpenShared();
    struct Closer {
        // The destructor closes the handle after f's result has been produced, even if f throws.
        ~Closer() { IniCloseShared(); }
    } closer;
    return f(*shared().file);
}

} // namespace

QString IniReadString(const QString& section, const QString& key, const QString& def)
{
    // An empty section name maps to [Other]; the write and bool forms do the same, so all three
    // agree.
    const QString sec = section.isEmpty() ? QStringLiteral("Other") : section;
    return withHandle([&](IniFile& ini) { return ini.readString(sec, key, def); });
}

void IniWriteString(const QString& section, const QString& key, const QString& value)
{
    const QString sec = section.isEmpty() ? QStringLiteral("Other") : section;
    withHandle([&](IniFile& ini) {
        ini.writeString(sec, key, value);
        // The dirty flag lives on the shared handle, not on the IniFile, so the outermost close
        // sees it.
        shared().dirty = true;
        return 0;
    });
}

bool IniReadBool(const QString& section, const QString& key, bool def)
{
    const QString sec = section.isEmpty() ? QStringLiteral("Other") : section;
    return withHandle([&](IniFile& ini) { return ini.readBool(sec, key, def); });
}

void StartDebugLog(const QString& applicationTitle)
{
    // The flag is read before gLogPath is set, and gLogPath is set even when logging is off.
    gLogOn = IniReadBool(QStringLiteral("DEBUG"), QStringLiteral("log"), false);
    const QString ini = GetIniFilePath();
    gLogPath = PathNoExt(ini) + QStringLiteral(".log");
    if (!gLogOn)
        return;
    // The title line is written only when the log is created; an existing log is appended to.
    if (!QFileInfo::exists(gLogPath)) {
        QFile f(gLogPath);
        if (f.open(QIODevice::WriteOnly))
            f.write((applicationTitle + QStringLiteral("  logfile\n")).toUtf8());
    }
    WriteLog(QStringLiteral("*******************"));
    WriteLog(QStringLiteral("Uruchomiono program ") + QCoreApplication::applicationFilePath());
}

void WriteLog(const QString& text)
{
    if (!gLogOn)
        return;
    QFile f(gLogPath);
    // Each line reopens the file in append mode; if the open fails, the line is lost without
    // notice.
    if (!f.open(QIODevice::Append))
        return;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    f.write((stamp + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8());
}

void RegisterTempFile(const QString& path, int kind)
{
    // Keys run 1, 2, … counted within this process; writeString replaces a key that already exists
    // in the section.
    ++gTempCounter;
    IniWriteString(kind == 0 ? QStringLiteral("NewTmpFiles") : QStringLiteral("OldTmpFiles"),
                   QString::number(gTempCounter), path);
}

void PurgeTempFiles(const QString& section)
{
    // Holding the handle open across the loop keeps one document for every delete and saves it
    // once at the close.
    IniOpenShared();
    IniFile& ini = *shared().file;
    for (const auto& [key, value] : ini.sectionValues(section)) {
        QFile::remove(value);
        // The key is dropped only when the file is gone afterwards, so a file that could not be
        // removed stays listed for a later purge.
        if (!QFileInfo::exists(value)) {
            ini.deleteKey(section, key);
            shared().dirty = true;
        }
    }
    IniCloseShared();
}

} // namespace trelvio
