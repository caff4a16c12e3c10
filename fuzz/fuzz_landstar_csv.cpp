// The Landstar CSV converter on arbitrary file contents, with the real coordinate catalogue.

#include "fuzz/fuzz_support.h"

#include "input/landstar_csv.h"

using namespace trelvio;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList source = fuzz::LinesOf(fuzz::Bytes(data, size));
    const QStringList before = source;
    QStringList raw{QStringLiteral("stale")};
    QString error;
    ConvertLandstarCsv(source, raw, &error);
    if (source != before)   // the source lines are never touched
        __builtin_trap();
    for (const QString& line : source)
        SplitLandstarFields(line);
    return 0;
}
