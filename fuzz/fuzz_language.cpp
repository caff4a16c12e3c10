// The language files: "Languages.ini" picks the language, the ".lng" file's messages replace
// the built-in texts.

#include "fuzz/fuzz_support.h"

#include "common/language.h"

#include <QDir>

using namespace trelvio;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::Init(argc, argv);
    QDir().mkpath(fuzz::Scratch() + QStringLiteral("lang"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<QByteArray> parts = fuzz::SplitParts(fuzz::Bytes(data, size));
    const QString folder = fuzz::Scratch() + QStringLiteral("lang");
    fuzz::WriteScratch(QStringLiteral("lang/Languages.ini"), parts[0]);
    const LanguageChoice choice = ReadLanguageChoice(folder);

    // The language file itself: the second part, or the whole input as a ".lng" file.
    Language().LanguageFile = fuzz::WriteScratch(QStringLiteral("lang/messages.lng"), parts.size() > 1 ? parts[1] : parts[0]);
    for (const char* key : {"msgEQ", "msgRpBaseSt", "msgLocReport", "msgNotAppl", "", "Messages"}) {
        if (TranslateMsg(QString::fromLatin1(key), QStringLiteral("Odbiornik GPS")).isEmpty())
            __builtin_trap();
    }
    Language().LanguageFile.clear();
    ApplyLanguageChoice(folder, choice);
    Language().LanguageFile.clear();
    return 0;
}
