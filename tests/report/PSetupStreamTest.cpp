/*
 * Checks how a page setup is written to and read from component text when it sits as the published
 * PageSetup sub-object of a component. TSetupHolder is the plain owner used for text round trips.
 * TSetupPage is a control whose Invalidate override counts repaints, so tests can see when a setup
 * change asks its page to redraw. The fixture's Text names the holder and writes it, ReadBack
 * reads text into a fresh holder, and HolderText wraps property lines in the same header and end
 * line, so whole texts can be compared. Tests cover left-out values, round trips, unit order,
 * refused values and repaints during and after reading.
 */
#include "PSetupTest.h"

#include "platform/classes/Component.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Controls.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

using enum TQorPaperOrientation;

// A component holding a page setup as a published sub-object, standing in for the page.
class TSetupHolder : public TComponent {
    KEM_CLASS(TSetupHolder, TComponent)
public:
    // The unique_ptr member is initialised before the constructor body runs, so FPageSetup already
    // exists when SetPage links it back to this holder; a setup with a page converts its lengths
    // when its unit changes, as PSetupTest shows.
    explicit TSetupHolder(TComponent* owner) : TComponent(owner) { FPageSetup->SetPage(this); }
    TQorPageSetup* PageSetup() const { return FPageSetup.get(); }

private:
    // Owned by the holder and freed with it; the published getter hands out only the raw pointer.
    std::unique_ptr<TQorPageSetup> FPageSetup = std::make_unique<TQorPageSetup>();
};

// Publishes the setup as an object property named PageSetup, which is why its values appear in
// text as PageSetup.Name lines inside the holder's own object block.
KEM_CLASS_IMPL(TSetupHolder) { p.Object("PageSetup", &TSetupHolder::PageSetup); }

// A page that is a control: it counts the repaints its page setup asks for.
class TSetupPage : public TControl {
    KEM_CLASS(TSetupPage, TControl)
public:
    // Linked as the setup's page, so changes to the setup can reach Invalidate below.
    explicit TSetupPage(TComponent* owner) : TControl(owner) { FPageSetup->SetPage(this); }
    TQorPageSetup* PageSetup() const { return FPageSetup.get(); }
    // Replaces the repaint with a counter; tests reset Repaints themselves before each change they
    // measure.
    void Invalidate() override { ++Repaints; }
    int Repaints = 0;

private:
    std::unique_ptr<TQorPageSetup> FPageSetup = std::make_unique<TQorPageSetup>();
};

KEM_CLASS_IMPL(TSetupPage) { p.Object("PageSetup", &TSetupPage::PageSetup); }

class PageSetupStreamTest : public PageSetupTest {
protected:
    // The holder's text read back into a fresh holder.
    std::unique_ptr<TSetupHolder> ReadBack(const QString& text)
    {
        // No owner, so the returned unique_ptr alone owns and frees the holder.
        auto back = std::make_unique<TSetupHolder>(nullptr);
        ReadComponentText(text, back.get());
        return back;
    }

    QString Text(TSetupHolder& holder)
    {
        // The name must be Holder for the written header to match the one HolderText builds;
        // setting it on each call means any holder, including one read back, writes the same
        // header.
        holder.SetName(QStringLiteral("Holder"));
        return WriteComponentText(&holder);
    }

    static QString HolderText(const char* lines)
    {
        // The caller's lines come already indented and newline-ended, so the result is the
        // complete expected text.
        return QStringLiteral("object Holder: TSetupHolder\n") + QString::fromLatin1(lines) + QStringLiteral("end\n");
    }
};

TEST_F(PageSetupStreamTest, ANewSetupWritesItsPaperOnly)
{
    TSetupHolder holder(nullptr);
    // A new setup writes Height and Width only; its other values match their declared defaults and
    // its margins are half an inch.
    EXPECT_EQ(Text(holder),
        HolderText("  PageSetup.Height = 11.0\n"
                   "  PageSetup.Width = 8.5\n"));
    // The margins were not written, so the 0.5 read back comes from the fresh holder's own
    // starting values.
    const auto back = ReadBack(Text(holder));
    for (double margin : {back->PageSetup()->LeftMargin(), back->PageSetup()->RightMargin(),
             back->PageSetup()->TopMargin(), back->PageSetup()->BottomMargin()})
        EXPECT_EQ(margin, 0.5);
}

