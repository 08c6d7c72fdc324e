// The report model: the page, its properties and its registries.
#include "report/QorRep.h"

#include "platform/app/Screen.h"
#include "platform/classes/Filer.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/graphics/Pen.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/StringTable.h"
#include "report/KemDS.h"
#include "report/QorConst.h"
#include "report/QorCtrl.h"
#include "report/QorRep_p.h"
#include "report/QorRtf.h"
#include "report/QorVar.h"

namespace {

// The message for SQorDeletePage is registered while the file's statics are initialised. The comma
// expression only gives the call a bool to initialise.
[[maybe_unused]] const bool QorRepPageStringsRegistered = (RegisterStringTable({
                                                               {SQorDeletePage, u"You cannot delete this Group Page"},
                                                           }),
    true);

// Registers a band listed apart from the main bands: it shows a blank caption.
template <class T>
void EnlistBand(TQorRegistry<T>& list, T* band)
{
    // The band is added only if the registry lacks it, but the blank caption is set on every call.
    QorListAddOnce(list, band);
    band->SetCaption(QStringLiteral(" "));
}

} // namespace

// Declares the page's stored properties by name, each with its getter and setter or the event
// field it fills. Default hands the property builder the value to treat as that property's
// default.
KEM_CLASS_IMPL(TQorPage)
{
    p.Boolean("TwoPass", &TQorPage::TwoPass, &TQorPage::SetTwoPass).Default(false);
    p.Boolean("ClipLabels", &TQorPage::ClipLabels, &TQorPage::SetClipLabels);
    p.Object("PageSetup", &TQorPage::PageSetup, &TQorPage::SetPageSetup);
    p.Enum("BorderType", &TQorPage::BorderType, &TQorPage::SetBorderType);
    p.Integer("Color", &TQorPage::Color, &TQorPage::SetColor).Idents(ColorIdentTable());
    p.Boolean("ParentColor", &TQorPage::ParentColor, &TQorPage::SetParentColor).Default(true);
    p.Boolean("ParentFont", &TQorPage::ParentFont, &TQorPage::SetParentFont).Default(true);
    p.Enum("OutputType", &TQorPage::OutputType, &TQorPage::SetOutputType).Default(otNormal);
    p.Event("OnPreview", &TQorPage::FOnPreview);
    p.Event("OnUpdateStatus", &TQorPage::FOnUpdateStatus);
    p.String("KemFileName", &TQorPage::KemFileName, &TQorPage::SetKemFileName);
    p.String("Description", &TQorPage::Description, &TQorPage::SetDescription);
    p.Boolean("CloseDataSet", &TQorPage::CloseDataSet, &TQorPage::SetCloseDataSet);
    p.Enum("DataRange", &TQorPage::DataRange, &TQorPage::SetDataRange);
    p.Event("OnDataStart", &TQorPage::FOnDataStart);
    p.Event("OnDataSkip", &TQorPage::FOnDataSkip);
    p.Event("OnDataFinish", &TQorPage::FOnDataFinish);
    p.Event("OnDataFilter", &TQorPage::FOnDataFilter);
    p.Boolean("OmitLastPgFt", &TQorPage::OmitLastPgFt, &TQorPage::SetOmitLastPgFt);
    p.Component("Head", &TQorPage::Head, &TQorPage::SetHead);
    p.Component("Detail", &TQorPage::Detail, &TQorPage::SetDetail);
    p.Component("Foot", &TQorPage::Foot, &TQorPage::SetFoot);
    p.Component("PageHead", &TQorPage::PageHead, &TQorPage::SetPageHead);
    p.Component("PageFoot", &TQorPage::PageFoot, &TQorPage::SetPageFoot);
    p.String("RtfFile", &TQorPage::RtfFile, &TQorPage::SetRtfFile);
    p.Component("DataSource", &TQorPage::DataSource, &TQorPage::SetDataSource);
    p.Boolean("CloseDataSources", &TQorPage::CloseDataSources, &TQorPage::SetCloseDataSources).Default(true);
    p.Boolean("NoDataQuit", &TQorPage::NoDataQuit, &TQorPage::SetNoDataQuit).Default(false);
    p.Event("OnNoData", &TQorPage::FOnNoData);
    p.Boolean("NoRecordCount", &TQorPage::NoRecordCount, &TQorPage::SetNoRecordCount).Default(false);
    p.Event("OnNewPage", &TQorPage::FOnNewPage);
    p.Event("OnBeforeNewPage", &TQorPage::FOnBeforeNewPage);
    p.Event("OnAfterDataSkip", &TQorPage::FOnAfterDataSkip);
    p.Boolean("GroupPageBreaks", &TQorPage::GroupPageBreaks, &TQorPage::SetGroupPageBreaks).Default(false);
}

