/*
 * Tests the band manager form itself: its layout from the form resource, how UpdateLists fills the
 * band and group lists and the caption, and how row clicks set the designer's selection. It also
 * covers the messages the form handles, how SetDataLists gathers data sources from a designer,
 * IsSameLevel, owner-drawn rows, and the helpers KemGetMethodValue and KemRevertToAncestor.
 * Drawing is checked two ways. DrawRow swaps a recording device context in under the list's
 * canvas, runs a draw handler and returns the GDI calls as text. Shot grabs the shown list as
 * pixels, and InkOf finds the bounding box of one ink colour in it.
 */
#include "tests/designer/PAGEMANFixture.h"

#include "platform/app/Messages.h"
#include "platform/app/Screen.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Lists.h"

#include <QImage>
#include <QTest>

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

namespace {

using PageManFormTest = PageManTest;

// Text is smoothed onto the background: a pixel counts as red ink when it is red
// or a blend of red and white, as maroon ink when it is maroon or a blend of maroon
// and white.
bool RedInk(QRgb p) { return qRed(p) >= 230 && qRed(p) - qGreen(p) > 80 && std::abs(qGreen(p) - qBlue(p)) < 16; }
// Red ink needs a red channel of 230 or more and maroon ink less than 190, so no pixel counts as
// both.
bool MaroonInk(QRgb p) { return qRed(p) < 190 && qRed(p) - qGreen(p) > 60 && std::abs(qGreen(p) - qBlue(p)) < 16; }

// The bounding box of the ink pixels.
QRect InkOf(const QImage& image, bool (*ink)(QRgb))
{
    // Starts as a null rectangle and grows by the union with each matching pixel. It stays null
    // when no pixel matches, which the tests check with isNull.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The GDI calls of one row's drawing, on a recording context under the list's canvas.
QStringList DrawRow(
    TListBox* list, int index, const std::function<void(TRect, TOwnerDrawState)>& draw, bool selected = false)
{
    // The canvas is pointed at the recording context so the handler's drawing is captured. The
    // handle is reset before DeleteDC so the canvas is not left holding a deleted context.
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo(), true);
    TCanvas* canvas = list->Canvas();
    canvas->SetHandle(dc);
    TOwnerDrawState state;
    if (selected)
        state.Include(odSelected);
    // The row's real rectangle is passed, so the recorded coordinates can be compared with
    // ItemRect.
    draw(list->ItemRect(index), state);
    const QStringList calls = GdiRecordedCalls(dc);
    canvas->SetHandle(nullptr);
    DeleteDC(dc);
    return calls;
}

// The text-writing calls among them.
QStringList Texts(const QStringList& calls)
{
    QStringList texts;
    // Matches any call whose text contains "TextOut".
    for (const QString& call : calls)
        if (call.contains(QLatin1String("TextOut")))
            texts << call;
    return texts;
}

// The list box's picture as shown, painted anew.
QImage Shot(TListBox* list)
{
    // Invalidating and waiting lets a fresh paint happen before the grab. The RGB32 conversion
    // gives the ink tests a single pixel format.
    list->Invalidate();
    QTest::qWait(1);
    return list->GrabImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(PageManFormTest, TheFormResourceLaysOutListsAndMenus)
{
    // The size, position, help context, font and list settings come from the form resource. Both
    // lists are owner-drawn with 14-pixel rows.
    EXPECT_EQ(Manager->Width(), 443);
    EXPECT_EQ(Manager->Height(), 400);
    EXPECT_EQ(Manager->Position(), poScreenCenter);
    EXPECT_EQ(Manager->HelpContext(), 1001);
    EXPECT_EQ(Manager->Font()->Name(), QStringLiteral("Arial"));
    EXPECT_EQ(Manager->Font()->Height(), -11);
    EXPECT_FALSE(Manager->Scaled());
    for (TListBox* list : {Manager->BandList, Manager->grouplist}) {
        EXPECT_EQ(list->Style(), lbOwnerDrawFixed);
        EXPECT_EQ(list->ItemHeight(), 14);
    }
    EXPECT_EQ(Manager->BandList->DragMode(), dmAutomatic);
    EXPECT_EQ(Manager->BandList->PopupMenu(), Manager->BandListPopup);
    EXPECT_EQ(Manager->grouplist->PopupMenu(), Manager->GroupListPopup);
    EXPECT_EQ(Manager->GroupPanel->Height(), 151);
    EXPECT_EQ(Manager->dslabel->Left(), 259);
    EXPECT_EQ(Manager->dslabel->Caption(), QStringLiteral("DataSources"));
    EXPECT_EQ(Manager->EventLabel->Caption(), QStringLiteral("OnCheckBroken Event"));

    QStringList captions;
    const TMenuItem* items = Manager->BandListPopup->Items();
    for (int i = 0; i < items->Count(); ++i)
        captions << items->Items(i)->Caption() + QLatin1Char(':') + QString::number(items->Items(i)->Tag());
    // Move Down's Tag is 1 and Move Up's is 0; MoveUp1Click is used for both.
    EXPECT_EQ(captions.join(QLatin1Char(' ')),
        QStringLiteral(
            "Move Up:0 Move Down:1 -:0 Add Sub Band:0 Add Data Band:0 Add Head/Foot:0 Add Overlay:0 -:0 Delete:0"));
    EXPECT_EQ(Manager->AddSubBand1->Items(0), Manager->Above1);
    EXPECT_EQ(Manager->AddOverlay1->Items(1)->Caption(), QStringLiteral("Print Last"));
    EXPECT_EQ(Manager->GroupListPopup->Items()->Items(2)->Caption(), QStringLiteral("Move&Up"));
}

TEST_F(PageManFormTest, UpdateListsFillsBothListsAndTheCaption)
{
    Sub("DetailSub", Detail);
    TQorGroup* group = Group("Orders", 0);
    Manager->UpdateLists();
    // The group's header and footer rows wrap Detail and its sub band. This puts Detail at row
    // index 3: Head 0, PageHead 1, "Orders Header" 2.
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead Orders Header Detail DetailSub Orders Footer PageFoot Foot"));
    EXPECT_EQ(Manager->BandList->Items()->Objects(3), Detail);
    EXPECT_EQ(Manager->grouplist->Items()->Count(), 1);
    EXPECT_EQ(Manager->grouplist->Items()->Strings(0), QStringLiteral("Orders"));
    EXPECT_EQ(Manager->GroupPosList(), std::vector<TQorGroup*>{group});
    // The caption is "Band Manager for " plus the page's name.
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Band Manager for Page1"));
}

TEST_F(PageManFormTest, ClicksMakeTheRowTheDesignersSelection)
{
    TQorGroup* group = Group("Orders", 0);
    SelectGroup(0);
    // A click on a group row makes that group the designer's selection.
    Manager->grouplistClick(nullptr);
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{group});

    Select(Detail);
    Manager->grouplist->SetItemIndex(0);
    // A band-row click selects the band and clears the group list's selection, even though row 0
    // was just set there.
    Manager->BandListClick(nullptr);
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{Detail});
    EXPECT_EQ(Manager->GroupIndex(), -1);
}

