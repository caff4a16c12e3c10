// The X-PAD job reader and the RW5 writer on arbitrary job files.

#include "fuzz/fuzz_support.h"

#include "input/xpad.h"

using namespace trelvio;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::WriteScratch(QStringLiteral("job.raw"), fuzz::Bytes(data, size));
    TMeasData job;
    QString error;
    job.ReadFileXpad(path, &error);   // failures keep the points read so far: write them too
    QStringList raw;
    job.GenerateTdsRawLines(raw);
    for (const auto& p : job.MeasPointList) {
        if (!p || p->name.size() > TMeasPoint::kNameMax || p->code.size() > TMeasPoint::kCodeMax)
            __builtin_trap();
        job.GetMPointByNrAndType(p->name, MeasAnyType);
    }
    return 0;
}
