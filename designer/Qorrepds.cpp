// The design companion of a report: its toolbar and rulers.
#include "designer/Qorrepds.h"

#include "designer/KemAlign.h"
#include "designer/KemDrop.h"

#include "platform/app/Application.h"
#include "platform/app/Messages.h"
#include "platform/app/Screen.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GlyphResources.h"
#include "platform/ide/DesignIntf.h"
#include "platform/rtl/StringTable.h"
#include "report/QorFormHandlers.h"
#include "report/QorUtil.h"
#include "report/QorVar.h"

#include <array>
#include <memory>
#include <vector>

namespace {

// String ids loaded by SetMinMax for the min/max button caption.
constexpr int SQorMax = 56407;
constexpr int SQorMin = 56408;

// The comma expression registers the table during static initialization; the bool exists only to
// make that happen.
[[maybe_unused]] const bool QorrepdsStringsRegistered = (RegisterStringTable({
                                                             {SQorMax, u"Max"},
                                                             {SQorMin, u"Min"},
                                                         }),
    true);

using TButtonField = TSpeedButton* TQorReportDesign::*;
using TMouseUpHandler = void (TQorReportDesign::*)(TObject*, TMouseButton, TShiftState, int, int);

// The width of the two report buttons, which depends on the screen.
constexpr int ReportButtonWidth = -1;

// One toolbar row: the member that receives the button, a caption or a glyph resource name, the
// hint, the bounds, the mouse-up handler with its name, and a Tag that AlignMouseUp passes on to
// choose the alignment.
struct TToolButton {
    TButtonField Field;
    const char16_t* Caption;
    const char* Glyph;
    const char16_t* Hint;
    int Left;
    int Top;
    int Width;
    int Height;
    TMouseUpHandler Handler;
    const char* HandlerName;
    int Tag;
};

// The companion of every report made in the design host while the package is loaded.
class TDesignCreateHook {
public:
    TDesignCreateHook()
    {
        // Every report created afterwards is given its design companion through this global
        // callback; the destructor clears it.
        QorDesignCreate = [](TQorReport* report) { QorRepDesign(report); };
    }
    ~TDesignCreateHook() { QorDesignCreate = nullptr; }
    // Copying is disabled so that only one object sets and clears the global.
    TDesignCreateHook(const TDesignCreateHook&) = delete;
    TDesignCreateHook& operator=(const TDesignCreateHook&) = delete;
};

// Takes a control of the companion off the report and frees it.
template <class T>
void FreeControl(T*& control) noexcept
{
    // A null control is ignored, and the pointer is nulled afterwards, so freeing twice does
    // nothing.
    if (!control)
        return;
    control->SetParent(nullptr);
    DestroyObject(control);
    control = nullptr;
}

// For one run from the toolbar, the expression variables that a design session keeps
// inactive take part as in a run of the saved form: active, with the handler a form
// without code offers by the name each stores. A name only application code answers
// leaves its variable inactive, printing its name. Afterwards they are as designed.
class TDesignRunVariables {
public:
    explicit TDesignRunVariables(const TQorReport& report)
    {
        // Walks every page's variables and takes only the expression variables that are inactive.
        if (report.Pages())
            for (const TQorPage* page : *report.Pages())
                if (page->VarList())
                    for (TQorVar* var : *page->VarList())
                        if (auto* expr = dynamic_cast<TQorExprVar*>(var); expr && !expr->Active())
                            Take(*expr);
    }
    ~TDesignRunVariables()
    {
        // Every taken variable was inactive before the run, so each one gets its designed handler
        // back and is made inactive again.
        for (TTaken& taken : FTaken) {
            taken.Var->SetOnGetData(std::move(taken.Designed));
            taken.Var->SetActive(false);
        }
    }
    TDesignRunVariables(const TDesignRunVariables&) = delete;
    TDesignRunVariables& operator=(const TDesignRunVariables&) = delete;

private:
    struct TTaken {
        TQorExprVar* Var;
        TGetDataEvent Designed;
    };

    void Take(TQorExprVar& var)
    {
        // The designed handler is saved before any change, so the destructor can restore it.
        TGetDataEvent designed = var.OnGetData();
        const QString name = designed.HandlerName();
        // A name the owner's class lacks is kept with a handler that does nothing.
        if (!name.isEmpty() && !(var.Owner() && var.Owner()->ClassType().FindMethod(name))) {
            // The run's own handlers give text, as they do in the command.
            const TQorFormHandler handler = QorFormHandler(name);
            // With no run handler, or a non-string variable, the method returns before activating
            // or recording, so the variable stays inactive.
            if (!handler || var.DataType() != dtypeString)
                return;
            var.SetOnGetData(TGetDataEvent(handler, name));
        }
        // Reached when there is no name, when the owner's class has the method, or after swapping
        // in the run handler.
        var.SetActive(true);
        FTaken.push_back({&var, std::move(designed)});
    }