TEST_F(PageSetupStreamTest, MarginsAreWrittenOnlyWhenNotHalfAnInch)
{
    TSetupHolder holder(nullptr);
    TQorPageSetup& setup = *holder.PageSetup();
    // Each margin takes a different path: 0.25 and 0 differ from 0.5 and are written, NaN is
    // written as NAN, and RightMargin stays at 0.5 and is left out.
    setup.SetLeftMargin(0.25);
    setup.SetBottomMargin(std::numeric_limits<double>::quiet_NaN());
    setup.SetTopMargin(0);
    // PixelsPerUnit is changed but never appears in the text, so the read-back setup keeps the
    // new-setup density of 300.
    setup.SetPixelsPerUnit(600);
    EXPECT_EQ(Text(holder),
        HolderText("  PageSetup.Height = 11.0\n"
                   "  PageSetup.Width = 8.5\n"
                   "  PageSetup.LeftMargin = 0.25\n"
                   "  PageSetup.TopMargin = 0.0\n"
                   "  PageSetup.BottomMargin = NAN\n"));
    const auto back = ReadBack(Text(holder));
    EXPECT_EQ(back->PageSetup()->LeftMargin(), 0.25);
    EXPECT_EQ(back->PageSetup()->RightMargin(), 0.5);
    EXPECT_EQ(back->PageSetup()->TopMargin(), 0.0);
    // NaN compares unequal to itself, so isnan checks it instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(back->PageSetup()->BottomMargin()));
    EXPECT_EQ(back->PageSetup()->PixelsPerUnit(), 300) << "never written";
}

TEST_F(PageSetupStreamTest, EveryStoredValueRoundTrips)
{
    TSetupHolder holder(nullptr);
    TQorPageSetup& setup = *holder.PageSetup();
    // Every value is moved off its default so that each is written; the holder is the setup's
    // page, so the later SetUnits converts the lengths already set.
    setup.SetOrientation(poLandscape);
    setup.SetSize(psLegal);
    setup.SetSource(psOverride);
    setup.SetSourceNum(20);
    setup.SetDuplex(pdDuplexLongEdge);
    setup.SetCopies(0);
    setup.SetPrintQuality(pqLow);
    setup.SetTrueTypeOption(ttSubDev);
    setup.SetRightMargin(0.75);
    setup.SetColor(false);
    // Units change after the size and margins: legal landscape is 14 by 8.5 inches, so Width
    // becomes 14 * 2.54 = 35.56 and Height 21.59, the margins 0.5 * 2.54 = 1.27 and the right
    // margin 0.75 * 2.54 = 1.905.
    setup.SetUnits(unitCentiMeters);
    setup.SetRangeStart(2);
    setup.SetRangeEnd(4);
    setup.SetDestination(destPrinter);
    setup.SetAdjustMargin(false);
    setup.SetTextDriverCompatibility(true);
    setup.SetDirectPrinter(true);
    setup.SetCollatedCopies(false);
    // The embedded quotes come out doubled inside the quoted string, as the expected FormName line
    // shows.
    setup.SetFormName(QStringLiteral("Letter 'wide'"));
    setup.PreviewSettings()->SetModalPreview(mpNonModal);
    setup.PreviewSettings()->SetPreviewOwner(TQorPreviewOwner::poFormOwned);
    setup.PreviewSettings()->SetFormStyle(pfsMDIChild);
    setup.PreviewSettings()->SetWindowState(wsNormal);
    setup.PreviewSettings()->SetZoom(kzWidth);
    // Lines follow the published order except the four margins, which are written last; the order
    // of the calls above does not matter.
    const QString text = Text(holder);
    EXPECT_EQ(text,
        HolderText("  PageSetup.Orientation = poLandscape\n"
                   "  PageSetup.Size = psLegal\n"
                   "  PageSetup.Source = psOverride\n"
                   "  PageSetup.SourceNum = 20\n"
                   "  PageSetup.Duplex = pdDuplexLongEdge\n"
                   "  PageSetup.Copies = 0\n"
                   "  PageSetup.Height = 21.59\n"
                   "  PageSetup.Width = 35.56\n"
                   "  PageSetup.PrintQuality = pqLow\n"
                   "  PageSetup.TrueTypeOption = ttSubDev\n"
                   "  PageSetup.Color = False\n"
                   "  PageSetup.Units = unitCentiMeters\n"
                   "  PageSetup.RangeStart = 2\n"
                   "  PageSetup.RangeEnd = 4\n"
                   "  PageSetup.Destination = destPrinter\n"
                   "  PageSetup.AdjustMargin = False\n"
                   "  PageSetup.PreviewSettings.ModalPreview = mpNonModal\n"
                   "  PageSetup.PreviewSettings.PreviewOwner = poFormOwned\n"
                   "  PageSetup.PreviewSettings.FormStyle = pfsMDIChild\n"
                   "  PageSetup.PreviewSettings.WindowState = wsNormal\n"
                   "  PageSetup.PreviewSettings.Zoom = kzWidth\n"
                   "  PageSetup.TextDriverCompatibility = True\n"
                   "  PageSetup.DirectPrinter = True\n"
                   "  PageSetup.CollatedCopies = False\n"
                   "  PageSetup.FormName = 'Letter ''wide'''\n"
                   "  PageSetup.LeftMargin = 1.27\n"
                   "  PageSetup.RightMargin = 1.905\n"
                   "  PageSetup.TopMargin = 1.27\n"
                   "  PageSetup.BottomMargin = 1.27\n"));
    // Width and height come before the unit: a page being read does not convert them.
    const auto back = ReadBack(text);
    EXPECT_EQ(back->PageSetup()->Units(), unitCentiMeters);
    EXPECT_DOUBLE_EQ(back->PageSetup()->Width(), setup.Width());
    EXPECT_DOUBLE_EQ(back->PageSetup()->Height(), setup.Height());
    // Writing the read-back holder again must give the same text, so no value drifts over a
    // read-write cycle.
    EXPECT_EQ(Text(*back), text);
}