KEM_CLASS_IMPL(TQorGrouppage) {}

TQorPage::TQorPage(TComponent* owner)
    : TScrollBox(owner),
      FPageSetup(std::make_unique<TQorPageSetup>()),
      FStartDateTime(Date()),
      FDataLink(std::make_unique<TDataLink>()),
      FPen(std::make_unique<TPen>()),
      FFullDSList(std::make_unique<TList>()),
      FFullDSNames(std::make_unique<TStringList>()),
      FNoDsgList(std::make_unique<TStringList>()),
      FDataSourceManager(std::make_unique<TKemDataSourceManager>())
{
    FPageSetup->SetPage(this);
    // These handlers run GPUpdateVarList and QORAddBands when a posted GPM_UPDATEVARLIST or
    // GPM_ADDBANDS message arrives, not at the moment the message is posted.
    SetMessageHandler(GPM_UPDATEVARLIST, [this](TMessage&) { GPUpdateVarList(); });
    SetMessageHandler(GPM_ADDBANDS, [this](TMessage&) { QORAddBands(); });
    // The head list exists only at design time, and OrderBands reorders heads only when it exists.
    if (QorDesigning(this))
        FBandHeads = std::make_unique<TQorList<TControl>>();
    SetColor(clWhite);
    SetHeight(400);
    // The page starts nine inches wide at screen resolution: at 96 pixels per inch that is 864.
    SetWidth(9 * Screen->PixelsPerInch());
}

TQorPage::~TQorPage() = default;

TQorGrouppage::TQorGrouppage(TComponent* owner) : TQorPage(owner) {}

bool TQorPage::GetAllowDelete() const
{
    // Deletion is refused only at design time, and only when all of these hold: SafeDelete has not
    // set FAllowDelete, the owner is not being destroyed, and the page still has a parent.
    return !QorDesigning(this) || FAllowDelete || (Owner() && QorDestroying(Owner())) || !Parent();
}

void TQorPage::BeforeDestruction()
{
    // Throwing here refuses the destruction with the registered message; SafeDelete catches the
    // exception.
    if (!OkDelete())
        throw Exception(LoadStr(SQorDeletePage));
}

void TQorPage::PrepareDestroy() noexcept
{
    // Groups are deleted along with the page only during a SafeDelete. FPageManager is cleared
    // before its form is destroyed, so the form's removal notice finds nothing left to clear.
    if (FAllowDelete)
        DeleteAllGroups();
    if (TForm* manager = FPageManager) {
        FPageManager = nullptr;
        DestroyObject(manager);
    }
    TScrollBox::PrepareDestroy();
}

void TQorPage::SetPageManager(TForm* value)
{
    // Watch makes the form notify the page when it is removed, so Notification can clear
    // FPageManager.
    FPageManager = value;
    if (value)
        Watch(value);
}

void TQorPage::SafeDelete()
{
    // If freeing throws, as a refused deletion does, the flag is put back so the page stays
    // guarded against later deletions.
    FAllowDelete = true;
    try {
        Free(this);
    } catch (...) {
        FAllowDelete = false;
    }
}

void TQorPage::DeleteAllGroups()
{
    // Each turn removes the front group, either by its own deletion or by RemoveGroup, so the loop
    // ends once the registry is empty.
    while (FGroups) {
        TQorGroup* group = FGroups->front();
        group->SafeDelete();
        // A group that refused to go leaves the list all the same.
        if (QorListHas(FGroups, group))
            RemoveGroup(group);
    }
}

