#pragma once
// Shared by the job setup, coordinate list and calibration tests: fixtures and one-call
// report generation.

#include "common/files.h"
#include "common/workflow.h"
#include "report/report.h"

#include <QStringList>

#include <initializer_list>

#include <gtest/gtest.h>

namespace trelvio::setup_test {

inline QString FixturePath(const char* name)
{
    return QStringLiteral(TRELVIO_TEST_DATA "/report/setup/") + QLatin1String(name);
}

// Expected report lines written as UTF-8 literals.
inline QStringList Lines(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* l : lines)
        out.append(QString::fromUtf8(l));
    return out;
}

inline QStringList FixtureLines(const char* name)
{
    QStringList lines;
    EXPECT_TRUE(ReadTextLines(FixturePath(name), lines)) << name;
    return lines;
}

// Generates the report of raw lines; rawPath names the file they came from (its companions
// are looked up beside it), or is empty. The HTML head is dropped so goldens stay readable.
inline QStringList GenerateLines(TZidUduReport& report, const QStringList& raw, bool html,
                                 const QString& rawPath = QString())
{
    report.Context.RawFilePath = rawPath;
    report.RawFileSL = raw;
    report.HtmlMode = html;
    report.GenerateReport();
    QStringList lines = report.ReportSL.toStringList();
    if (html) {
        EXPECT_FALSE(lines.isEmpty());
        if (!lines.isEmpty()) {
            EXPECT_TRUE(lines.first().startsWith(QLatin1String("<html>")));
            lines.removeFirst();
        }
    }
    return lines;
}

inline QStringList GenerateLines(const QStringList& raw, bool html = false)
{
    TZidUduReport report;
    return GenerateLines(report, raw, html);
}

// Line-by-line comparison, so a failure names the first differing line.
inline void ExpectSameLines(const QStringList& actual, const QStringList& expected)
{
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i)
        ASSERT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size()) << actual.join(QLatin1Char('\n')).toStdString();
}

} // namespace trelvio::setup_test