    std::vector<TTaken> FTaken;
};

} // namespace

KEM_CLASS_IMPL(TQorReportDesign) {}

TQorReportDesign::TQorReportDesign(TQorReport* report) : FRep(report)
{
    // The buttons are made before the rulers; all of them are parented to the report.
    CreateButtons();
    FTopRuler = new TQorRuler(nullptr);
    FTopRuler->SetParent(FRep);
    FTopRuler->SetVertical(false);
    // These are starting bounds; PlaceRulers moves the rulers against the page.
    FTopRuler->SetBounds(35, 50, 400, 20);
    FLeftRuler = new TQorRulerContainer(nullptr);
    FLeftRuler->SetParent(FRep);
    FLeftRuler->SetBounds(15, 70, 20, 100);
}

void TQorReportDesign::CreateButtons()
{
    // The toolbar in the order the buttons are made.
    static const std::array<TToolButton, 12> table = {{
        {&TQorReportDesign::FMinMaxButton, u"Min", nullptr, u"Minimize/Maximize Report", 0, 0, 35, 35,
            &TQorReportDesign::MinMaxMouseUp, "MinMaxMouseUp", 0},
        {&TQorReportDesign::FSelectButton, nullptr, "QORGLASSES", u"Select GroupPage", 35, 0, 35, 35,
            &TQorReportDesign::SelectButtonMouseUp, "SelectButtonMouseUp", 0},
        {&TQorReportDesign::FPageManButton, u"Band", nullptr, u"Band Manager", 70, 0, 35, 35,
            &TQorReportDesign::PageManMouseUp, "PageManMouseUp", 0},
        {&TQorReportDesign::FDataButton, u"Data", nullptr, u"Data Control", 105, 0, 35, 35,
            &TQorReportDesign::DataMouseUp, "DataMouseUp", 0},
        {&TQorReportDesign::FAutoLabelButton, u"Fast", nullptr, u"Fast Label Placement", 140, 0, 35, 35,
            &TQorReportDesign::AutoLabelMouseUp, "AutoLabelMouseUp", 0},
        {&TQorReportDesign::FRunButton, u"Run", nullptr, u"Run Report", 175, 0, 35, 35,
            &TQorReportDesign::RunButtonMouseUp, "RunButtonMouseUp", 0},
        {&TQorReportDesign::FRep1Button, u"Overview", nullptr, u"Run Overview Report", 291, 0, ReportButtonWidth, 17,
            &TQorReportDesign::ReportMouseUp, "ReportMouseUp", 0},
        {&TQorReportDesign::FRep2Button, u"Diagnostic", nullptr, u"Run Diagnostic Report", 291, 17, ReportButtonWidth,
            17, &TQorReportDesign::ReportMouseUp, "ReportMouseUp", 0},
        {&TQorReportDesign::FLeftAlignButton, nullptr, "QORLEFTALIGN", u"Align left Edges", 225, 0, 17, 17,
            &TQorReportDesign::AlignMouseUp, "AlignMouseUp", 0},
        {&TQorReportDesign::FCenterAlignButton, nullptr, "QORCENTERALIGN", u"Align horizontal centers", 242, 0, 17, 17,
            &TQorReportDesign::AlignMouseUp, "AlignMouseUp", 1},
        {&TQorReportDesign::FRightAlignButton, nullptr, "QORRIGHTALIGN", u"Align right edges", 259, 0, 17, 17,
            &TQorReportDesign::AlignMouseUp, "AlignMouseUp", 2},
        {&TQorReportDesign::FPageCenterButton, nullptr, "QORPAGECENTER", u"Horizontal page center", 242, 17, 17, 17,
            &TQorReportDesign::AlignMouseUp, "AlignMouseUp", 3},
    }};
    // Half an inch plus 2 pixels: at 96 pixels per inch the two report buttons are 50 wide.
    const int reportWidth = Screen->PixelsPerInch() / 2 + 2;
    for (const TToolButton& entry : table) {
        // On the report from the start, so that the report frees it whatever fails.
        auto* button = new TSpeedButton(nullptr);
        button->SetParent(FRep);
        // The new button is stored in the member that the row names.
        this->*entry.Field = button;
        if (entry.Caption)
            button->SetCaption(QString::fromUtf16(entry.Caption));
        if (entry.Glyph)
            LoadGlyphResource(*button->Glyph(), QLatin1String(entry.Glyph), button->Color());
        button->SetHint(QString::fromUtf16(entry.Hint));
        button->SetShowHint(true);
        button->Font()->SetName(QStringLiteral("Arial"));
        button->Font()->SetSize(7);
        button->SetBounds(
            entry.Left, entry.Top, entry.Width == ReportButtonWidth ? reportWidth : entry.Width, entry.Height);
        button->SetTag(entry.Tag);
        // The handler is bound together with its name string.
        button->SetOnMouseUp(TMouseEvent(this, entry.Handler, QLatin1String(entry.HandlerName)));
    }
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): the table above makes this button.
    FSelectButton->SetMargin(5);
}

