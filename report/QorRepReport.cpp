// The report model: the report component and its pages.
#include "report/QorRep.h"

#include "output/KemPrintFile.h"
#include "platform/app/Dialogs.h"
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/StringTable.h"
#include "platform/rtl/Strings.h"
#include "report/QorConst.h"

#include <array>

// When QorDesignCreate is set, every report built at design time calls it from its constructor.
TQorDesignCreate QorDesignCreate;
TQorOverridePromptEvent CustomPrompt;
TQorOverrideEvent CustomStatus;
TQorOverrideEvent CustomPreview;

namespace {

// The comma expression yields true, so the strings are registered while this constant is
// initialised, before any report runs.
[[maybe_unused]] const bool QorRepReportStringsRegistered
    = (RegisterStringTable({
           {SQorDeleteReport, u"Are you sure you want to delete this report?"},
           {SQorDeleteCaption, u"Delete?"},
           {SQorDesignMax, u"Max"},
           {SQorDesignMin, u"Min"},
       }),
        true);

// The report's classes are registered during static initialisation, in the same way as the strings
// above.
[[maybe_unused]] const bool QorRepReportClassesRegistered
    = (RegisterClasses({&TQorReport::StaticClass(), &TQorGrouppage::StaticClass(), &TQorBand::StaticClass(),
           &TQorSubBand::StaticClass(), &TQorOverlayBand::StaticClass(), &TQorSubDataBand::StaticClass(),
           &TQorDataHeadBand::StaticClass(), &TQorDataFootBand::StaticClass(), &TQorGroup::StaticClass(),
           &TQorLevel::StaticClass(), &TQorVar::StaticClass(), &TQorLabel::StaticClass(),
           &TQorDataSourceGuide::StaticClass()}),
        true);

// The alignments that have a stream name, in the order of TAlign.
constexpr std::array<TAlign, 6> StreamAligns = {alNone, alTop, alBottom, alLeft, alRight, alClient};

// The Version property always writes this ident, and reading it back sets FVersion to vKEM1_0.
const QString VersionIdent = QStringLiteral("vKem1_0");

// Returns the resolution of the owning form. For a frame it uses the form that owns the frame. Any
// other owner, or a frame whose owner is not a form, falls back to the screen's resolution.
int OwnerPixelsPerInch(const TComponent* owner)
{
    if (auto* form = dynamic_cast<const TCustomForm*>(owner))
        return form->PixelsPerInch();
    if (auto* frame = dynamic_cast<const TFrame*>(owner))
        if (auto* form = dynamic_cast<const TCustomForm*>(frame->Owner()))
            return form->PixelsPerInch();
    return Screen->PixelsPerInch();
}

} // namespace

KEM_CLASS_IMPL(TQorRptDsgn) {}

KEM_CLASS_IMPL(TQorReport)
{
    p.Boolean("Minimized", &TQorReport::Minimized, &TQorReport::SetMinimized);
    p.Boolean("Prompt", &TQorReport::Prompt, &TQorReport::SetPrompt);
    p.Boolean("AutoRun", &TQorReport::AutoRun, &TQorReport::SetAutoRun);
    p.Event("OnPromptPrint", &TQorReport::FOnPromptPrint);
    p.Event("OnBeforePrint", &TQorReport::FOnBeforePrint);
    p.Event("OnAfterPrint", &TQorReport::FOnAfterPrint);
    p.Boolean("SuppressStatus", &TQorReport::SuppressStatus, &TQorReport::SetSuppressStatus);
}

TQorReport::TQorReport(TComponent* owner) : TScrollBox(owner)
{
    SetMessageHandler(RM_CREATEPAGE, [this](TMessage&) { QorCreatePage(); });
    SetMessageHandler(RM_NOCOPYREPORT, [this](TMessage&) { NoCopyReport(); });
    // The report is never visible on a running form.
    TMessageHandler visibleChanged = SetMessageHandler(CM_VISIBLECHANGED, nullptr);
    // visibleChanged holds the handler that was in place before the slot was cleared. It still
    // runs first, and then the report hides itself again.
    SetMessageHandler(CM_VISIBLECHANGED, [this, visibleChanged](TMessage& message) {
        if (visibleChanged)
            visibleChanged(message);
        SetVisible(false);
    });
    SetWidth(400);
    SetHeight(200);
    if (ComponentState().Contains(csDesigning)) {
        HorzScrollBar()->SetVisible(false);
        VertScrollBar()->SetVisible(false);
        if (QorDesignCreate)
            QorDesignCreate(this);
    }
    // The resolution is taken from the owner, which must exist before this point.
    FPixelsPerInch = OwnerPixelsPerInch(owner);
    // Sizing the new report went through SetBounds, which records the expanded bounds.
    FSLeft = 0;
    FSTop = 0;
    // The stored size is 800 by 400, twice the 400 by 200 set above.
    FSWidth = 800;
    FSHeight = 400;
    SetVisible(false);
}

