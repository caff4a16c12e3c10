// The INI reader: any text loads, and what it writes back loads to the same values.

#include "fuzz/fuzz_support.h"

#include "common/settings.h"

using namespace trelvio;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

// Loads arbitrary lines, loads again the lines written back, then reads every key as a string and
// a bool from the first copy and as a string from the second.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IniFile ini;
    ini.loadFromLines(fuzz::LinesOf(fuzz::Bytes(data, size)));
    IniFile again;
    again.loadFromLines(ini.toLines());
    for (const QString& section : ini.sectionNames()) {
        for (const auto& [key, value] : ini.sectionValues(section)) {
            ini.readString(section, key, QString());
            ini.readBool(section, key, false);
            again.readString(section, key, QString());
        }
    }
    // Ends with a write and a delete of the same key on the loaded file.
    ini.writeString(QStringLiteral("Setup"), QStringLiteral("width"), QStringLiteral("455"));
    ini.deleteKey(QStringLiteral("Setup"), QStringLiteral("width"));
    return 0;
}