TEST_F(PageManFormTest, MessagesReachTheirHandlers)
{
    Sub("DetailSub", Detail);
    auto* source = new TDataSource(Form);
    source->SetName(QStringLiteral("Orders"));

    // Posted by the page when its bands change, handled in posting order.
    PostMessage(Manager, PM_UPDATEFORM, 0, 0);
    // The posted message is handled only when posted messages are dispatched. The refill then
    // shows the sub band added above.
    DispatchPostedMessages();
    EXPECT_EQ(Rows(), QStringLiteral("Head PageHead Detail DetailSub PageFoot Foot"));

    // PM_SETDATALISTS gathers the form's data sources into the page's name list and object list in
    // parallel.
    Manager->Perform(PM_SETDATALISTS);
    ASSERT_EQ(Page->FullDSNames()->Count(), 1);
    EXPECT_EQ(Page->FullDSNames()->Strings(0), QStringLiteral("Orders"));
    EXPECT_EQ(Page->FullDSList()->Items(0), source);
    // Sources already listed are not added twice.
    Manager->Perform(PM_SETDATALISTS);
    EXPECT_EQ(Page->FullDSList()->Count(), 1);

    Designer->SelectComponent(Detail);
    // PM_SELECTGROUPPAGE replaces the designer's selection with the page.
    Manager->Perform(PM_SELECTGROUPPAGE);
    EXPECT_EQ(Designer->Selection(), std::vector<TPersistent*>{Page});
}

