/*
 * Tests how report bands print onto the recording device set up by the print fixture. They cover
 * whether a band prints at all, how much height it asks for and spends, and what it draws for
 * colour, shade, border and labels. Stretching bands print in chunks across pages, and the page
 * range switches the output destination while a chunk prints. A test label that needs a chosen
 * number of pixels drives the chunk tests and records each chunk's destination, printed height and
 * the height the band takes. The rich-text tests compare the text a band appends to a temporary
 * file's stream.
 */
#include "tests/report/QorPrintFixture.h"

#include "platform/graphics/Font.h"
#include "report/QorRtf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A stretching label that needs Need pixels below its top and prints as much of them as
// the space of each chunk holds, remembering where each chunk went.
class TNeedChunkLabel : public TQorLabel {
public:
    explicit TNeedChunkLabel(TComponent* owner) : TQorLabel(owner) {}

    // Each print starts with the whole need still to print.
    void StartPrint() override
    {
        TQorLabel::StartPrint();
        Left = Need;
    }
    // Asks for its top plus what is left, capped by the space; -1 means no page bottom, so the
    // full amount is returned. Example: top 0, 250 left, space 100 gives 100.
    int SpendHeight(TQorPage*, int space) override
    {
        if (!PrintOk())
            return 0;
        const int need = Top() + Left;
        return space == -1 ? need : std::min(need, space);
    }
    // Prints as much of what is left as fits below its top, records the chunk, ends once nothing
    // is left and returns the bottom it reached. Example: need 250 with space 100 at top 0 gives
    // chunks of 100, 100 and 50.
    int PrintHeight(TQorPage* page, int space, int taking) override
    {
        // Throws before printing anything, so the band's clean-up after a failed chunk can be
        // checked.
        if (Fail)
            throw Exception(QStringLiteral("chunk failed"));
        if (!PrintOk())
            return 0;
        const int printed = std::min(Left, space - Top());
        Left -= printed;
        // The destination is read from the page's output while the chunk prints, which is how the
        // range tests see where the chunk went.
        Chunks.push_back({page->PrintTo()->Destination(), printed, taking});
        SetEndPrint(Left == 0);
        return Top() + printed;
    }

    // One printed chunk: where the output was going, how many pixels this label printed, and the
    // height the band takes for the chunk.
    struct Chunk {
        TKemDestination destination;
        int printed;
        int taking;
    };
    // Need is set before printing; Left counts down from it over the chunks.
    int Need = 0;
    int Left = 0;
    bool Fail = false;
    std::vector<Chunk> Chunks;
};

class QorRepBandPrint : public QorPrintTest {
protected:
    // A band of the page at the top of the printable area: nothing below the page
    // header yet.
    TQorBand* Band(int height, bool stretch = false)
    {
        // Every case reuses the detail band, so its height and stretch are set anew each time.
        TQorBand* band = Parts.Detail;
        band->SetHeight(height);
        band->SetStretch(stretch);
        // Marks the current y as where the page header ended, so the band counts as the first
        // thing below the header.
        Page->SetLastPagePos(Page->YPos());
        return band;
    }

    TNeedChunkLabel* ChunkLabel(TQorBand* band, int need)
    {
        // Placed at 0,0, so SpendHeight and PrintHeight measure from the band's top.
        auto* label = MakeLabel<TNeedChunkLabel>(band, "Chunk", 0, 0, 65, 17);
        label->Need = need;
        return label;
    }

    // Counts the band's events.
    struct TEvents {
        int Before = 0;
        int After = 0;
    };
    static void Count(TQorBand* band, TEvents& events)
    {
        // The handlers capture events by reference, so events must stay alive for as long as the
        // band can still fire them.
        band->SetOnBeforePrint(TQorBandPrintEvent([&events](TQorBand*) { ++events.Before; }));
        band->SetOnAfterPrint(TQorBandPrintEvent([&events](TQorBand*) { ++events.After; }));
    }
    // One band print from start to end: each event once, and no longer printing.
    static void ExpectPrintedOnce(const TQorBand* band, const TEvents& events)
    {
        EXPECT_EQ(events.Before, 1);
        EXPECT_EQ(events.After, 1);
        EXPECT_FALSE(band->BandState().Contains(bsPrinting));
    }
};