TQorReportDesign::~TQorReportDesign()
{
    // Each button is freed and its member nulled.
    for (TButtonField field : {&TQorReportDesign::FLeftAlignButton, &TQorReportDesign::FCenterAlignButton,
             &TQorReportDesign::FRightAlignButton, &TQorReportDesign::FPageCenterButton,
             &TQorReportDesign::FMinMaxButton, &TQorReportDesign::FPageManButton, &TQorReportDesign::FAutoLabelButton,
             &TQorReportDesign::FRunButton, &TQorReportDesign::FSelectButton, &TQorReportDesign::FDataButton,
             &TQorReportDesign::FRep1Button, &TQorReportDesign::FRep2Button})
        FreeControl(this->*field);
    FreeControl(FTopRuler);
    FreeControl(FLeftRuler);
    // The drop form was created with Application as owner in AutoLabelMouseUp, but it is destroyed
    // here.
    if (FDropForm)
        DestroyObject(FDropForm);
}

TForm* TQorReportDesign::DropForm() const { return FDropForm; }

void TQorReportDesign::RepositionButtons()
{
    if (TQorPage* page = Page())
        PlaceRulers(page);
    PlaceLargeButtons();
}

void TQorReportDesign::PlaceRulers(TQorPage* page)
{
    // A page with a border shifts the top ruler 2 pixels right.
    const int left = page->BorderStyle() != bsNone ? page->Left() + 2 : page->Left();
    FTopRuler->SetBounds(left, page->Top() - FTopRuler->Height(), page->Width(), FTopRuler->Height());
    // The ruler's start follows the page's horizontal scroll, so its marks line up with the
    // scrolled content.
    FTopRuler->SetStartPixels(-page->HorzScrollBar()->Position());
    FTopRuler->SetUnits(page->Units());
    FTopRuler->Repaint();
    FLeftRuler->SetUnits(page->Units());
    FLeftRuler->UpdateRulers();
    // The left ruler is refreshed before it is placed flush against the page's left edge.
    FLeftRuler->SetBounds(page->Left() - FLeftRuler->Width(), page->Top(), FLeftRuler->Width(), FLeftRuler->Height());
}

void TQorReportDesign::PlaceLargeButtons()
{
    // The six large buttons are laid out 35 pixels apart from 0 (0, 35, ... 175), as in the table,
    // keeping their own sizes.
    int left = 0;
    for (TButtonField field :
        {&TQorReportDesign::FMinMaxButton, &TQorReportDesign::FSelectButton, &TQorReportDesign::FPageManButton,
            &TQorReportDesign::FDataButton, &TQorReportDesign::FAutoLabelButton, &TQorReportDesign::FRunButton}) {
        TSpeedButton* button = this->*field;
        button->SetBounds(left, 0, button->Width(), button->Height());
        left += 35;
    }
}

// The caption names the action: a minimized report shows "Max".
void TQorReportDesign::SetMinMax() { FMinMaxButton->SetCaption(LoadStr(FRep->Minimized() ? SQorMax : SQorMin)); }

void TQorReportDesign::CreatePageManager()
{
    TQorPage* page = Page();
    // Nothing is done when there is no page or it already has a band manager.
    if (!page || page->PageManager())
        return;
    // The design host answers a double click on a designed component with its
    // component editor's Edit, which makes the band manager. It also selects the page,
    // which is not what the user did: the selection is put back.
    IDesigner* designer = DesignerOf(page);
    // The designer's selection is saved before the synthetic double click changes it.
    const std::unique_ptr<IDesignerSelections> kept = CreateSelectionList();
    if (designer)
        designer->GetSelections(*kept);
    SendMessage(page, WM_LBUTTONDBLCLK, 0, 0);
    // The selection is restored only if the page still belongs to the same designer.
    if (designer && DesignerOf(page) == designer)
        designer->SetSelections(*kept);
    // The manager is closed, so it stays in existence without staying on screen.
    if (TForm* manager = page->PageManager())
        manager->Close();
}