// Sides of 0 (which a run refuses) are written as they are, so that a form saved again
// keeps what it held rather than falling back to a new setup's paper.
TEST_F(PageSetupStreamTest, SidesOfZeroAreKept)
{
    // Two cases: a custom size with both sides 0, and the default size with only Height 0, where
    // Width 8.5 must be written back as well.
    for (const char* sides : {"  PageSetup.Size = psCustom\n  PageSetup.Height = 0.0\n  PageSetup.Width = 0.0\n",
             "  PageSetup.Height = 0.0\n  PageSetup.Width = 8.5\n"}) {
        SCOPED_TRACE(sides);
        // Reading accepts a side of 0 without raising.
        const auto back = ReadBack(HolderText(sides));
        EXPECT_EQ(back->PageSetup()->Height(), 0.0);
        EXPECT_EQ(Text(*back), HolderText(sides));
    }
}

TEST_F(PageSetupStreamTest, PixelsPerUnitOfOlderFilesIsReadAndDropped)
{
    // The 600.0 is read without error and then dropped, so the density stays 300 while the
    // LeftMargin line after it still applies.
    const auto back = ReadBack(HolderText("  PageSetup.PixelsPerUnit = 600.0\n"
                                          "  PageSetup.LeftMargin = 1.0\n"));
    EXPECT_EQ(back->PageSetup()->PixelsPerUnit(), 300);
    EXPECT_EQ(back->PageSetup()->LeftMargin(), 1.0);
}

