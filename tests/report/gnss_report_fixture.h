#pragma once
// Runs the report engine on raw lines in-process, with the options every GNSS test starts from.

#include "common/datetime.h"
#include "common/files.h"
#include "common/workflow.h"
#include "report/quality_filter.h"
#include "report/report.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace trelvio::testing {

struct GnssReportTest : ::testing::Test {
    TZidUduReport report;

    void SetUp() override
    {
        SetUtcBiasOverride(-120);   // Central European Summer Time
    }
    void TearDown() override
    {
        ResetUtcBiasOverride();
    }

    // The report body of these raw lines (an empty template gives the body alone).
    QStringList run(const QStringList& raw, bool html = false)
    {
        report.RawFileSL = raw;
        report.HtmlMode = html;
        report.MemoReportTemplate.clear();
        report.GenerateReport();
        return report.ReportSL.toStringList();
    }

    static QStringList fixture(const QString& name)
    {
        QStringList lines;
        EXPECT_TRUE(ReadTextLines(QStringLiteral(TRELVIO_TEST_DATA "/report/gnss/") + name, lines)) << name.toStdString();
        return lines;
    }

    // Index of the first report line containing text, or -1.
    static int find(const QStringList& lines, const QString& text, int from = 0)
    {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    }

    static int count(const QStringList& lines, const QString& text)
    {
        int n = 0;
        for (const QString& l : lines)
            n += l.contains(text) ? 1 : 0;
        return n;
    }

    // Blank-separated cells of a text-style row.
    static QStringList cells(const QString& row) { return row.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

    // Compares with a golden report checked by hand; TRELVIO_WRITE_GOLDEN=1 rewrites it.
    static void expectGolden(const QStringList& report, const QString& goldenName)
    {
        // The HTML head is one item holding CR LF line ends.
        QStringList actual;
        for (const QString& item : report)
            actual += QString(item).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
        const QString path = QStringLiteral(TRELVIO_TEST_DATA "/report/gnss/") + goldenName;
        if (qEnvironmentVariableIsSet("TRELVIO_WRITE_GOLDEN")) {
            WriteTextLines(path, actual, TextEncoding::Utf8);
            return;
        }
        QStringList expected;
        ASSERT_TRUE(ReadTextLines(path, expected)) << goldenName.toStdString();
        const qsizetype n = qMax(expected.size(), actual.size());
        for (qsizetype i = 0; i < n; ++i) {
            const QString e = i < expected.size() ? expected[i] : QStringLiteral("<missing>");
            const QString a = i < actual.size() ? actual[i] : QStringLiteral("<missing>");
            EXPECT_EQ(a.toStdString(), e.toStdString()) << goldenName.toStdString() << " line " << i + 1;
        }
    }
};

} // namespace trelvio::testing