void TQorReportDesign::RedrawRuler()
{
    TQorPage* page = Page();
    if (!page)
        return;
    FTopRuler->SetPixelsPerInch(FRep->PixelsPerInch());
    FTopRuler->SetUnits(page->Units());
    FTopRuler->Repaint();
    FLeftRuler->SetPixelsPerInchR(FRep->PixelsPerInch());
    FLeftRuler->SetUnits(page->Units());
    FLeftRuler->Repaint();
}

void TQorReportDesign::RulerXY(int x, int y)
{
    FTopRuler->UpdateHair(x);
    FLeftRuler->UpdateHair(y);
}

void TQorReportDesign::RulerUpdate() { FLeftRuler->UpdateRulers(); }

void TQorReportDesign::RulerInvalid()
{
    FTopRuler->Repaint();
    FLeftRuler->Repaint();
}

bool TQorReportDesign::QorDropOK(TObject* source)
{
    // Only drags that come from the drop form's SList are accepted.
    return FDropForm && FDropForm->SList && source == FDropForm->SList;
}

void TQorReportDesign::QorDroplabels(TObject* source, TObject* band, int x, int y)
{
    // The band is cast with dynamic_cast, so a source that is not a TQorBand arrives as null.
    if (QorDropOK(source))
        FDropForm->DropLabels(dynamic_cast<TQorBand*>(band), x, y);
}

TForm* TQorReportDesign::PageManagerForm()
{
    if (!Page())
        return nullptr;
    // Makes sure the band manager exists before it is returned.
    CreatePageManager();
    return Page()->PageManager();
}

void TQorReportDesign::AlignMouseUp(TObject* sender, TMouseButton, TShiftState, int, int)
{
    if (auto* button = dynamic_cast<TSpeedButton*>(sender))
        KemAlignLabel(Page(), button->Tag());
}

void TQorReportDesign::PageManMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    TQorPage* page = Page();
    if (!page)
        return;
    CreatePageManager();
    // The variable list is refreshed before the manager is shown.
    page->UpdateVarList();
    if (TForm* manager = page->PageManager())
        manager->Show();
}

void TQorReportDesign::AutoLabelMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    TQorPage* page = Page();
    if (!page)
        return;
    CreatePageManager();
    page->UpdateVarList();
    // The drop form is created once and tied to the page current at that time; later clicks only
    // refill its combo boxes and show it.
    if (!FDropForm) {
        FDropForm = new TKemDropLabels(Application);
        FDropForm->SetPage(page);
    }
    FDropForm->FillComboBoxes();
    FDropForm->Show();
}

void TQorReportDesign::MinMaxMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    FRep->SetMinimized(!FRep->Minimized());
}

void TQorReportDesign::RunButtonMouseUp(TObject*, TMouseButton button, TShiftState, int, int)
{
    // The left button previews at once, the right one asks for the destination first.
    if (button != mbLeft && button != mbRight)
        return;
    FRep->SetDesignPreview(button == mbLeft);
    // The variables stay switched on for the whole run and are restored when Run returns or
    // throws.
    const TDesignRunVariables variables(*FRep);
    FRep->Run();
}

void TQorReportDesign::SelectButtonMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    TForm* manager = PageManagerForm();
    if (!manager)
        return;
    // The band manager selects the page; the click and F11 bring up the inspector on it.
    PostMessage(manager, PM_SELECTGROUPPAGE, 0, 0);
    // Posted messages are handled in order after this handler returns, so the manager has already
    // selected the page when the click and F11 arrive.
    PostMessage(manager, WM_LBUTTONDOWN, 0, 0);
    PostMessage(manager, WM_LBUTTONUP, 0, 0);
    PostMessage(manager, WM_KEYDOWN, VK_F11, 0);
}

void TQorReportDesign::DataMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    if (TForm* manager = PageManagerForm())
        PostMessage(manager, PM_DATACONTROL, 0, 0);
}

void TQorReportDesign::ReportMouseUp(TObject* sender, TMouseButton, TShiftState, int, int)
{
    TForm* manager = PageManagerForm();
    if (!manager)
        return;
    // Both report buttons share this handler; the sender tells them apart.
    if (sender == FRep1Button)
        PostMessage(manager, PM_RUNOVERVIEW, 0, 0);
    else if (sender == FRep2Button)
        PostMessage(manager, PM_RUNDIAGNOSTIC, 0, 0);
}

TQorReportDesign* QorRepDesign(TQorReport* report)
{
    // The companion is attached to the report through SetRepDesign and also returned to the
    // caller.
    auto* design = new TQorReportDesign(report);
    report->SetRepDesign(design);
    return design;
}

void QorrepdsInitialize()
{
    // Made on the first call, after every static object of the package, so that it is
    // destroyed before them when the package is unloaded.
    static TDesignCreateHook hook;
}