TEST_F(PageSetupStreamTest, BadValuesAreRefusedWithTheirLine)
{
    struct TCase {
        const char* Line;
        const char* Message;
    };
    const TCase cases[] = {
        {"  PageSetup.Copies = 10000\n",
            "Invalid property value for Holder.PageSetup.Copies: Value 10000 out of range on line 3"},
        {"  PageSetup.Size = psHuge\n", "Invalid property value for Holder.PageSetup.Size on line 3"},
        {"  PageSetup.PixelsPerUnit = 'many'\n", ""},
        {"  PageSetup.LeftMargin = True\n", "Invalid property value for Holder.PageSetup.LeftMargin on line 3"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        // A fresh holder per case, so a partial earlier read cannot leave values behind.
        TSetupHolder holder(nullptr);
        try {
            // Valid lines sit before and after the bad one, so the reported line must be the bad
            // line's own.
            ReadComponentText(QStringLiteral("object Holder: TSetupHolder\n  PageSetup.RangeEnd = 7\n")
                    + QString::fromLatin1(c.Line) + QStringLiteral("  PageSetup.Width = 3.0\nend\n"),
                &holder);
            ADD_FAILURE() << "accepted";
        } catch (const EReadError& e) {
            // An empty Message skips the exact comparison.
            if (*c.Message) {
                EXPECT_EQ(e.Message(), QString::fromLatin1(c.Message));
            }
            // The message is streamed into the failure output so a mismatch shows the full text.
            EXPECT_TRUE(e.Message().endsWith(QStringLiteral("on line 3"))) << e.Message().toStdString();
        }
    }
}

TEST_F(PageSetupStreamTest, APageBeingReadIsNotRepainted)
{
    TSetupPage page(nullptr);
    // Designing is on before the read, so any repaint during loading would be counted; none may
    // happen.
    page.SetDesigning(true);
    // Units come last in the text, yet Width and LeftMargin keep the 3.0 and 1.0 read rather than
    // being converted to millimetres.
    ReadComponentText(QStringLiteral("object Page: TSetupPage\n"
                                     "  PageSetup.Size = psA4\n"
                                     "  PageSetup.Width = 3.0\n"
                                     "  PageSetup.LeftMargin = 1.0\n"
                                     "  PageSetup.Units = unitMiliMeters\n"
                                     "end\n"),
        &page);
    EXPECT_EQ(page.Repaints, 0);
    EXPECT_EQ(page.PageSetup()->Units(), unitMiliMeters);
    EXPECT_DOUBLE_EQ(page.PageSetup()->Width(), 3.0);
    EXPECT_DOUBLE_EQ(page.PageSetup()->LeftMargin(), 1.0);
    // Once loaded, a change on a designing page repaints once.
    page.PageSetup()->SetWidth(4);
    EXPECT_EQ(page.Repaints, 1) << "loaded and designing";
}

TEST_F(PageSetupStreamTest, ChangesRepaintADesignedPageOnly)
{
    TSetupPage page(nullptr);
    TQorPageSetup& setup = *page.PageSetup();
    // Not designing yet, so this change to 9 does not repaint.
    setup.SetWidth(9);
    EXPECT_EQ(page.Repaints, 0) << "not designing";

    page.SetDesigning(true);
    struct TCase {
        const char* Name;
        std::function<void(TQorPageSetup&)> Change;
        int Repaints;
    };
    // The cases run in order on one setup, so each "same" case repeats the value set by the case
    // before it and must not repaint; reordering them breaks that. Color, TrueTypeOption,
    // RangeStart and RangeEnd never repaint, while PixelsPerUnit does.
    const TCase cases[] = {
        {"Width", [](TQorPageSetup& s) { s.SetWidth(9.5); }, 1},
        {"same Width", [](TQorPageSetup& s) { s.SetWidth(9.5); }, 0},
        {"Height", [](TQorPageSetup& s) { s.SetHeight(12); }, 1},
        {"Copies", [](TQorPageSetup& s) { s.SetCopies(2); }, 1},
        {"Source", [](TQorPageSetup& s) { s.SetSource(psManual); }, 1},
        {"Duplex", [](TQorPageSetup& s) { s.SetDuplex(pdSimplex); }, 1},
        {"PixelsPerUnit", [](TQorPageSetup& s) { s.SetPixelsPerUnit(600); }, 1},
        {"PrintQuality", [](TQorPageSetup& s) { s.SetPrintQuality(pqDraft); }, 1},
        {"LeftMargin", [](TQorPageSetup& s) { s.SetLeftMargin(1); }, 1},
        {"TopMargin", [](TQorPageSetup& s) { s.SetTopMargin(1); }, 1},
        {"BottomMargin", [](TQorPageSetup& s) { s.SetBottomMargin(1); }, 1},
        {"RightMargin", [](TQorPageSetup& s) { s.SetRightMargin(1); }, 1},
        {"Orientation", [](TQorPageSetup& s) { s.SetOrientation(poPortrait); }, 1},
        {"same Orientation", [](TQorPageSetup& s) { s.SetOrientation(poPortrait); }, 0},
        {"Size", [](TQorPageSetup& s) { s.SetSize(psA4); }, 1},
        {"same Size", [](TQorPageSetup& s) { s.SetSize(psA4); }, 0},
        {"Units", [](TQorPageSetup& s) { s.SetUnits(unitMiliMeters); }, 1},
        {"Color", [](TQorPageSetup& s) { s.SetColor(false); }, 0},
        {"TrueTypeOption", [](TQorPageSetup& s) { s.SetTrueTypeOption(ttBitmap); }, 0},
        {"RangeStart", [](TQorPageSetup& s) { s.SetRangeStart(2); }, 0},
        {"RangeEnd", [](TQorPageSetup& s) { s.SetRangeEnd(3); }, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Reset per case, so each count covers one change only.
        page.Repaints = 0;
        c.Change(setup);
        EXPECT_EQ(page.Repaints, c.Repaints);
    }
}

} // namespace