TEST_F(QorRepBandPrint, PrintOkFollowsVisibleRepeatsAndThePrintWhenHandler)
{
    struct Case {
        const char* what;
        bool visible;
        bool continued;
        bool repeat;
        std::function<void(TQorBand*, bool&)> printWhen;
        bool prints;
    } cases[] = {
        {"plain", true, false, false, nullptr, true},
        {"not visible", false, false, false, nullptr, false},
        {"repeats: not repeated", true, true, false, nullptr, false},
        {"repeats: repeated", true, true, true, nullptr, true},
        {"repeats: handler cannot bring a band back", true, true, false, [](TQorBand*, bool& r) { r = true; }, false},
        {"handler says yes", true, false, false, [](TQorBand*, bool& r) { r = true; }, true},
        {"handler says nothing", true, false, false, [](TQorBand*, bool&) {}, false},
        {"handler raises", true, false, false,
            [](TQorBand*, bool& r) {
                // r is set before the throw, so the band must not use the value after a raise.
                r = true;
                throw Exception(QStringLiteral("print-when failed"));
            },
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TShownMessages shown;
        TQorBand* band = Band(40);
        band->SetVisible(c.visible);
        band->SetContinued(c.continued);
        band->SetNewPageRepeat(c.repeat);
        // An empty event leaves the choice to the band; a set handler prints the band only if it
        // sets r to true.
        band->SetOnPrintWhen(c.printWhen ? TQorPrintWhenEvent(c.printWhen) : TQorPrintWhenEvent());
        EXPECT_EQ(band->PrintOk(), c.prints);
        // PHeight is the designed 40 only for a band that prints, 0 otherwise.
        EXPECT_EQ(band->PHeight(), c.prints ? 40 : 0);
        EXPECT_EQ(band->SpendHeight(Page, 100), c.prints ? 40 : 0);
        band->StartPrint();
        // StartPrint marks a band that does not print as ended at once.
        EXPECT_EQ(band->EndPrint(), !c.prints);
        band->FinishedPrint();
        // A raising print-when handler reaches no message through the application's handler, and
        // the band then does not print.
        EXPECT_EQ(shown.Messages, QStringList());
    }
}

TEST_F(QorRepBandPrint, SpendHeightIsTheRoomTheNextChunkNeeds)
{
    // 960 is the page's printable height in pixels.
    const int wholePage = 960;
    struct Case {
        const char* what;
        bool stretch;
        int need;  // of a chunk label; 0 for none
        int below; // pixels printed below the page header
        int space;
        int expected;
    } cases[] = {
        {"fixed band that fits exactly", false, 0, 10, 40, 40},
        {"fixed band one pixel short", false, 0, 10, 39, 0},
        {"stretching band short of room below other bands", true, 250, 10, 30, 0},
        {"stretching band short of room at the top", true, 250, 0, 30, 30},
        {"stretching band without a page bottom", true, 250, 10, -1, 250},
        {"stretching band takes what fits", true, 250, 10, 100, 100},
        // KeepTogether measures against a whole page: all of it when it fits on one.
        {"stretching band measured against a whole page", true, 250, 10, wholePage, 250},
        {"stretching band without labels", true, 0, 0, 100, 0},
    };
    ASSERT_EQ(Page->PageHeight(), wholePage);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQorBand* band = Band(40, c.stretch);
        TNeedChunkLabel* label = c.need ? ChunkLabel(band, c.need) : nullptr;
        band->StartPrint();
        // Puts the y the given number of pixels below the header mark.
        Page->SetYPos(Page->LastPagePos() + c.below);
        EXPECT_EQ(band->SpendHeight(Page, c.space), c.expected);
        if (label) {
            // An ended label no longer counts.
            label->SetEndPrint(true);
            EXPECT_EQ(band->SpendHeight(Page, c.space), 0);
        }
        band->FinishedPrint();
        Free(label);
        // Back to the top-left corner of the printable area for the next case.
        Page->Position(0, 0);
    }
}

