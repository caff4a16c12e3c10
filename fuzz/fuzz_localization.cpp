// The ".sys", ".loc" and ".inf" readers and the two fits over the ".sys" points. Input parts
// split at "@@@@" lines: sys, loc, inf (a single part feeds all three readers).

#include "fuzz/fuzz_support.h"

#include "report/localization.h"

using namespace trelvio;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<QByteArray> parts = fuzz::SplitParts(fuzz::Bytes(data, size));
    auto part = [&](size_t i) { return fuzz::LinesOf(i < parts.size() ? parts[i] : parts[0]); };

    const std::vector<SysRecord> records = ParseSysLines(part(0));
    const HorizontalFit h = FitHorizontal(records);
    const VerticalFit v = FitVertical(records);
    for (const SysRecord& r : records) {
        r.name();
        if (h.ok && r.horizontal())
            h.residual(r);
        if (v.ok && r.vertical())
            v.residual(r);
    }
    const std::vector<LocPoint> points = ParseLocLines(part(1));
    for (const LocPoint& p : points)
        p.value(QStringLiteral("Lat"));
    InfLocName(part(2));
    return 0;
}
