/*
 * Tests KemAlignLabel(page, mode), which moves the selected labels of one page sideways in the
 * designer. The fixture builds Report1's Page1 with A on Head and B and C on Detail, plus
 * Report2's Page2 with Other, and counts the designer's OnModified calls. Select replaces the
 * designer's selection and resets that count, so each test sees only what KemAlignLabel does. The
 * tests trace each mode, the choice of the reference label, a single label, selections with no
 * label of the page, and pages without a designed form.
 */
#include "QORREGTest.h"

#include "designer/KemAlign.h"

#include "platform/ide/DesignIntf.h"

#include <QStringList>
#include <vector>

namespace {

// Three labels on two bands of one page, and one on another report's page.
class KemAlignTest : public QorRegTest {
protected:
    void SetUp() override
    {
        QorRegTest::SetUp();
        Page = Make<TQorGrouppage>(Make<TQorReport>(Form, "Report1"), "Page1");
        auto* head = Make<TQorBand>(Page, "Head");
        auto* detail = Make<TQorBand>(Page, "Detail");
        A = Place(head, "A", 10, 100);
        B = Place(detail, "B", 200, 51);
        C = Place(detail, "C", 40, 30);
        auto* otherPage = Make<TQorGrouppage>(Make<TQorReport>(Form, "Report2"), "Page2");
        Other = Place(Make<TQorBand>(otherPage, "OtherBand"), "Other", 300, 20);
        // Each designer modification adds one, and every alignment of a page in a designed form is
        // expected to report exactly one.
        Designer->OnModified = [this] { ++Modified; };
    }

    TQorLabel* Place(TQorBand* band, const char* name, int left, int width)
    {
        auto* label = Make<TQorvarlabel>(band, name);
        // Every label has top 5 and height 17, so the tests can check that aligning only changes
        // lefts.
        label->SetBounds(left, 5, width, 17);
        return label;
    }

    void Select(const std::vector<TPersistent*>& items)
    {
        auto list = CreateSelectionList();
        for (TPersistent* item : items)
            list->Add(item);
        Designer->SetSelections(*list);
        // Setting the selection may already count as a change, so the counter starts from zero
        // after it.
        Modified = 0;
    }

    static QString Lefts(std::initializer_list<const TQorLabel*> labels)
    {
        QStringList lefts;
        for (const TQorLabel* label : labels)
            lefts << QString::number(label->Left());
        return lefts.join(QLatin1Char(' '));
    }

    TQorGrouppage* Page = nullptr;
    TQorLabel* A = nullptr;
    TQorLabel* B = nullptr;
    TQorLabel* C = nullptr;
    TQorLabel* Other = nullptr;
    int Modified = 0;
};

} // namespace

// A (10, 100), B (200, 51), C (40, 30) selected in that order; the page is PageWidth
// wide. Lefts after each mode, A B C.
TEST_F(KemAlignTest, EachModeMovesTheSelectedLabelsSideways)
{
    const int w = Page->PageWidth();
    // Mode 3: the box 10..251 is centred: shift w / 2 - (120 + 10).
    const int shift = w / 2 - (241 / 2 + 10);
    // With A as reference (left 10, width 100): mode 0 sets every left to 10; mode 1 centres on
    // 60, so B goes to 60 - 25 = 35 and C to 60 - 15 = 45; mode 2 puts right edges at 110, so B
    // goes to 59 and C to 80. Modes 4 and -1 are expected to act like mode 0.
    const struct {
        int Mode;
        QString Lefts;
    } cases[] = {
        {0, QStringLiteral("10 10 10")},
        {1, QStringLiteral("10 35 45")},
        {2, QStringLiteral("10 59 80")},
        {3, QStringLiteral("%1 %2 %3").arg(10 + shift).arg(200 + shift).arg(40 + shift)},
        {4, QStringLiteral("10 10 10")},
        {-1, QStringLiteral("10 10 10")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Mode);
        // Every case moves the labels, so their starting lefts are restored before each one.
        A->SetLeft(10);
        B->SetLeft(200);
        C->SetLeft(40);
        Select({A, B, C});
        KemAlignLabel(Page, c.Mode);
        EXPECT_EQ(Lefts({A, B, C}), c.Lefts);
        EXPECT_EQ(Modified, 1);
        for (const TQorLabel* label : {A, B, C}) {
            EXPECT_EQ(label->Top(), 5);
            EXPECT_EQ(label->Height(), 17);
        }
        // The label on the other page stays at 300, and B keeps its width of 51: only lefts move.
        EXPECT_EQ(Lefts({Other}), QStringLiteral("300"));
        EXPECT_EQ(B->Width(), 51);
    }
}

TEST_F(KemAlignTest, TheFirstSelectedLabelOfThePageIsTheReference)
{
    // The label of another page and the page itself are skipped: B leads.
    Select({Other, Page, B, A});
    // Mode 2 lines up right edges with B's, which is 200 + 51 = 251, so A (width 100) goes to 151.
    KemAlignLabel(Page, 2);
    EXPECT_EQ(Lefts({B, A, Other}), QStringLiteral("200 151 300"));
}

TEST_F(KemAlignTest, OneLabelStaysExceptOnThePageCentre)
{
    for (int mode : {0, 1, 2}) {
        Select({B});
        KemAlignLabel(Page, mode);
        EXPECT_EQ(B->Left(), 200) << mode;
    }
    KemAlignLabel(Page, 3);
    // In mode 3 a lone label is still centred on the page: page width / 2 - 51 / 2.
    EXPECT_EQ(B->Left(), Page->PageWidth() / 2 - 51 / 2);
}

TEST_F(KemAlignTest, ASelectionWithoutLabelsOfThePageChangesNothing)
{
    for (int mode : {0, 1, 2, 3}) {
        Select({Other, Page});
        KemAlignLabel(Page, mode);
        EXPECT_EQ(Lefts({A, B, C, Other}), QStringLiteral("10 200 40 300")) << mode;
        EXPECT_EQ(Modified, 1) << "the designer is told all the same";
    }
}

TEST_F(KemAlignTest, APageOutsideADesignedFormHasNothingToAlign)
{
    // A page with no owner has no designed form. KemAlignLabel leaves it, and a null page, alone
    // without telling the designer.
    auto* loose = new TQorGrouppage(nullptr);
    KemAlignLabel(loose, 0);
    KemAlignLabel(nullptr, 0);
    DestroyObject(loose);
    EXPECT_EQ(Modified, 0);
}