TEST_F(QorRepBandPrint, ReserveSpaceCountsTheReservedBandUntilItGoes)
{
    TQorBand* band = Band(40);
    auto* footer = MakeBand(Form.get(), Page, "Reserved");
    footer->SetHeight(20);
    band->ReserveSpace()->SetBand(footer);
    band->ReserveSpace()->SetBandCount(2);
    band->ReserveSpace()->SetSpace(5);
    // Reserve is band height times count plus space: 20 × 2 + 5 = 45.
    EXPECT_EQ(band->ReserveSpace()->Reserve(), 45);
    Free(footer);
    // Once the reserved band is freed only the extra 5 is left.
    EXPECT_EQ(band->ReserveSpace()->Reserve(), 5);
}

TEST_F(QorRepBandPrint, PrintDrawsBackgroundBorderAndLabelsAtThePagePosition)
{
    // At 48, 48 the band's rectangle is 719 pixels wide: the printable width less one.
    struct Case {
        const char* what;
        TColor color;
        TKemShadePercent shade;
        TQorBorderType border;
        QStringList bars;
    } cases[] = {
        {"white without border", clWhite, spNone, btNone, {}},
        {"coloured", clRed, spNone, btNone, {"48,49,767,89 RGB(255,0,0)"}},
        {"shaded", clWhite, spMedium, btNone, {"49,49,766,87 pattern"}},
        {"framed", clWhite, spNone, btSingle,
            {"48,48,768,49 RGB(0,0,0)", "767,48,768,88 RGB(0,0,0)", "48,48,49,88 RGB(0,0,0)",
                "48,88,768,89 RGB(0,0,0)"}},
        {"underlined and coloured", clRed, spNone, btUnderLine,
            {"48,49,767,89 RGB(255,0,0)", "48,88,768,89 RGB(0,0,0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQorBand* band = Band(40);
        band->SetColor(c.color);
        band->SetShade(c.shade);
        band->SetBorderType(c.border);
        TQorLabel* label = MakeLabel(band, "Label1", 10, 5, 65, 17);
        bool printingSeen = false;
        // The label checks that the band is marked as printing while its labels print.
        label->SetOnBeforePrint(
            TQorLabelPrintEvent([&](TQorLabel*) { printingSeen = band->BandState().Contains(bsPrinting); }));
        TEvents events;
        Count(band, events);
        // Clearing drops earlier drawing, so only this print's calls are compared.
        Dc.Clear();
        band->Print(Page);
        EXPECT_EQ(Bars(), c.bars);
        EXPECT_EQ(Texts(), QStringList{"TextOutW(60,68,\"Label1\")"});
        EXPECT_TRUE(printingSeen);
        ExpectPrintedOnce(band, events);
        Free(label);
    }
}

// Application code prints a group's header or footer band whole at the page's
// position; printing the header takes the break as dealt with. A group without its
// bands prints nothing.
TEST_F(QorRepBandPrint, AGroupPrintsItsHeaderOrFooterBand)
{
    auto* group = Make<TQorGroup>(Form.get(), Page, QStringLiteral("Group1"));
    group->SetBroken(true);
    // Without bands the footer leaves the break flag set and the header clears it, and neither
    // draws anything.
    group->PrintFoot(Page);
    EXPECT_TRUE(group->Broken());
    group->PrintHead(Page);
    EXPECT_FALSE(group->Broken());
    EXPECT_TRUE(Dc.Calls().isEmpty()) << qPrintable(Dc.Calls().join(QLatin1Char('\n')));

    // AddBands gives the group its header and footer bands on the page.
    group->AddBands(Page);
    MakeLabel(group->Header(), "HeadLabel", 10, 5, 65, 17);
    MakeLabel(group->Footer(), "FootLabel", 10, 5, 65, 17);
    const struct {
        const char* what;
        void (TQorGroup::*print)(TQorPage*);
        TQorBand* band;
        const char* text;
        bool brokenAfter;
    } cases[] = {
        {"header", &TQorGroup::PrintHead, group->Header(), "TextOutW(60,68,\"HeadLabel\")", false},
        {"footer", &TQorGroup::PrintFoot, group->Footer(), "TextOutW(60,68,\"FootLabel\")", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TEvents events;
        Count(c.band, events);
        group->SetBroken(true);
        Dc.Clear();
        (group->*c.print)(Page);
        EXPECT_EQ(Texts(), QStringList{QString::fromLatin1(c.text)});
        EXPECT_EQ(group->Broken(), c.brokenAfter);
        ExpectPrintedOnce(c.band, events);
        // A band that does not print leaves nothing either.
        c.band->SetVisible(false);
        Dc.Clear();
        (group->*c.print)(Page);
        EXPECT_EQ(Texts(), QStringList());
    }
}

TEST_F(QorRepBandPrint, ALabelFreedWhileTheBandPrintsIsNotPrinted)
{
    TQorBand* band = Band(40);
    TQorLabel* first = MakeLabel(band, "First", 0, 0, 65, 17);
    TQorLabel* second = MakeLabel(band, "Second", 100, 0, 65, 17);
    // The first label frees the second in the middle of the band's print; the band must skip it,
    // and its label list no longer names it.
    first->SetOnBeforePrint(TQorLabelPrintEvent([&](TQorLabel*) {
        Free(second);
        second = nullptr;
    }));
    band->Print(Page);
    // The label at 0,0 lands at 50,63, two and fifteen pixels past the corner at 48,48, the same
    // offsets that put Label1 at 10,5 on 60,68.
    EXPECT_EQ(Texts(), QStringList{"TextOutW(50,63,\"First\")"});
    EXPECT_EQ(Names(band->Labels()), QStringLiteral("First"));
}

TEST_F(QorRepBandPrint, OutsideThePageRangeABandFiresItsEventsButDrawsNothing)
{
    TQorBand* band = Band(40);
    band->SetColor(clRed);
    band->SetBorderType(btSingle);
    MakeLabel(band, "Label1", 10, 5, 65, 17);
    TEvents events;
    Count(band, events);
    // Range start 2 puts page 1 before the range: the events still run, nothing is drawn, and
    // printing is not aborted.
    Page->PageSetup()->SetRangeStart(2);
    band->Print(Page);
    EXPECT_TRUE(Dc.Calls().isEmpty()) << qPrintable(Dc.Calls().join(QLatin1Char('\n')));
    EXPECT_EQ(events.Before, 1);
    EXPECT_EQ(events.After, 1);
    EXPECT_FALSE(Page->AbortPrinting());
}

TEST_F(QorRepBandPrint, PrintHeightPrintsAStretchingBandInChunks)
{
    TQorBand* band = Band(40, true);
    TNeedChunkLabel* label = ChunkLabel(band, 250);
    TEvents events;
    Count(band, events);
    band->StartPrint();
    EXPECT_EQ(events.Before, 1);
    std::vector<int> heights;
    // At most five chunks, so a band that never ends cannot loop forever.
    for (int chunk = 0; chunk < 5 && !band->EndPrint(); ++chunk) {
        // 100 pixels of space per page against a need of 250 gives 100, 100 and then 50.
        heights.push_back(band->PrintHeight(Page, 100));
        // The next chunk starts at the top of the next page.
        Page->Position(0, 0);
    }
    band->FinishedPrint();
    EXPECT_EQ(heights, (std::vector<int>{100, 100, 50}));
    ASSERT_EQ(label->Chunks.size(), 3u);
    // Each label is told the height the band takes for the chunk.
    EXPECT_EQ(label->Chunks[0].taking, 100);
    EXPECT_EQ(label->Chunks[2].taking, 50);
    ExpectPrintedOnce(band, events);
}

TEST_F(QorRepBandPrint, TheFirstChunkIsNeverShorterThanTheBand)
{
    struct Case {
        const char* what;
        int need;
        std::vector<int> heights;
    } cases[] = {
        {"labels need less than the band", 17, {40}},
        {"labels need more", 60, {60}},
        // The later chunks are as high as their labels.
        {"later chunks", 130, {100, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQorBand* band = Band(40, true);
        TNeedChunkLabel* label = ChunkLabel(band, c.need);
        band->StartPrint();
        std::vector<int> heights;
        while (!band->EndPrint() && heights.size() < 5) {
            heights.push_back(band->PrintHeight(Page, 100));
            Page->Position(0, 0);
        }
        EXPECT_EQ(heights, c.heights);
        band->FinishedPrint();
        Free(label);
    }
}

TEST_F(QorRepBandPrint, AStretchingBandShortOfRoomBelowOtherBandsTakesTheRestOfThePage)
{
    TQorBand* band = Band(40, true);
    band->SetColor(clRed);
    TNeedChunkLabel* label = ChunkLabel(band, 17);
    TEvents events;
    Count(band, events);
    band->StartPrint();
    // 10 pixels below the header mark, with only 30 pixels left against the band's 40.
    Page->SetYPos(Page->LastPagePos() + 10);
    Dc.Clear();
    // All 30 pixels are taken so the rest of the page is used up, but nothing prints, the band
    // does not end and no after-print event fires.
    EXPECT_EQ(band->PrintHeight(Page, 30), 30);
    EXPECT_FALSE(band->EndPrint());
    EXPECT_TRUE(label->Chunks.empty());
    EXPECT_TRUE(Dc.Calls().isEmpty());
    EXPECT_EQ(events.After, 0);
    // On the next page the band still gets its designed height for its first chunk.
    Page->Position(0, 0);
    // The need of 17 fits within the designed 40, so one chunk of 40 finishes the band.
    EXPECT_EQ(band->PrintHeight(Page, 100), 40);
    EXPECT_TRUE(band->EndPrint());
    EXPECT_EQ(Bars(), QStringList{"48,49,767,89 RGB(255,0,0)"});
    EXPECT_EQ(events.After, 1);
}

TEST_F(QorRepBandPrint, ChunksOutsideThePageRangeGoNowhereAndTheDestinationComesBack)
{
    struct Case {
        const char* what;
        int rangeStart, rangeEnd, pgNum;
        TKemDestination during;
        bool aborts;
    } cases[] = {
        {"inside the range", 0, 0, 1, kdPrinter, false},
        {"before the range", 2, 0, 1, kdNoWhere, false},
        {"past the range", 0, 4, 5, kdNoWhere, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQorBand* band = Band(40, true);
        band->SetColor(clRed);
        TNeedChunkLabel* label = ChunkLabel(band, 60);
        Page->PageSetup()->SetRangeStart(c.rangeStart);
        Page->PageSetup()->SetRangeEnd(c.rangeEnd);
        Page->SetPgNum(c.pgNum);
        // The abort flag is reset so each case shows only its own effect.
        Page->SetAbortPrinting(false);
        Dc.Clear();
        band->StartPrint();
        EXPECT_EQ(band->PrintHeight(Page, 100), 60);
        band->FinishedPrint();
        ASSERT_EQ(label->Chunks.size(), 1u);
        // The chunk saw the destination chosen for this page, and afterwards the output is back on
        // the printer.
        EXPECT_EQ(label->Chunks[0].destination, c.during);
        EXPECT_EQ(Output->Destination(), kdPrinter);
        EXPECT_EQ(Bars().isEmpty(), c.during == kdNoWhere);
        EXPECT_EQ(Page->AbortPrinting(), c.aborts);
        Free(label);
    }
}

TEST_F(QorRepBandPrint, AFailingChunkStillRestoresTheDestination)
{
    TQorBand* band = Band(40, true);
    TNeedChunkLabel* label = ChunkLabel(band, 60);
    label->Fail = true;
    // Page 1 before range start 2 switches the output away from the printer before the label
    // throws.
    Page->PageSetup()->SetRangeStart(2);
    band->StartPrint();
    EXPECT_THROW(band->PrintHeight(Page, 100), Exception);
    EXPECT_EQ(Output->Destination(), kdPrinter);
}

TEST_F(QorRepBandPrint, AnInvisibleBandEndsAtOnceAndUsesNothing)
{
    TQorBand* band = Band(40, true);
    band->SetVisible(false);
    TNeedChunkLabel* label = ChunkLabel(band, 60);
    band->StartPrint();
    EXPECT_TRUE(band->EndPrint());
    // Clearing the end flag by hand shows that PrintHeight ends a band that does not print again
    // and uses no height.
    band->SetEndPrint(false);
    EXPECT_EQ(band->PrintHeight(Page, 100), 0);
    EXPECT_TRUE(band->EndPrint());
    band->Print(Page);
    EXPECT_TRUE(label->Chunks.empty());
    EXPECT_TRUE(Dc.Calls().isEmpty());
}

TEST_F(QorRepBandPrint, PageGeometryAndRange)
{
    EXPECT_EQ(Page->PageWidth(), 720);
    EXPECT_EQ(Page->PageHeight(), 960);
    // Positions are relative to the printable area's corner at 48,48: 10,20 gives 58,68.
    Page->Position(10, 20);
    EXPECT_EQ(Page->XPos(), 58);
    EXPECT_EQ(Page->YPos(), 68);
    // Lengths in another unit come to the same pixels.
    Page->PageSetup()->SetUnits(unitMiliMeters);
    EXPECT_EQ(Page->PageWidth(), 720);
    EXPECT_EQ(Page->PageHeight(), 960);
    Page->Position(0, 0);
    EXPECT_EQ(Page->XPos(), 48);

    struct Case {
        int rangeStart, rangeEnd, pgNum;
        bool ok, aborts;
    } cases[] = {
        {0, 0, 7, true, false},
        {3, 0, 2, false, false},
        {3, 4, 3, true, false},
        {3, 4, 4, true, false},
        {3, 4, 5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.rangeStart << "-" << c.rangeEnd << ", page " << c.pgNum);
        Page->PageSetup()->SetRangeStart(c.rangeStart);
        Page->PageSetup()->SetRangeEnd(c.rangeEnd);
        Page->SetPgNum(c.pgNum);
        Page->SetAbortPrinting(false);
        Dc.Clear();
        EXPECT_EQ(Page->PrintOk(), c.ok);
        EXPECT_EQ(Page->AbortPrinting(), c.aborts);
        Page->SetAbortPrinting(false);
        Canvas().Brush()->SetColor(clRed);
        // The page's drawing helpers add the corner offset: 1,2 becomes 49,50, and outside the
        // range nothing is drawn.
        Page->FillRect(Rect(1, 2, 3, 4));
        Page->MoveTo(5, 6);
        Page->LineTo(7, 8);
        const QStringList drawn
            = c.ok ? QStringList{"FillRect([49,50,51,52]", "MoveToEx(53,54)", "LineTo(55,56)"} : QStringList{};
        QStringList calls = Calls({"FillRect(", "MoveToEx(", "LineTo("});
        if (!calls.isEmpty())
            calls[0] = calls[0].section(QLatin1Char(','), 0, 3);
        EXPECT_EQ(calls, drawn);
    }
}

// --- rich-text rows ---

class QorRepBandRtf : public QorRepBandPrint {
protected:
    void SetUp() override
    {
        QorRepBandPrint::SetUp();
        // The temporary folder must exist before the rich-text file is made inside it.
        ASSERT_TRUE(Folder.isValid());
        Rtf = std::make_unique<TQorRtfFile>(Folder.filePath(QStringLiteral("band.rtf")));
    }

    // The body written by the band alone.
    QString Written(const std::function<void()>& write)
    {
        // The stream's size is taken before the band writes, so only the band's own text is
        // returned.
        const qsizetype start = Rtf->Stream().size();
        write();
        return QString::fromLatin1(Rtf->Stream().mid(start));
    }

    QTemporaryDir Folder;
    std::unique_ptr<TQorRtfFile> Rtf;
};

TEST_F(QorRepBandRtf, LabelsWriteInTheOrderOfTheirAlignmentPoints)
{
    TQorBand* band = Band(20);
    // Alignment points: Right at 110, Left at 50, Centre at 30.
    TQorLabel* right = MakeLabel(band, "Right", 10, 0, 100, 17);
    right->SetAlignHorizontal(laRight);
    MakeLabel(band, "Left", 50, 0, 40, 17);
    TQorLabel* centre = MakeLabel(band, "Centre", 0, 0, 60, 17);
    centre->SetAlignHorizontal(laCenter);
    TEvents events;
    Count(band, events);
    // Alignment points are the left edge, the right edge for right alignment (10 + 100 = 110), or
    // the middle for centring (0 + 60 / 2 = 30).
    const QString body = Written([&] { band->PrintRtf(Page, Rtf.get()); });
    // Tab stops in twips at 96 pixels per inch: 30 -> 450, 50 -> 750, 110 -> 1650.
    EXPECT_TRUE(body.contains(QStringLiteral("\\tqc\\tx450 \\tx750 \\tqr\\tx1650 "))) << qPrintable(body);
    const qsizetype c = body.indexOf(QStringLiteral("Centre"));
    const qsizetype l = body.indexOf(QStringLiteral("Left"));
    const qsizetype r = body.indexOf(QStringLiteral("Right"));
    EXPECT_TRUE(c >= 0 && c < l && l < r) << qPrintable(body);
    // Each label is preceded by one tab, and the single row ends in one paragraph.
    EXPECT_EQ(body.count(QStringLiteral("\\tab ")), 3);
    EXPECT_EQ(body.count(QStringLiteral("\\par ")), 1);
    EXPECT_TRUE(band->EndPrint());
    ExpectPrintedOnce(band, events);
}

TEST_F(QorRepBandRtf, RowsBordersAndPageBreaks)
{
    struct Case {
        const char* what;
        TQorBorderType border;
        bool newPage;
        bool firstNewPage;
        int height;
        int secondRow; // the Row of a second label
        int pars, pages, boxes, rules;
    } cases[] = {
        {"one row", btNone, false, false, 20, 0, 1, 0, 0, 0},
        {"two rows", btNone, false, false, 20, 1, 2, 0, 0, 0},
        // A label on a row no row reaches never ends: the rows stop after one empty one.
        {"a row the band never reaches", btNone, false, false, 20, -1, 2, 0, 0, 0},
        {"no paragraph ends for a band without height", btNone, false, false, 0, 1, 0, 0, 0, 0},
        // Only the band's first paragraph starts the new page.
        {"new page", btNone, true, false, 20, 1, 2, 1, 0, 0},
        {"new page at the top of a page", btNone, true, true, 20, 1, 2, 0, 0, 0},
        // A box closes with a paragraph of its own.
        {"boxed", btSingle, false, false, 20, 0, 2, 0, 1, 0},
        {"underlined", btUnderLine, false, false, 20, 1, 2, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQorBand* band = Band(c.height);
        band->SetBorderType(c.border);
        band->SetNewPage(c.newPage);
        // FirstNewPage set means the page is still at its top, so the band's new page writes no
        // page break.
        Page->SetFirstNewPage(c.firstNewPage);
        TQorLabel* first = MakeLabel(band, "First", 0, 0, 40, 17);
        TQorLabel* second = MakeLabel(band, "Second", 50, 0, 40, 17);
        // Row 1 adds a second paragraph; row -1 is a row the band never reaches, so Second is
        // never written.
        second->SetRow(c.secondRow);
        const QString body = Written([&] { band->PrintRtf(Page, Rtf.get()); });
        EXPECT_EQ(body.count(QStringLiteral("\\par ")), c.pars) << qPrintable(body);
        EXPECT_EQ(body.count(QStringLiteral("\\page")), c.pages) << qPrintable(body);
        EXPECT_EQ(body.count(QStringLiteral("\\box\\brdrs ")), c.boxes) << qPrintable(body);
        EXPECT_EQ(body.count(QStringLiteral("\\brdrb\\brdrs ")), c.rules) << qPrintable(body);
        EXPECT_EQ(body.contains(QStringLiteral("Second")), c.secondRow >= 0) << qPrintable(body);
        EXPECT_TRUE(band->EndPrint());
        Free(first);
        Free(second);
    }
}

TEST_F(QorRepBandRtf, LabelsLeftOutOfRichTextEndWithoutWriting)
{
    TQorBand* band = Band(20);
    TQorLabel* off = MakeLabel(band, "Off", 0, 0, 40, 17);
    // One label is kept out of rich text, another is hidden by its print-when handler; both must
    // still end.
    off->SetRtfPrint(false);
    TQorLabel* hidden = MakeLabel(band, "Hidden", 50, 0, 40, 17);
    hidden->SetLabelPrintWhen(TQorLabelPrintWhenEvent([](TQorLabel*, bool& r) { r = false; }));
    MakeLabel(band, "Shown", 100, 0, 40, 17);
    const QString body = Written([&] { band->PrintRtf(Page, Rtf.get()); });
    EXPECT_FALSE(body.contains(QStringLiteral("Off")));
    EXPECT_FALSE(body.contains(QStringLiteral("Hidden")));
    EXPECT_TRUE(body.contains(QStringLiteral("Shown")));
    // Only the label that is written gets a tab stop.
    EXPECT_EQ(body.count(QStringLiteral("\\tx")), 1) << qPrintable(body);
    EXPECT_TRUE(off->EndPrint());
    EXPECT_TRUE(hidden->EndPrint());
}

TEST_F(QorRepBandRtf, ABandThatDoesNotPrintWritesNothing)
{
    TQorBand* band = Band(20);
    band->SetVisible(false);
    MakeLabel(band, "Label1", 0, 0, 40, 17);
    EXPECT_TRUE(Written([&] { band->PrintRtf(Page, Rtf.get()); }).isEmpty());
    EXPECT_TRUE(band->EndPrint());
}

TEST_F(QorRepBandRtf, TheTabIsNeverUnderlined)
{
    TQorBand* band = Band(20);
    TQorLabel* label = MakeLabel(band, "Label1", 0, 0, 40, 17);
    label->Font()->SetStyle(TFontStyles{fsUnderline});
    const QString body = Written([&] { band->PrintRtf(Page, Rtf.get()); });
    const qsizetype tab = body.indexOf(QStringLiteral("\\tab "));
    const qsizetype underline = body.indexOf(QStringLiteral("\\ul"));
    // The underline switches on after the tab, so only the label's text carries it.
    EXPECT_TRUE(tab >= 0 && underline > tab) << qPrintable(body);
    EXPECT_TRUE(body.indexOf(QStringLiteral("Label1")) > underline) << qPrintable(body);
}

} // namespace
