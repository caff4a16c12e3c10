// The CRD coordinate database reader, from bytes and from a file: both must agree.

#include "fuzz/fuzz_support.h"

#include "report/coordinate_list.h"

using namespace trelvio;

// libFuzzer calls this once before any input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

// For example, 300 bytes expect (300 − 104) / 66 = 2 records, and fewer than 104 bytes expect
// none. Both readers must return that count, with equal names of at most 10 units.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    std::vector<CrdRecord> fromBytes = ParseCrdRecords(bytes);
    const std::vector<CrdRecord> fromFile = ReadCrdFile(fuzz::WriteScratch(QStringLiteral("job.crd"), bytes));
    const size_t expected = size < 104 ? 0 : (size - 104) / 66;
    if (fromBytes.size() != expected || fromFile.size() != expected)
        __builtin_trap();
    for (size_t i = 0; i < expected; ++i) {
        if (fromBytes[i].name != fromFile[i].name || fromBytes[i].name.size() > 10)
            __builtin_trap();
    }
    CrdState state;
    // fromBytes is moved into the state, so only fromFile is used afterwards. Each of its names
    // must be found by lookup.
    SetCrdRecords(state, std::move(fromBytes));
    for (const CrdRecord& r : fromFile) {
        const CrdRecord* found = FindCrdRecord(state, r.name);
        if (!found || found->name != r.name)
            __builtin_trap();
    }
    return 0;
}
