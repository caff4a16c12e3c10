// A whole report generation from raw lines, in text and HTML style, with and without the
// companion files. Input: two option bytes, then the raw file; further parts after lines
// "@@@@" become the ".crd", ".sys", ".loc" and ".inf" files, in that order.

#include "fuzz/fuzz_support.h"

#include "common/options.h"
#include "input/raw_input.h"
#include "report/report.h"

#include <stdexcept>

using namespace trelvio;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t f0 = data[0], f1 = data[1];
    const std::vector<QByteArray> parts = fuzz::SplitParts(fuzz::Bytes(data + 2, size - 2));

    const QString raw = fuzz::WriteScratch(QStringLiteral("job.rw5"), parts[0]);
    const char* const companions[] = {"job.crd", "job.sys", "job.loc", "job.inf"};
    for (size_t i = 0; i < 4; ++i) {
        const QString name = QString::fromLatin1(companions[i]);
        if (i + 1 < parts.size())
            fuzz::WriteScratch(name, parts[i + 1]);
        else
            fuzz::RemoveScratch(name);
    }

    TZidUduReport report;
    ReportOptions& o = report.Options;
    o.RadioButtonHtmlMode = f0 & 1;
    o.RadioButtonTxtMode = !o.RadioButtonHtmlMode;
    o.CheckBoxUseCRD = f0 & 2;
    o.CheckBoxUseLOC = f0 & 4;
    o.CheckBoxAvCoord = f0 & 8;
    const int coords = (f0 >> 4) & 3;
    o.RadioButtonCoCarD = coords == 0;
    o.RadioButtonCoGeo = coords == 1;
    o.RadioButtonCoCar = coords == 2;
    const int templ = (f0 >> 6) & 3;
    if (templ > 0 && templ <= DefaultTemplates().size()) {
        QString t = DecodeTemplate(DefaultTemplates()[templ - 1]);
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        o.MemoReportTemplate = t.split(QLatin1Char('\n'));
    }
    o.CheckBoxAH = f1 & 1;
    o.CheckBoxDate = f1 & 2;
    o.CheckBoxGMT = f1 & 4;
    o.CheckBoxDisplayWGS = f1 & 8;
    o.CheckBoxDisplayElevationMask = f1 & 16;
    o.CheckBoxCalcPts = !(f1 & 32);
    o.CheckBoxReduceELH = !(f1 & 64);
    o.RadioButtonMp = f1 & 128;
    o.RadioButtonRMS = !o.RadioButtonMp;
    UpdateOptionStates(o);

    RawInput input;
    if (!LoadRawInput(raw, input))
        return 0;
    PrepareGeneration(report, raw, input.lines, input.csvInput);
    // A failed generation (an unreadable companion file) is an outcome, reported as a status.
    (void)report.GenerateReport();
    return 0;
}
