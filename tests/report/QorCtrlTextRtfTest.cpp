/*
 * Checks how text labels print as rich-text rows. A memo's lines go to consecutive rows starting
 * at its Row, and each part sits behind a tab stop that follows the alignment; empty memos and
 * labels with RtfPrint off add nothing. Before each test the fixture opens an RTF file in a
 * temporary folder and switches the page to rich-text output. Rows then prints one band and parses
 * only the bytes that print appended into tab stops, tab counts and plain text for each paragraph.
 */
#include "tests/report/QorPrintFixture.h"

#include "output/KemMemoU.h"
#include "report/QorRtf.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Text labels written as rich-text rows by their band.
class QorCtrlTextRtf : public QorPrintTest {
protected:
    void SetUp() override
    {
        QorPrintTest::SetUp();
        ASSERT_TRUE(Folder.isValid());
        Rtf = std::make_unique<TQorRtfFile>(Folder.filePath(QStringLiteral("labels.rtf")));
        Page->SetOutputType(otRichText);
    }

    struct TRow {
        QStringList Tabs; // the tab stops, as written
        int TabCount = 0; // tab characters
        QString Text;     // with every control word taken out
    };

    // The band's rows: one per paragraph.
    std::vector<TRow> Rows(TQorBand* band)
    {
        static const QRegularExpression stop(QStringLiteral(R"((\\tq[cr])?\\tx\d+)"));
        static const QRegularExpression control(QStringLiteral(R"(\\[a-z]+-?\d* ?|[{}])"));
        // Only the output of this print is parsed, because the stream still holds everything
        // written before it.
        const qsizetype start = Rtf->Stream().size();
        band->PrintRtf(Page, Rtf.get());
        QStringList paragraphs = QString::fromLatin1(Rtf->Stream().mid(start)).split(QStringLiteral("\\par "));
        // Whatever follows the last \par may hold only control words and braces; readable text
        // there would be a row without its paragraph end.
        EXPECT_TRUE(paragraphs.last().remove(control).isEmpty()) << "after the last paragraph";
        paragraphs.removeLast();
        std::vector<TRow> rows;
        for (QString p : paragraphs) {
            TRow row;
            for (auto it = stop.globalMatch(p); it.hasNext();)
                row.Tabs << it.next().captured(0);
            // Counted before the control words are stripped, since \tab is itself one of them.
            row.TabCount = int(p.count(QStringLiteral("\\tab ")));
            row.Text = p.remove(control);
            rows.push_back(row);
        }
        return rows;
    }

    TQorTextLabel* Memo(const QString& text, TQorHorizontalAlign align)
    {
        // The alignment tests derive their numbers from x 10 and width 200, for example the centre
        // at 10 + 200 / 2 = 110 px.
        auto* label = MakeLabel<TQorTextLabel>(Parts.Detail, QStringLiteral("Memo"), 10, 0, 200, 17);
        label->SetCaption(text);
        label->SetWrapText(true);
        label->SetAlignHorizontal(align);
        return label;
    }

    QTemporaryDir Folder;
    std::unique_ptr<TQorRtfFile> Rtf;
};

TEST_F(QorCtrlTextRtf, AMemoWritesItsLinesInConsecutiveRowsFromItsRow)
{
    TQorTextLabel* memo = Memo(QStringLiteral("a\tb\nc\nd"), laLeft);
    memo->SetRow(2);
    MakeLabel<TQorvarlabel>(Parts.Detail, QStringLiteral("Title"), 300, 0, 60, 17);
    int before = 0;
    int after = 0;
    memo->SetOnBeforePrint(TQorLabelPrintEvent([&](TQorLabel*) { ++before; }));
    memo->SetOnAfterPrint(TQorLabelPrintEvent([&](TQorLabel*) { ++after; }));
    const std::vector<TRow> rows = Rows(Parts.Detail);
    // Three memo lines starting at row 2 end at row 4, so there are five rows, with the unused row
    // 1 written empty; stops are in twips, 15 per pixel at 96 ppi, so 13 px gives \tx195 and 13 +
    // 48 px gives \tx915.
    ASSERT_EQ(rows.size(), 5u);
    // The one-line label in row 0 at its left edge: 300 px at 96 ppi.
    EXPECT_EQ(rows[0].Tabs, QStringList{"\\tx4500"});
    EXPECT_EQ(rows[0].Text, QStringLiteral("Title"));
    EXPECT_EQ(rows[1].TabCount, 0);
    EXPECT_EQ(rows[1].Text, QString());
    // Row 2 holds the first line, a part behind each stop: XPos + margin = 13 px, and
    // the next half inch, 48 px further ("a" is narrower).
    EXPECT_EQ(rows[2].Tabs, QStringList({"\\tx195", "\\tx915"}));
    // Both parts sit in one paragraph, each reached by its own \tab.
    EXPECT_EQ(rows[2].TabCount, 2);
    EXPECT_EQ(rows[2].Text, QStringLiteral("ab"));
    EXPECT_EQ(rows[3].Tabs, QStringList{"\\tx195"});
    EXPECT_EQ(rows[3].Text, QStringLiteral("c"));
    EXPECT_EQ(rows[4].Text, QStringLiteral("d"));
    EXPECT_TRUE(memo->EndPrint());
    // The print events fire once per memo line, not once per label.
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 3);
}

TEST_F(QorCtrlTextRtf, MemoTabStopsFollowTheAlignment)
{
    struct Case {
        TQorHorizontalAlign align;
        const char* text;
        QStringList tabs;
    } cases[] = {
        // One part centred on the label: 10 + 200 / 2 = 110 px.
        {laCenter, "a", {"\\tqc\\tx1650"}},
        // The last part right at XPos - margin: 209 - 2 = 207 px.
        {laRight, "a", {"\\tqr\\tx3105"}},
        {laLeft, "a", {"\\tx195"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        TQorTextLabel* memo = Memo(QString::fromLatin1(c.text), c.align);
        const std::vector<TRow> rows = Rows(Parts.Detail);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].Tabs, c.tabs);
        EXPECT_EQ(rows[0].Text, QString::fromLatin1(c.text));
        // Freed each round, so the next case's band holds a single memo and prints exactly one
        // row.
        Free(memo);
    }
}

TEST_F(QorCtrlTextRtf, AnEmptyMemoEndsWithoutWritingAndRtfPrintOffSkipsTheLabel)
{
    TQorTextLabel* empty = Memo(QString(), laLeft);
    auto* off = MakeLabel<TQorTextLabel>(Parts.Detail, QStringLiteral("Off"), 100, 0, 60, 17);
    off->SetRtfPrint(false);
    const std::vector<TRow> rows = Rows(Parts.Detail);
    // Neither label writes a row, yet the band's output still holds one paragraph, with no tab
    // stop and no text.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].Tabs.isEmpty());
    EXPECT_EQ(rows[0].Text, QString());
    EXPECT_TRUE(empty->EndPrint());
    EXPECT_TRUE(off->EndPrint());
}

} // namespace