// Forms of an ancestor class and of a class inherited from it.
class TBaseForm : public TForm {
    // Registers the form class so the base, derived and unrelated forms have distinct classes for
    // the ancestor check.
    KEM_CLASS(TBaseForm, TForm)
public:
    explicit TBaseForm(TComponent* owner) : TForm(owner) {}
};
class TDerivedForm : public TBaseForm {
    KEM_CLASS(TDerivedForm, TBaseForm)
public:
    explicit TDerivedForm(TComponent* owner) : TBaseForm(owner) {}
};
class TOtherForm : public TForm {
    KEM_CLASS(TOtherForm, TForm)
public:
    explicit TOtherForm(TComponent* owner) : TForm(owner) {}
};
KEM_CLASS_IMPL(TBaseForm) {}
KEM_CLASS_IMPL(TDerivedForm) {}
KEM_CLASS_IMPL(TOtherForm) {}

// A form designer that lists given components and reports them all as linkable.
class TListingDesigner : public IDesigner {
public:
    std::vector<std::pair<QString, TComponent*>> Components;
    TComponent* Root = nullptr;

    void Modified() override {}
    void SelectComponent(TPersistent*) override {}
    void SetSelections(const IDesignerSelections&) override {}
    void GetSelections(IDesignerSelections&) const override {}
    // Ignores the class filter and reports every listed name, so SetDataLists itself must drop
    // components that are not data sources.
    void GetComponentNames(const TClassInfo&, const TGetStrProc& proc) const override
    {
        for (const auto& [name, component] : Components)
            proc(name);
    }
    // Returns the first component listed under that exact name, or null.
    TComponent* GetComponent(const QString& name) const override
    {
        for (const auto& [n, component] : Components)
            if (n == name)
                return component;
        return nullptr;
    }
    QString GetComponentName(const TComponent* component) const override { return component->Name(); }
    TComponent* GetRoot() const override { return Root; }
    bool IsComponentLinkable(const TComponent*) const override { return true; }
    void Revert(TPersistent*, const TPropInfo&) override {}
    // Returns the stem unchanged.
    QString UniqueName(const QString& stem) const override { return stem; }
};

TEST_F(PageManFormTest, DataSourcesOfAnotherAncestorInstanceAreLeftOut)
{
    const TObjectPtr<TBaseForm> base(new TBaseForm(nullptr));
    const TObjectPtr<TDerivedForm> derived(new TDerivedForm(nullptr));
    const TObjectPtr<TOtherForm> other(new TOtherForm(nullptr));
    auto source = [](TComponent* owner, const char* name, bool inherited) {
        auto* s = new TDataSource(owner);
        s->SetName(QString::fromLatin1(name));
        s->SetAncestor(inherited);
        return s;
    };
    // Two sources share the name "Customers": one on the ancestor form and an inherited copy on
    // the derived form, which is the designer's root.
    TDataSource* onAncestor = source(base.get(), "Customers", false);
    TDataSource* inheritedCopy = source(derived.get(), "Customers", true);
    TDataSource* own = source(derived.get(), "Own", false);
    TDataSource* elsewhere = source(other.get(), "Elsewhere", false);
    TListingDesigner designer;
    designer.Root = derived.get();
    designer.Components = {{QStringLiteral("BaseForm.Customers"), onAncestor},
        {QStringLiteral("Customers"), inheritedCopy}, {QStringLiteral("Own"), own},
        {QStringLiteral("Other.Elsewhere"), elsewhere}, {QStringLiteral("NotASource"), Detail}};
    // The listing designer is used only for this one SetDataLists call. The form's own designer is
    // restored straight after, so later calls use it again.
    Manager->SetPageDesigner(&designer);
    Manager->SetDataLists();
    Manager->SetPageDesigner(Designer.get());
    QStringList names;
    for (int i = 0; i < Page->FullDSNames()->Count(); ++i)
        names << Page->FullDSNames()->Strings(i);
    // "BaseForm.Customers" is left out because the root has its own inherited copy, and
    // "NotASource" because it is a band. The source on the unrelated form keeps its qualified
    // name.
    EXPECT_EQ(names.join(QLatin1Char(' ')), QStringLiteral("Customers Own Other.Elsewhere"));
    // The list holds the derived form's inherited copy, not the ancestor's source.
    EXPECT_EQ(Page->FullDSList()->Items(0), inheritedCopy);
}

