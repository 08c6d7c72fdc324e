#include "tests/report/QorRepFixture.h"
#include "tests/support/ImageDC.h"

#include "platform/app/Screen.h"
#include "report/QorUtil.h"

#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// What a ruler's scale is made of, read from its calls on a recording device: the
// numbers with their places, and every tick as "x,y0-y1" (horizontal) or
// "x0-x1,y" (vertical), from the ruler's edge to the tick's end.
struct TScale {
    QStringList Numbers;
    QStringList Ticks;
};

TScale RecordScale(TQorRuler& ruler)
{
    TRecordingDC dc;
    ruler.PaintTo(dc.DC);
    TScale scale;
    const QStringList calls = dc.Calls();
    static const QRegularExpression text(QString::fromLatin1(R"re(^TextOutW\((-?\d+),(-?\d+),"([^"]*)"\)$)re"));
    static const QRegularExpression point(QString::fromLatin1(R"(^(?:MoveToEx|LineTo)\((-?\d+),(-?\d+)\)$)"));
    // The move that starts a tick; selecting the pen and its mode may come between it
    // and the line.
    QRegularExpressionMatch from;
    for (const QString& call : calls) {
        if (const auto m = text.match(call); m.hasMatch())
            scale.Numbers << QStringLiteral("%1@%2,%3").arg(m.captured(3), m.captured(1), m.captured(2));
        if (call.startsWith(QLatin1String("SelectObject(")) || call.startsWith(QLatin1String("SetROP2(")))
            continue;
        const auto to = point.match(call);
        if (call.startsWith(QLatin1String("LineTo(")) && from.hasMatch()) {
            if (from.captured(1) == to.captured(1))
                scale.Ticks << QStringLiteral("%1,%2-%3").arg(from.captured(1), from.captured(2), to.captured(2));
            else
                scale.Ticks << QStringLiteral("%1-%2,%3").arg(from.captured(1), to.captured(1), from.captured(2));
        }
        from = call.startsWith(QLatin1String("MoveToEx(")) ? to : QRegularExpressionMatch();
    }
    return scale;
}

class QorRulerTest : public QorRepTest {
protected:
    void SetUp() override
    {
        QorRepTest::SetUp();
        Screen->SetPixelsPerInch(96);
    }
    void TearDown() override
    {
        Screen->SetPixelsPerInch(0);
        QorRepTest::TearDown();
    }
};

TEST_F(QorRulerTest, CreateGivesAnInchRulerAtTheScreenResolution)
{
    Screen->SetPixelsPerInch(120);
    auto ruler = TObjectPtr<TQorRuler>(new TQorRuler(nullptr));
    EXPECT_FALSE(ruler->Vertical());
    EXPECT_EQ(ruler->Units(), unitInches);
    ASSERT_NE(ruler->Um(), nullptr);
    EXPECT_EQ(ruler->StartPixels(), 0);
    EXPECT_TRUE(ruler->ShowCrossHair());
    EXPECT_EQ(ruler->CrossHairPosition(), 0);
    EXPECT_EQ(ruler->PixelsPerInch(), 120);
    EXPECT_EQ(ruler->BevelInner(), bvLowered);
    EXPECT_EQ(ruler->BevelOuter(), bvRaised);
    EXPECT_EQ(ruler->BevelWidth(), 1);
    EXPECT_FALSE(ruler->ParentBackground());

    auto container = TObjectPtr<TQorRulerContainer>(new TQorRulerContainer(nullptr));
    EXPECT_TRUE(container->Rulers().empty());
    EXPECT_TRUE(container->ShowCrossHair());
    EXPECT_EQ(container->CrossHairPosition(), 0);
    EXPECT_EQ(container->BevelInner(), bvLowered);
    EXPECT_EQ(container->BevelOuter(), bvRaised);
    EXPECT_EQ(container->BevelWidth(), 1);
    EXPECT_EQ(container->GetPage(), nullptr);

    // Rulers keep their size when their form is scaled.
    for (TControl* control : {static_cast<TControl*>(ruler.get()), static_cast<TControl*>(container.get())}) {
        control->SetBounds(10, 20, 30, 40);
        control->ChangeScale(2, 1);
        EXPECT_EQ(control->BoundsRect(), Bounds(10, 20, 30, 40));
    }
}

TEST_F(QorRulerTest, ScaleMarksEveryUnitWithItsTicks)
{
    // At 96 pixels per inch: an inch is 96 pixels in 8 ticks, 10 millimetres and a
    // centimetre are 37.8 pixels in 6 ticks. Ticks run from the far edge: across at the
    // numbered mark, half way at the middle tick, a quarter of the way elsewhere, the
    // last one of a step included.
    struct Case {
        const char* what;
        TQorUnits units;
        bool vertical;
        QStringList numbers;
        // The ticks of the second numbered mark.
        QStringList ticks;
    } cases[] = {
        {"inches", unitInches, false, {"0@3,2", "1@99,2", "2@195,2"},
            {"96,20-0", "108,20-15", "120,20-15", "132,20-15", "144,20-10", "156,20-15", "168,20-15", "180,20-15",
                "192,20-15"}},
        {"millimetres", unitMiliMeters, false, {"0@3,2", "10@41,2", "20@79,2", "30@116,2", "40@154,2", "50@192,2"},
            {"38,20-0", "44,20-15", "50,20-15", "57,20-10", "63,20-15", "69,20-15", "76,20-15"}},
        {"centimetres", unitCentiMeters, false, {"0@3,2", "1@41,2", "2@79,2", "3@116,2", "4@154,2", "5@192,2"},
            {"38,20-0", "44,20-15", "50,20-15", "57,20-10", "63,20-15", "69,20-15", "76,20-15"}},
        {"vertical inches", unitInches, true, {"0@4,3", "1@4,99", "2@4,195"},
            {"20-0,96", "20-15,108", "20-15,120", "20-15,132", "20-10,144", "20-15,156", "20-15,168", "20-15,180",
                "20-15,192"}},
        {"vertical millimetres", unitMiliMeters, true,
            {"0@4,3", "10@4,41", "20@4,79", "30@4,116", "40@4,154", "50@4,192"},
            {"20-0,38", "20-15,44", "20-15,50", "20-10,57", "20-15,63", "20-15,69", "20-15,76"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQorRuler ruler(nullptr);
        ruler.SetVertical(c.vertical);
        ruler.SetUnits(c.units);
        if (c.vertical)
            ruler.SetBounds(0, 0, 20, 200);
        else
            ruler.SetBounds(0, 0, 200, 20);
        const TScale scale = RecordScale(ruler);
        EXPECT_EQ(scale.Numbers, c.numbers);
        const int perMark = int(c.ticks.size());
        ASSERT_EQ(scale.Ticks.size(), c.numbers.size() * perMark);
        EXPECT_EQ(scale.Ticks.mid(perMark, perMark), c.ticks);
    }
}

TEST_F(QorRulerTest, ScaleFollowsResolutionAndScrollOffset)
{
    struct Case {
        const char* what;
        int pixelsPerInch;
        int startPixels;
        int width;
        QStringList numbers;
    } cases[] = {
        {"120 pixels per inch", 120, 0, 250, {"0@3,2", "1@123,2", "2@243,2"}},
        // Scrolled 50 pixels: the scale covers the hidden part too.
        {"scrolled", 96, -50, 100, {"0@-47,2", "1@49,2", "2@145,2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TQorRuler ruler(nullptr);
        ruler.SetPixelsPerInch(c.pixelsPerInch);
        ruler.SetStartPixels(c.startPixels);
        ruler.SetBounds(0, 0, c.width, 20);
        const TScale scale = RecordScale(ruler);
        EXPECT_EQ(scale.Numbers, c.numbers);
        EXPECT_EQ(scale.Ticks.value(1), QStringLiteral("%1,20-15").arg(c.startPixels + c.pixelsPerInch / 8));
    }
}

TEST_F(QorRulerTest, ScaleOfAUnitWithoutSizeIsLeftOut)
{
    TQorRuler ruler(nullptr);
    ruler.SetBounds(0, 0, 200, 20);
    ruler.SetUnits(TQorUnits(3));
    EXPECT_TRUE(RecordScale(ruler).Numbers.isEmpty());
    ruler.SetUnits(unitInches);
    ruler.SetPixelsPerInch(0);
    EXPECT_TRUE(RecordScale(ruler).Numbers.isEmpty());
}

// Rulers on a shown form, for what the cross-hair leaves on the screen.
class QorRulerHairTest : public QorRulerTest {
protected:
    void SetUp() override
    {
        QorRulerTest::SetUp();
        Form = NewForm();
        Form->SetBounds(0, 0, 300, 200);
        Form->Show();
    }
    void TearDown() override
    {
        Form.reset();
        QorRulerTest::TearDown();
    }

    // Whether the whole row (vertical) or column of the ruler at pos is white.
    static bool WhiteStrip(TQorRuler& ruler, int pos)
    {
        const QImage shot = ruler.GrabImage().convertToFormat(QImage::Format_RGB32);
        const int length = ruler.Vertical() ? shot.width() : shot.height();
        for (int i = 0; i < length; ++i) {
            const QRgb pixel = ruler.Vertical() ? shot.pixel(i, pos) : shot.pixel(pos, i);
            if ((pixel & 0xFFFFFF) != 0xFFFFFF)
                return false;
        }
        return true;
    }

    TFormPtr Form;
};

TEST_F(QorRulerHairTest, CrossHairIsAWhiteStripThatMovesAndHides)
{
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        auto* ruler = new TQorRuler(Form.get());
        ruler->SetParent(Form.get());
        ruler->SetVertical(vertical);
        ruler->SetBounds(0, 0, vertical ? 20 : 250, vertical ? 150 : 20);
        // A horizontal ruler's cross-hair is drawn StartPixels further.
        const int shift = vertical ? 0 : -10;
        ruler->SetStartPixels(shift);
        ASSERT_FALSE(WhiteStrip(*ruler, 30 + shift));
        ruler->UpdateHair(30);
        EXPECT_EQ(ruler->CrossHairPosition(), 30);
        EXPECT_TRUE(WhiteStrip(*ruler, 30 + shift));
        // The old strip is painted over again.
        ruler->UpdateHair(70);
        EXPECT_FALSE(WhiteStrip(*ruler, 30 + shift));
        EXPECT_TRUE(WhiteStrip(*ruler, 70 + shift));
        // Without ShowCrossHair, -1 takes it away.
        ruler->SetShowCrossHair(false);
        ruler->UpdateHair(-1);
        EXPECT_EQ(ruler->CrossHairPosition(), -1);
        EXPECT_FALSE(WhiteStrip(*ruler, 70 + shift));
        Free(ruler);
    }
}

// A report with a page at 35, 55 of 600 x 300 and its five bands at the tops given,
// and a container of rulers on the report.
class QorRulerContainerTest : public QorRulerTest {
protected:
    void SetUp() override
    {
        QorRulerTest::SetUp();
        Form = NewForm();
        Parts = MakeReport(Form.get());
        Parts.Report->SetBounds(0, 0, 800, 400);
        Parts.Page->SetBounds(35, 55, 600, 300);
        Container = new TQorRulerContainer(nullptr);
        Container->SetBounds(15, 70, 20, 100);
        Container->SetParent(Parts.Report);
    }
    void TearDown() override
    {
        Form.reset();
        QorRulerTest::TearDown();
    }

    std::vector<TQorBand*> Bands() const
    {
        return {Parts.Head, Parts.PageHead, Parts.Detail, Parts.PageFoot, Parts.Foot};
    }
    // Band i at top i * 40, 30 high.
    void StackBands()
    {
        int top = 0;
        for (TQorBand* band : Bands()) {
            band->SetBounds(0, top, 500, 30);
            top += 40;
        }
    }
    QStringList RulerBounds() const
    {
        QStringList list;
        for (TQorRuler* ruler : Container->Rulers())
            list << QStringLiteral("%1,%2 %3x%4%5")
                        .arg(ruler->Left())
                        .arg(ruler->Top())
                        .arg(ruler->Width())
                        .arg(ruler->Height())
                        .arg(ruler->Visible() ? "" : " hidden");
        return list;
    }

    TFormPtr Form;
    TReportParts Parts{};
    TQorRulerContainer* Container = nullptr;
};

TEST_F(QorRulerContainerTest, ContainerWithoutPageOrBandsStaysAsItIs)
{
    // A page without bands: the report's only page after its bands are gone.
    for (TQorBand* band : Bands())
        Free(band);
    ASSERT_EQ(Parts.Page->Bands(), nullptr);
    EXPECT_EQ(Container->GetPage(), Parts.Page);
    Container->UpdateRulers();
    EXPECT_EQ(Container->BoundsRect(), Bounds(15, 70, 20, 100));
    EXPECT_TRUE(Container->Rulers().empty());

    // No page.
    Free(Parts.Page);
    EXPECT_EQ(Container->GetPage(), nullptr);
    Container->UpdateRulers();
    EXPECT_EQ(Container->BoundsRect(), Bounds(15, 70, 20, 100));

    // Not on a report.
    auto* other = new TQorRulerContainer(Form.get());
    other->SetParent(Form.get());
    EXPECT_EQ(other->GetPage(), nullptr);
}

TEST_F(QorRulerContainerTest, EveryBandGetsAVerticalRulerBesideIt)
{
    StackBands();
    Container->UpdateRulers();
    // Left of the page, at its top and height.
    EXPECT_EQ(Container->BoundsRect(), Bounds(15, 55, 20, 300));
    // Inside the page's border.
    EXPECT_EQ(RulerBounds(), QStringList({"0,2 20x30", "0,42 20x30", "0,82 20x30", "0,122 20x30", "0,162 20x30"}));
    for (TQorRuler* ruler : Container->Rulers()) {
        EXPECT_TRUE(ruler->Vertical());
        EXPECT_EQ(ruler->Parent(), Container);
        EXPECT_EQ(ruler->Owner(), Container);
    }

    // A band deleted: its ruler goes.
    const std::vector<TQorRuler*> before = Container->Rulers();
    Free(Parts.Foot);
    Container->UpdateRulers();
    EXPECT_EQ(RulerBounds(), QStringList({"0,2 20x30", "0,42 20x30", "0,82 20x30", "0,122 20x30"}));
    EXPECT_EQ(Container->ComponentCount(), 4);
    EXPECT_EQ(Container->ControlCount(), 4);
    EXPECT_EQ(std::vector<TQorRuler*>(before.begin(), before.begin() + 4), Container->Rulers());

    // Without a border the rulers stand at the bands' own tops.
    Parts.Page->SetBorderStyle(bsNone);
    Container->UpdateRulers();
    EXPECT_EQ(RulerBounds(), QStringList({"0,0 20x30", "0,40 20x30", "0,80 20x30", "0,120 20x30"}));
}

TEST_F(QorRulerContainerTest, RulersBeyondTheBottomAreShortenedOrHidden)
{
    StackBands();
    Parts.PageFoot->SetBounds(0, 270, 500, 50);
    Parts.Foot->SetBounds(0, 330, 500, 30);
    Parts.Head->SetBounds(0, -40, 500, 30);
    Container->UpdateRulers();
    EXPECT_EQ(RulerBounds(),
        QStringList({"0,-38 20x30 hidden", "0,42 20x30", "0,82 20x30",
            // Ends one pixel above the container's bottom edge.
            "0,272 20x27", "0,332 20x30 hidden"}));
    // Bands moved back up: the rulers show again.
    StackBands();
    Container->UpdateRulers();
    for (TQorRuler* ruler : Container->Rulers())
        EXPECT_TRUE(ruler->Visible());
}

TEST_F(QorRulerContainerTest, RulersTakeTheContainersUnitsAndResolution)
{
    StackBands();
    Container->SetUnits(unitMiliMeters);
    Container->SetPixelsPerInchR(120);
    // Rulers made afterwards take them too.
    Container->UpdateRulers();
    ASSERT_EQ(Container->Rulers().size(), 5u);
    for (TQorRuler* ruler : Container->Rulers()) {
        EXPECT_EQ(ruler->Units(), unitMiliMeters);
        EXPECT_EQ(ruler->PixelsPerInch(), 120);
    }
    Container->SetUnits(unitCentiMeters);
    Container->SetPixelsPerInchR(96);
    EXPECT_EQ(Container->Units(), unitCentiMeters);
    EXPECT_EQ(Container->PixelsPerInch(), 96);
    for (TQorRuler* ruler : Container->Rulers()) {
        EXPECT_EQ(ruler->Units(), unitCentiMeters);
        EXPECT_EQ(ruler->PixelsPerInch(), 96);
    }
}

TEST_F(QorRulerContainerTest, CrossHairIsHandedToTheRulerUnderIt)
{
    // Rulers at 2..32, 42..72, 82..112, 122..152 and 152..182: the last two touch.
    StackBands();
    Parts.Foot->SetBounds(0, 150, 500, 30);
    Container->UpdateRulers();
    const std::vector<TQorRuler*> rulers = Container->Rulers();
    struct Step {
        int pos;
        // The ruler showing the cross-hair, -1 none; its position.
        int shown;
        int at;
    } steps[] = {
        {10, 0, 8},
        {50, 1, 8},
        // Between two rulers: none shows it.
        {37, -1, 0},
        {82, 2, 0},
        // On the edge of two rulers the later one takes it.
        {152, 4, 0},
        {160, 4, 8},
    };
    int previous = -1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.pos);
        Container->UpdateHair(s.pos);
        EXPECT_EQ(Container->CrossHairPosition(), s.pos);
        for (int i = 0; i < int(rulers.size()); ++i) {
            if (i == s.shown) {
                EXPECT_TRUE(rulers[i]->ShowCrossHair());
                EXPECT_EQ(rulers[i]->CrossHairPosition(), s.at);
            } else if (i == previous) {
                // The ruler that had it lets it go.
                EXPECT_FALSE(rulers[i]->ShowCrossHair());
                EXPECT_EQ(rulers[i]->CrossHairPosition(), -1);
            }
        }
        if (s.shown >= 0)
            previous = s.shown;
    }
}

} // namespace