void TQorPage::SetParentComponent(TComponent* parent)
{
    QorReadParent(this, parent, [&] { TScrollBox::SetParentComponent(parent); });
}

void TQorPage::SetParent(TWinControl* parent)
{
    // Only a report or no parent is accepted; any other parent ends the call through Abort before
    // TScrollBox sees it. When the page moves between reports, the old report drops it before the
    // new one inserts it.
    if (parent != Parent()) {
        if (!parent) {
            if (auto* report = dynamic_cast<TQorReport*>(Parent()))
                report->RemovePage(this);
            FReport = nullptr;
        } else if (auto* report = dynamic_cast<TQorReport*>(parent)) {
            if (auto* old = dynamic_cast<TQorReport*>(Parent()))
                old->RemovePage(this);
            report->InsertPage(this);
        } else
            Abort();
        TScrollBox::SetParent(parent);
    }
    // Bands are added through a posted message, so the work runs after this call returns. It is
    // posted on every call while a parent is set, even when the parent is unchanged.
    if (Parent())
        PostMessage(this, GPM_ADDBANDS, 0, 0);
}

void TQorPage::SetPageName(const QString& value) { FPageName = value; }

void TQorPage::SetOrder(int value)
{
    FOrder = value;
    // The page name follows the order: order 2 gives "Page: 2".
    SetPageName(QStringLiteral("Page: ") + QString::number(value));
}

TDataSource* TQorPage::GetDataSource() const { return FDataLink->DataSource(); }

void TQorPage::SetDataSource(TDataSource* source)
{
    FDataLink->SetDataSource(source);
    if (source)
        source->FreeNotification(this);
}

TDataSet* TQorPage::GetDataSet() const
{
    // The data source's dataset wins over one set directly; FDataSet is used only when there is no
    // data source.
    if (TDataSource* source = GetDataSource())
        return source->DataSet();
    return FDataSet;
}

void TQorPage::SetDataSet(TDataSet* dataSet)
{
    FDataSet = dataSet;
    if (dataSet)
        Watch(dataSet);
}

TQorUnits TQorPage::GetUnits() const { return FPageSetup->Units(); }

void TQorPage::SetPageSetup(const TQorPageSetup* value) { FPageSetup->Assign(value); }

// Resolution comes from the report when the page has one, otherwise from the screen.
int TQorPage::PixelsPerInch() const { return FReport ? FReport->PixelsPerInch() : Screen->PixelsPerInch(); }

// There is no canvas until a print job exists.
TKemCanvas* TQorPage::GetCanvas() const { return FPrintTo ? &FPrintTo->KemCanvas() : nullptr; }

void TQorPage::Watch(TComponent* part) { part->FreeNotification(this); }

void TQorPage::SetMainBand(TQorBand*& field, TQorBand* band)
{
    // Each main band slot watches its band, so Notification can empty the slot when the band goes.
    field = band;
    if (band)
        Watch(band);
}

void TQorPage::SetHead(TQorBand* band) { SetMainBand(FHead, band); }

void TQorPage::SetDetail(TQorBand* band) { SetMainBand(FDetail, band); }

void TQorPage::SetFoot(TQorBand* band) { SetMainBand(FFoot, band); }

void TQorPage::SetPageHead(TQorBand* band) { SetMainBand(FPageHead, band); }

void TQorPage::SetPageFoot(TQorBand* band) { SetMainBand(FPageFoot, band); }

// --- registries ---

void TQorPage::InsertLabel(TQorLabel* label) { Enlist(FLabels, label); }

void TQorPage::RemoveLabel(TQorLabel* label) { QorListRemove(FLabels, label); }

void TQorPage::InsertVar(TQorVar* var)
{
    // Total variables are listed twice, in FVars and in FTotalVars, and RemoveVar takes them out
    // of both.
    Enlist(FVars, var);
    if (dynamic_cast<TQorTotalvar*>(var))
        QorListAddOnce(FTotalVars, var);
}