TQorReport::~TQorReport() = default;

// Deletion is allowed outside design time, while the owner is being destroyed, or when the report
// has no parent.
bool TQorReport::GetAllowDelete() const
{
    return !ComponentState().Contains(csDesigning) || (Owner() && Owner()->ComponentState().Contains(csDestroying))
        || !Parent();
}

// When OkDelete refuses, the user is asked. Any answer other than Yes calls Abort, which raises
// before FKemDestroying is set, so the report stays.
void TQorReport::BeforeDestruction()
{
    if (!OkDelete()
        && MessageBox(LoadStr(SQorDeleteReport), LoadStr(SQorDeleteCaption), MB_YESNO | MB_ICONQUESTION) != IDYES)
        Abort();
    FKemDestroying = true;
}

// The page is added only once, bound to this report, and made the current page.
void TQorReport::InsertPage(TQorPage* page)
{
    QorListAddOnce(FPages, page);
    page->SetReport(this);
    FPage = page;
    // Report and page hear of each other's going, whoever owns them.
    FreeNotification(page);
}

void TQorReport::RemovePage(TQorPage* page)
{
    QorListRemove(FPages, page);
    // FPage is cleared whichever page was removed, so no current page is left after any removal.
    FPage = nullptr;
}

void TQorReport::Notification(TComponent* component, TOperation operation)
{
    TScrollBox::Notification(component, operation);
    // Drops the status window pointer once that window is freed, so the report never points at a
    // freed window.
    if (operation == opRemove && component == FStatusWin)
        FStatusWin = nullptr;
    // Every page is taken out, not only the current one, so that no entry outlives it.
    if (operation == opRemove && component != this)
        if (auto* page = dynamic_cast<TQorPage*>(component); page && QorListHas(FPages, page)) {
            // Removing the current page also clears FPage, while other pages only leave the list.
            if (page == FPage)
                RemovePage(page);
            else
                QorListRemove(FPages, page);
        }
}

void TQorReport::DefineProperties(TFiler& filer)
{
    TScrollBox::DefineProperties(filer);
    // The seven integers share one reader and one writer, told apart by their field.
    const std::array<std::pair<const char*, int TQorReport::*>, 7> integers = {{
        {"PixelsPerInch", &TQorReport::FPixelsPerInch},
        {"STop", &TQorReport::FSTop},
        {"SLeft", &TQorReport::FSLeft},
        {"SWidth", &TQorReport::FSWidth},
        {"SHeight", &TQorReport::FSHeight},
        {"MTop", &TQorReport::FMTop},
        {"MLeft", &TQorReport::FMLeft},
    }};
    // Each lambda captures its own member pointer, so this one loop defines seven separate reader
    // and writer pairs.
    for (const auto& [name, field] : integers)
        filer.DefineProperty(
            QString::fromLatin1(name), [this, field = field](TReader& reader) { this->*field = reader.ReadInteger(); },
            [this, field = field](TWriter& writer) { writer.WriteInteger(this->*field); }, true);
    filer.DefineProperty(
        QStringLiteral("SAlign"),
        [this](TReader& reader) {
            const QString ident = reader.ReadIdent();
            // The stored ident is compared without regard to case against the names in
            // StreamAligns. An unknown name leaves FSAlign as it was.
            for (TAlign align : StreamAligns)
                if (SameText(ident, EnumName(align)))
                    FSAlign = align;
        },
        [this](TWriter& writer) {
            // A custom alignment has no stream name; it is kept as none.
            const bool named = std::find(StreamAligns.begin(), StreamAligns.end(), FSAlign) != StreamAligns.end();
            writer.WriteIdent(EnumName(named ? FSAlign : alNone));
        },
        true);
    filer.DefineProperty(
        QStringLiteral("Version"),
        [this](TReader& reader) {
            // Any other ident leaves FVersion unchanged.
            if (SameText(reader.ReadIdent(), VersionIdent))
                FVersion = vKEM1_0;
        },
        [](TWriter& writer) { writer.WriteIdent(VersionIdent); }, true);
}
