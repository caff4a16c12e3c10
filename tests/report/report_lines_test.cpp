/*
 * Checks the report's line store, ReportLines, against a plain QStringList. Random appends,
 * inserts, multi-line inserts, removals and replacements are applied to both. After the edits it
 * checks lookups, slicing, joining, iteration and the per-line UTF-8 bytes. Finally it checks
 * conversion from a list and clearing.
 */
#include "report/report_lines.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <random>

using namespace trelvio;

// Every edit the report makes, done at random to the lines and to a list of the same lines:
// both read the same after each step, whatever the lines hold (Polish letters, a character
// outside the basic plane, empty lines) and however often a line was replaced.
TEST(ReportLinesTest, EditsReadAsOnAList)
{
    const QStringList texts = {QStringLiteral("Pomiary GNSS"), QString(), QStringLiteral("Wysokość anteny: 1.800"),
                               QStringLiteral("P1 \U0001F600 kod"), QStringLiteral("$RT?"), QStringLiteral("<br/>")};
    // A fixed seed makes a failing run repeat the same edit sequence.
    std::mt19937 random(2);
    const auto text = [&] { return texts[int(random() % texts.size())]; };
    ReportLines lines;
    QStringList list;
    for (int step = 0; step < 2000; ++step) {
        // With extra 1 the index runs from 0 to size, a valid insert position including the end.
        // With extra 0 it names an existing line, so callers check for an empty list first to
        // avoid a modulo by zero.
        const auto at = [&](qsizetype extra) { return qsizetype(random() % (list.size() + extra)); };
        // Cases 0 and 1 both append, so appends come twice as often as inserts. Cases 5 and 6 fall
        // to the default replace.
        switch (random() % 7) {
        case 0:
        case 1: {
            const QString t = text();
            lines.append(t);
            list.append(t);
            break;
        }
        case 2: {
            const qsizetype i = at(1);
            const QString t = text();
            lines.insert(i, t);
            list.insert(i, t);
            break;
        }
        case 3: {
            const qsizetype i = at(1);
            const QStringList more = {text(), text(), text()};
            lines.insert(i, more);
            for (qsizetype k = 0; k < more.size(); ++k)
                list.insert(i + k, more[k]);
            break;
        }
        case 4:
            if (!list.isEmpty()) {
                const qsizetype i = at(0);
                lines.removeAt(i);
                list.removeAt(i);
            }
            break;
        default:
            if (!list.isEmpty()) {
                const qsizetype i = at(0);
                // The new text extends the current line, so a line hit several times keeps growing
                // across replacements.
                const QString t = lines.at(i) + text();
                lines.replace(i, t);
                list[i] = t;
            }
        }
        ASSERT_EQ(lines.size(), list.size()) << step;
    }
    EXPECT_EQ(lines.toStringList(), list);
    EXPECT_TRUE(lines == list);
    QStringList iterated;
    for (const QString& line : lines)
        iterated.append(line);
    EXPECT_EQ(iterated, list);
    for (const QString& t : texts + QStringList{QStringLiteral("absent")}) {
        EXPECT_EQ(lines.contains(t), list.contains(t));
        EXPECT_EQ(lines.indexOf(t), list.indexOf(t));
        EXPECT_EQ(lines.indexOf(t, 5), list.indexOf(t, 5));
        EXPECT_EQ(lines.count(t), list.count(t));
    }
    // Covers a negative position, length -1 for "to the end", a run past the end and a start far
    // beyond the size.
    for (const auto& [pos, length] : {std::pair{0, 3}, {2, -1}, {-1, 2}, {qsizetype(list.size()) - 1, 5}, {1000000, 1}})
        EXPECT_EQ(lines.mid(pos, length), list.mid(pos, length)) << pos << " " << length;
    EXPECT_EQ(lines.join(QLatin1Char('\n')), list.join(QLatin1Char('\n')));
    EXPECT_EQ(lines.value(-1), QString());
    EXPECT_EQ(lines.value(lines.size()), QString());
    EXPECT_EQ(lines.first(), list.first());
    EXPECT_EQ(lines.last(), list.last());
    // The emoji line checks that four-byte UTF-8 sequences come back intact.
    for (qsizetype i = 0; i < list.size(); ++i)
        ASSERT_EQ(lines.bytes(i), list[i].toUtf8()) << i;

    const ReportLines copy = list;
    EXPECT_TRUE(copy == lines);
    // Clearing the original must leave the copy unchanged, so the two now differ.
    lines.clear();
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(lines != copy);
}