void TQorPage::RemoveVar(TQorVar* var)
{
    QorListRemove(FVars, var);
    QorListRemove(FTotalVars, var);
}

void TQorPage::InsertLevel(TQorLevel* level) { Enlist(FLevels, level); }

void TQorPage::RemoveLevel(TQorLevel* level) { QorListRemove(FLevels, level); }

void TQorPage::InsertGroup(TQorGroup* group) { Enlist(FGroups, group); }

void TQorPage::RemoveGroup(TQorGroup* group) { QorListRemove(FGroups, group); }

void TQorPage::InsertSubBand(TQorSubBand* band) { EnlistBand(FSubBands, band); }

void TQorPage::RemoveSubBand(TQorSubBand* band) { QorListRemove(FSubBands, band); }

void TQorPage::InsertOverLayBand(TQorOverlayBand* band) { EnlistBand(FOverLayBands, band); }

void TQorPage::RemoveOverLayBand(TQorOverlayBand* band) { QorListRemove(FOverLayBands, band); }

void TQorPage::InsertSubDataBand(TQorSubDataBand* band) { EnlistBand(FSubDataBands, band); }

void TQorPage::RemoveSubDataBand(TQorSubDataBand* band) { QorListRemove(FSubDataBands, band); }

void TQorPage::InsertDataHFBand(TQorDataHeadBand* band) { EnlistBand(FDataHFBands, band); }

void TQorPage::RemoveDataHFBand(TQorDataHeadBand* band) { QorListRemove(FDataHFBands, band); }

void TQorPage::InsertDataSourceGuide(TQorDataSourceGuide* guide) { Enlist(FDataSourceList, guide); }

void TQorPage::RemoveDataSourceGuide(TQorDataSourceGuide* guide) { QorListRemove(FDataSourceList, guide); }

TQorDataSourceGuide* TQorPage::GetDataSourceGuide(const QString& name) const
{
    // An empty name, or a page with no guides, gives null.
    if (name.isEmpty() || !FDataSourceList)
        return nullptr;
    // Names are compared in upper case, so "orders" finds a source listed as "Orders".
    const QString wanted = name.toUpper();
    // The names and the sources are parallel lists; a name without a source is skipped.
    const int count = std::min(FFullDSNames->Count(), FFullDSList->Count());
    for (int i = 0; i < count; ++i) {
        if (FFullDSNames->Strings(i).toUpper() != wanted)
            continue;
        auto* source = static_cast<TDataSource*>(FFullDSList->Items(i));
        if (!source)
            continue;
        // Only a guide for the matching source is returned. When no guide matches, the search goes
        // on with the later names.
        for (TQorDataSourceGuide* guide : *FDataSourceList)
            if (guide->DataSource() == source)
                return guide;
    }
    return nullptr;
}

// --- notification ---

void TQorPage::Notification(TComponent* component, TOperation operation)
{
    TScrollBox::Notification(component, operation);
    // The base class is told first, and notices about the page itself go no further.
    if (component == this)
        return;
    if (auto* source = dynamic_cast<TDataSource*>(component)) {
        // Any notice about a data source refreshes the page manager. Removing the page's own
        // source also drops the directly set dataset.
        UpdatePageManager();
        if (operation == opRemove && source == DataSource()) {
            FDataLink->SetDataSource(nullptr);
            FDataSet = nullptr;
        }
    }
    if (operation == opRemove && component == FDataSet)
        FDataSet = nullptr;
    if (operation == opRemove && component == FPageManager)
        FPageManager = nullptr;
    if (operation == opRemove && component == FReport)
        FReport = nullptr;
    // At design time any field notice, whether an insert or a removal, asks for the variable list
    // to be rebuilt.
    if (QorDesigning(this) && dynamic_cast<TField*>(component))
        PostUpdateVarlist();
    // From here on only removals are handled, each dropping the component from the registry that
    // lists it.
    if (operation != opRemove)
        return;
    if (auto* label = dynamic_cast<TQorLabel*>(component)) {
        RemoveLabel(label);
        UpdatePageManager();
    } else if (auto* var = dynamic_cast<TQorVar*>(component)) {
        RemoveVar(var);
        UpdatePageManager();
    } else if (auto* level = dynamic_cast<TQorLevel*>(component)) {
        RemoveLevel(level);
        UpdatePageManager();
    } else if (auto* band = dynamic_cast<TQorBand*>(component)) {
        RemoveBand(band);
        // A removed band leaves its registries, any main band slot it fills and the three print
        // lists, so none of them keeps a pointer to it.
        QorRegisterBandKind(this, band, false);
        for (TQorBand** main : {&FHead, &FDetail, &FFoot, &FPageHead, &FPageFoot})
            if (*main == band)
                *main = nullptr;
        std::erase(FPrintList, band);
        std::erase(FPrintDataList, band);
        std::erase(FOverLayList, band);
    } else if (auto* guide = dynamic_cast<TQorDataSourceGuide*>(component)) {
        RemoveDataSourceGuide(guide);
        UpdatePageManager();
    } else if (auto* group = dynamic_cast<TQorGroup*>(component)) {
        RemoveGroup(group);
        UpdatePageManager();
    }
}