TEST_F(PageManFormTest, IsSameLevelAsksTheFirstGuideOfTheSource)
{
    auto* band = Attach<TQorSubDataBand>("Data", Detail);
    // A null source, a source with no guide, or a null band each gives false.
    EXPECT_FALSE(Manager->IsSameLevel(nullptr, band));
    auto* unguided = new TDataSource(Form);
    EXPECT_FALSE(Manager->IsSameLevel(unguided, band)) << "no guides at all";
    TQorDataSourceGuide* guide = Guide("Lines");
    EXPECT_FALSE(Manager->IsSameLevel(guide->DataSource(), band));
    // Once the guide of that source sits at the band's level, the answer becomes true.
    guide->SetUpdateLevel(band->Updatelevel());
    EXPECT_TRUE(Manager->IsSameLevel(guide->DataSource(), band));
    EXPECT_FALSE(Manager->IsSameLevel(unguided, band));
    EXPECT_FALSE(Manager->IsSameLevel(guide->DataSource(), nullptr));
}

TEST_F(PageManFormTest, AMismatchedDataSourceMarksTheCaptionOnceInRed)
{
    // Fixing the screen DPI keeps the pixel layout independent of the machine.
    Screen->SetPixelsPerInch(96);
    auto* band = Attach<TQorSubDataBand>("Lines", Detail);
    auto* source = new TDataSource(Form);
    source->SetName(QStringLiteral("LinesSource"));
    band->SetDataSource(source);
    Manager->SetBounds(0, 0, 443, 400);
    Manager->Show();
    Manager->UpdateLists();
    TListBox* list = Manager->BandList;
    // Row 3 is Head, PageHead, Detail, then Lines.
    const int row = 3;
    ASSERT_EQ(list->Items()->Objects(row), band);
    const TRect r = list->ItemRect(row);
    // The data-source column starts 40 % of the row's width in from its right edge. For example, a
    // row from 0 to 400 gives 400 - 160 = 240.
    const int columnLeft = r.right - int(Round((r.right - r.left) * 0.4));

    // These grabs are discarded; only the fourth is measured.
    for (int i = 0; i < 3; ++i)
        Shot(list);
    const QImage shot = Shot(list);
    // Drawing a mismatched source puts "* " in front of the caption.
    EXPECT_EQ(Manager->Caption(), QStringLiteral("* Band Manager for Page1"));
    // The red text lies in the row's data-source column (the picture includes the
    // list's border of a pixel or two).
    const QRect red = InkOf(shot, RedInk);
    ASSERT_FALSE(red.isNull()) << "the data-source text of the row is red";
    EXPECT_GE(red.left(), columnLeft);
    EXPECT_GE(red.top(), r.top);
    // The bottom may go 3 pixels past the row, allowing for the list's border in the grab.
    EXPECT_LE(red.bottom(), r.bottom + 3);
    const QRect maroon = InkOf(shot, MaroonInk);
    EXPECT_FALSE(maroon.isNull()) << "the band's name keeps the band's colour";
    EXPECT_LT(maroon.right(), columnLeft);
    EXPECT_EQ(Manager->dslabel->Left(), columnLeft);

    // A refill clears the mark until a mismatch is drawn again.
    Manager->UpdateLists();
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Band Manager for Page1"));
    // A guide at the band's level: no mismatch any more.
    auto* guide = Make<TQorDataSourceGuide>(Page, "LinesGuide");
    guide->SetDataSource(source);
    // With a guide of the band's source at the band's level, the row draws no red and the caption
    // stays unmarked.
    guide->SetUpdateLevel(band->Updatelevel());
    EXPECT_TRUE(InkOf(Shot(list), RedInk).isNull());
    EXPECT_EQ(Manager->Caption(), QStringLiteral("Band Manager for Page1"));
    Manager->Hide();
}