// --- stream values ---

void TQorPage::DefineProperties(TFiler& filer)
{
    TScrollBox::DefineProperties(filer);
    // Order is always written. It is read straight into FOrder, bypassing SetOrder, so loading
    // does not reset the page name.
    filer.DefineProperty(
        QStringLiteral("Order"), [this](TReader& reader) { FOrder = reader.ReadInteger(); },
        [this](TWriter& writer) { writer.WriteInteger(FOrder); }, true);
    // Written by earlier versions; the page's data source replaced it.
    filer.DefineProperty(
        QStringLiteral("DataSet"), [](TReader& reader) { reader.ReadIdent(); }, nullptr, false);
    // NoDsgList is stored as a list of strings and written only when it has entries. Reading
    // clears it first, so a loaded list replaces the current one.
    filer.DefineProperty(
        QStringLiteral("NoDsgList"),
        [this](TReader& reader) {
            FNoDsgList->Clear();
            reader.ReadListBegin();
            while (!reader.EndOfList())
                FNoDsgList->Add(reader.ReadString());
            reader.ReadListEnd();
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (int i = 0; i < FNoDsgList->Count(); ++i)
                writer.WriteString(FNoDsgList->Strings(i));
            writer.WriteListEnd();
        },
        FNoDsgList->Count() > 0);
}

// A variable counts as used when a label shows it, a total variable totals it or a group is keyed
// on it. A null variable is never used.
bool TQorPage::VarUsed(const TQorVar* var) const
{
    if (!var)
        return false;
    if (FLabels)
        for (const TQorLabel* label : *FLabels) {
            const TQorVar* shown = nullptr;
            // Each label kind keeps its variable under its own member, so the kinds are tried in
            // turn; any other kind of label shows no variable.
            if (auto* v = dynamic_cast<const TQorvarlabel*>(label))
                shown = v->Variable();
            else if (auto* c = dynamic_cast<const TQorCheckLabel*>(label))
                shown = c->Variable();
            else if (auto* b = dynamic_cast<const TQorBarCodeLabel*>(label))
                shown = b->Variable();
            else if (auto* i = dynamic_cast<const TQorImageLabel*>(label))
                shown = i->Variable();
            else if (auto* t = dynamic_cast<const TQorTotalvarLabel*>(label))
                shown = t->TotalVariable();
            else if (auto* r = dynamic_cast<const TQorRichTextLabel*>(label))
                shown = r->Variable();
            if (shown == var)
                return true;
        }
    // Total variables are matched by the variable they total, not by their own presence in
    // FTotalVars.
    if (FTotalVars)
        for (const TQorVar* total : *FTotalVars)
            if (auto* t = dynamic_cast<const TQorTotalvar*>(total); t && t->Variable() == var)
                return true;
    if (FGroups)
        for (const TQorGroup* group : *FGroups)
            if (group->Variable() == var)
                return true;
    return false;
}