TEST_F(PageManFormTest, GroupRowsFillInMissingVariableAndEvent)
{
    TQorGroup* bare = Group("Bare", 0);
    TQorGroup* withVar = Group("WithVar", 1);
    TQorGroup* withEvent = Group("WithEvent", 2);
    withVar->SetVariable(Make<TQorExprVar>(Page, "BreakVar"));
    GetPropInfo(withEvent, QStringLiteral("OnCheckBroken"))->SetHandlerName(*withEvent, QStringLiteral("Broken"));
    (void)bare;
    Manager->SetBounds(0, 0, 443, 400);
    Manager->UpdateLists();
    TListBox* list = Manager->grouplist;
    struct TCase {
        int Row;
        std::vector<const char*> Texts;
    };
    // A group with neither variable nor event shows "Fill in" prompts in both columns. A group
    // with only one of them shows "Not assigned." in the other column.
    const TCase cases[] = {
        {0, {"\"Bare\"", "\"Fill in Variable\"", "\"Fill in OnCheckBroken event.\""}},
        {1, {"\"WithVar\"", "\"BreakVar\"", "\"Not assigned.\""}},
        {2, {"\"WithEvent\"", "\"Not assigned.\"", "\"Broken\""}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        const QStringList calls
            = DrawRow(list, c.Row, [&](TRect r, TOwnerDrawState s) { Manager->grouplistDrawItem(list, c.Row, r, s); });
        const QStringList texts = Texts(calls);
        ASSERT_EQ(texts.size(), 3) << calls.join(QLatin1Char('\n')).toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(texts[i].contains(QLatin1String(c.Texts[size_t(i)]))) << texts[i].toStdString();
    }
    // The three columns: 30 % of the width for the name, then 40 % of the rest.
    const int width = list->Width();
    // For a list 400 wide, the variable column starts at 4 + 120 + 1 = 125. The event column then
    // adds 40 % of the distance from there to the row's right edge, plus 1.
    const int varLeft = 4 + int(Round(width * 0.3)) + 1;
    const int right = list->ItemRect(0).right;
    // The header labels above the lists line up with the columns the rows draw.
    EXPECT_EQ(Manager->GroupLabel->Left(), 4);
    EXPECT_EQ(Manager->VariableLabel->Left(), varLeft);
    EXPECT_EQ(Manager->EventLabel->Left(), varLeft + int(Round((right - varLeft) * 0.4)) + 1);
}

TEST_F(PageManFormTest, BandRowsDrawTreeNameAndDataColumn)
{
    auto* data = Attach<TQorSubDataBand>("Lines", Detail);
    Overlay("Over", false)->SetTopOffset(12);
    Manager->SetBounds(0, 0, 443, 400);
    Manager->UpdateLists();
    TListBox* list = Manager->BandList;
    ASSERT_EQ(Rows(), QStringLiteral("Head PageHead Detail Lines PageFoot Foot Over"));
    auto row = [&](int index, bool selected = false) {
        return DrawRow(
            list, index, [&](TRect r, TOwnerDrawState s) { Manager->BandListDrawItem(list, index, r, s); }, selected);
    };
    // The data band: maroon, indented twice, its tick and link up to the Detail, and
    // the data-source column.
    const TRect r = list->ItemRect(3);
    const QStringList lines = row(3);
    const QString joined = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(joined.contains(QLatin1String("SetTextColor(RGB(128,0,0))"))) << joined.toStdString();
    // The tree mark is a horizontal tick from x 15 to 19, 7 pixels above the row's bottom edge.
    EXPECT_TRUE(joined.contains(QStringLiteral("MoveToEx(15,%1)").arg(r.bottom - 7))) << joined.toStdString();
    EXPECT_TRUE(joined.contains(QStringLiteral("LineTo(19,%1)").arg(r.bottom - 7)));
    QStringList texts = Texts(lines);
    ASSERT_EQ(texts.size(), 2) << joined.toStdString();
    // The name is drawn at x 22, one pixel below the row's top edge, after the twice-indented tree
    // mark.
    EXPECT_TRUE(
        texts[0].contains(QStringLiteral("(22,%1").arg(r.top + 1)) && texts[0].contains(QLatin1String("\"Lines\"")))
        << texts[0].toStdString();
    const int columnLeft = r.right - int(Round((r.right - r.left) * 0.4));
    EXPECT_TRUE(texts[1].contains(QStringLiteral("(%1,%2").arg(columnLeft).arg(r.top + 1))) << texts[1].toStdString();
    // A sub-data band without a source shows "Fill in DataSource." with a full stop. The Detail's
    // prompt below has none.
    EXPECT_TRUE(texts[1].contains(QLatin1String("\"Fill in DataSource.\""))) << texts[1].toStdString();

    // A selected row takes the colour for its brush.
    EXPECT_TRUE(row(3, true).join(QLatin1Char('\n')).contains(QLatin1String("BRUSH(0,RGB(128,0,0)")));
    // The Detail without a data source; the overlay its offset; the other main bands
    // nothing in the column.
    EXPECT_TRUE(Texts(row(2)).last().contains(QLatin1String("\"Fill in DataSource\"")));
    // Row 6 is the overlay: its column gives the print position and the top offset of 12.
    EXPECT_TRUE(Texts(row(6)).last().contains(QLatin1String("\"PrintLast at Offset: 12\"")));
    // Head writes only its name and nothing in the column.
    EXPECT_EQ(Texts(row(0)).size(), 1);

    auto* source = new TDataSource(Form);
    source->SetName(QStringLiteral("LinesSource"));
    data->SetDataSource(source);
    texts = Texts(row(3));
    // With a source but no guide at the band's level, the column shows the source name with a
    // mismatch note in red, and the caption is marked.
    EXPECT_TRUE(texts.last().contains(QLatin1String("\"LinesSource (UpdateLevels do not match)\"")))
        << texts.last().toStdString();
    EXPECT_TRUE(row(3).join(QLatin1Char('\n')).contains(QLatin1String("SetTextColor(RGB(255,0,0))")));
    EXPECT_EQ(Manager->Caption(), QStringLiteral("* Band Manager for Page1"));
}

struct TMethodCase {
    const char* Property;
    const char* Expected;
};

TEST_F(PageManFormTest, KemGetMethodValueNamesTheHandlerOfAnExactlyNamedEvent)
{
    TQorGroup* group = Group("Orders", 0);
    // Before a handler is set, the event gives an empty string.
    EXPECT_EQ(KemGetMethodValue(group, QStringLiteral("OnCheckBroken"), Designer.get()), QString());
    const TPropInfo* prop = GetPropInfo(group, QStringLiteral("OnCheckBroken"));
    ASSERT_NE(prop, nullptr);
    prop->SetHandlerName(*group, QStringLiteral("OrdersCheckBroken"));
    // Only the exact, case-sensitive name of the event gives the handler name. A different letter
    // case, a property that is not an event, or an unknown name each give an empty string.
    const TMethodCase cases[] = {
        {"OnCheckBroken", "OrdersCheckBroken"},
        {"oncheckbroken", ""},
        {"OnCheckbroken", ""},
        {"Name", ""},
        {"NoSuchProperty", ""},
    };
    for (const TMethodCase& c : cases)
        EXPECT_EQ(
            KemGetMethodValue(group, QString::fromLatin1(c.Property), Designer.get()), QString::fromLatin1(c.Expected))
            << c.Property;
}

TEST_F(PageManFormTest, KemRevertToAncestorRevertsEveryPublishedProperty)
{
    // Records each property passed to Revert, in call order.
    struct TRevertLog : TListingDesigner {
        QStringList Reverted;
        void Revert(TPersistent*, const TPropInfo& prop) override { Reverted << prop.Name; }
    } designer;
    KemRevertToAncestor(Detail, &designer);
    QStringList expected;
    for (const TPropInfo* prop : GetPropList(Detail))
        expected << prop->Name;
    EXPECT_FALSE(expected.isEmpty());
    // Revert is called once for each property GetPropList returns, in the same order.
    EXPECT_EQ(designer.Reverted, expected);
}

} // namespace
