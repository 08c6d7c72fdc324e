// Variables: the base variable and update levels.
#include "report/QorVar.h"

#include "platform/classes/Filer.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/StringTable.h"
#include "platform/rtl/Strings.h"
#include "report/QorConst.h"
#include "report/QorRep_p.h"
#include "report/QorCurr.h"
#include "report/QorFloat.h"
#include "report/QorRep.h"

namespace {

// The bool only forces the table to register during static initialisation.
[[maybe_unused]] const bool QorVarStringsRegistered = (RegisterStringTable({
                                                           {SQorBadDataType, u"Datatype is bad for variable: %s"},
                                                       }),
    true);

} // namespace

// dtypeUnknown and any ordinal outside the cases give a TQorUnknown, so the result is never null.
std::unique_ptr<TQorData> QorCreateData(TQorDataTypes type)
{
    switch (type) {
    case dtypeString: return std::make_unique<TQorString>();
    case dtypeFloat: return std::make_unique<TQorFloat>();
    case dtypeInteger: return std::make_unique<TQorInteger>();
    case dtypeBoolean: return std::make_unique<TQorBoolean>();
    case dtypeDateTime: return std::make_unique<TQorDateTime>();
    case dtypeBlob: return std::make_unique<TQorBlob>();
    case dtypeMemo: return std::make_unique<TQorMemo>();
    case dtypeGraphic: return std::make_unique<TQorGraphic>();
    case dtypeCurrency: return std::make_unique<TQorCurrency>();
    case dtypeUnknown: break;
    }
    return std::make_unique<TQorUnknown>();
}

// --- level ---

KEM_CLASS_IMPL(TQorLevel) {}

TQorLevel::TQorLevel(TComponent* owner) : TControl(owner) {}

TQorLevel::~TQorLevel() = default;

TQorPage* TQorLevel::GetPage() const { return dynamic_cast<TQorPage*>(Parent()); }

// Abort raises silently, so a non-page parent leaves the level where it was. The level leaves the
// old page's list and joins the new one before the control is moved. A null parent only
// unregisters it.
void TQorLevel::SetParent(TWinControl* parent)
{
    if (parent == Parent())
        return;
    if (parent && !dynamic_cast<TQorPage*>(parent))
        Abort();
    // A level moved straight to another page leaves the old page's list first.
    if (TQorPage* old = GetPage())
        old->RemoveLevel(this);
    if (auto* page = dynamic_cast<TQorPage*>(parent))
        page->InsertLevel(this);
    TControl::SetParent(parent);
}

void TQorLevel::DefineProperties(TFiler& filer)
{
    TControl::DefineProperties(filer);
    // The last argument decides whether the property is written, so IsHeader is stored only when
    // set.
    filer.DefineProperty(
        QStringLiteral("IsHeader"), [this](TReader& reader) { FIsHeader = reader.ReadBoolean(); },
        [this](TWriter& writer) { writer.WriteBoolean(FIsHeader); }, FIsHeader);
}

// --- variable ---

KEM_CLASS_IMPL(TQorVar) { p.Component("UpdateLevel", &TQorVar::UpdateLevel, &TQorVar::SetUpdateLevel); }

// Variables never show on the design surface.
TQorVar::TQorVar(TComponent* owner) : TControl(owner) { SetVisible(false); }

TQorVar::~TQorVar() = default;

// GetDataNow is virtual, so subclasses decide what is current. The error message names the
// variable.
TQorData& TQorVar::Current()
{
    TQorData* data = GetDataNow();
    if (!data)
        throw Exception(LoadStr(SQorBadDataType).replace(QStringLiteral("%s"), Name()));
    return *data;
}

TQorData* TQorVar::GetDataNow()
{
    // A pending update is run lazily at the first read.
    if (FUpdateMode == umNeedUpdate)
        UpdateData();
    return FDataNow.get();
}

QString TQorVar::GetAsString() { return Current().AsString(); }

int TQorVar::GetAsInteger() { return Current().AsInteger(); }

double TQorVar::GetAsFloat() { return Current().AsFloat(); }

Currency TQorVar::GetAsCurrency() { return Current().AsCurrency(); }

TDateTime TQorVar::GetAsDateTime() { return Current().AsDateTime(); }

bool TQorVar::GetAsBoolean() { return Current().AsBoolean(); }

TStream* TQorVar::GetAsStream() { return Current().AsStream(); }

TStrings* TQorVar::GetAsStrings() { return Current().AsStrings(); }

void TQorVar::SetAsString(const QString& value) { Current().SetAsString(value); }

void TQorVar::SetAsInteger(int value) { Current().SetAsInteger(value); }

void TQorVar::SetAsFloat(double value) { Current().SetAsFloat(value); }

void TQorVar::SetAsCurrency(Currency value) { Current().SetAsCurrency(value); }

void TQorVar::SetAsDateTime(TDateTime value) { Current().SetAsDateTime(value); }

void TQorVar::SetAsBoolean(bool value) { Current().SetAsBoolean(value); }

void TQorVar::SetAsStream(TStream* value) { Current().SetAsStream(value); }

void TQorVar::SetAsStrings(TStrings* value) { Current().SetAsStrings(value); }

bool TQorVar::IsNull() { return Current().IsNull(); }

void TQorVar::SetIsNull(bool value) { Current().SetIsNull(value); }

// The base update fetches nothing; it only clears the pending mark. Subclasses supply the value.
void TQorVar::UpdateData()
{
    if (FUpdateMode != umNeedUpdate)
        return;
    FUpdateMode = umUpdating;
    FUpdateMode = umNoUpdate;
}

// Going through Current may first run a pending update, or raise before Initialize. ReverseUpdate
// copies in the opposite direction.
void TQorVar::UpdateLast()
{
    TQorData& now = Current();
    if (FDataLast)
        FDataLast->SetData(&now);
}

void TQorVar::ReverseUpdate()
{
    TQorData& now = Current();
    if (FDataLast)
        now.SetData(FDataLast.get());
}

void TQorVar::Reset() { Current().Reset(); }

// Only a pending update is cancelled: the value is emptied and made null instead of fetched.
void TQorVar::ResetData()
{
    if (FUpdateMode != umNeedUpdate)
        return;
    FUpdateMode = umUpdating;
    if (FDataNow) {
        FDataNow->Reset();
        FDataNow->SetIsNull(true);
    }
    FUpdateMode = umNoUpdate;
}

void TQorVar::Initialize()
{
    // Both values are replaced by fresh ones of the current type. A dtypeUnknown type still gets
    // TQorUnknown objects but stays uninitialised.
    FDataNow.reset();
    FDataLast.reset();
    FInitialized = true;
    const TQorDataTypes type = GetDataType();
    FDataNow = QorCreateData(type);
    FDataLast = QorCreateData(type);
    if (type == dtypeUnknown)
        FInitialized = false;
    // At design time outside a run, the first read fetches a value.
    if (QorDesigning(this) && !FRunning)
        FUpdateMode = umNeedUpdate;
}

void TQorVar::SetRunning(bool value)
{
    if (value == FRunning)
        return;
    FRunning = value;
    // A run starts with no update pending: one left by a read at design time would
    // update the variable once more at its first reading (a page counted twice, the
    // first record added twice).
    if (value)
        FUpdateMode = umNoUpdate;
    else
        Initialize();
}

// The page is told so it can react to the new type.
void TQorVar::SetDataType(TQorDataTypes value)
{
    if (value == FDataType)
        return;
    FDataType = value;
    if (auto* page = dynamic_cast<TQorPage*>(Parent()))
        page->VarChanged();
}

void TQorVar::SetUpdateLevel(TQorLevel* value)
{
    if (value == FUpdateLevel)
        return;
    FUpdateLevel = value;
    // FreeNotification makes Notification clear the pointer when the level is freed.
    if (value)
        value->FreeNotification(this);
    if (auto* page = dynamic_cast<TQorPage*>(Parent()))
        page->VarChanged();
}

void TQorVar::SetName(const QString& name)
{
    // The page manager is refreshed after the rename.
    TControl::SetName(name);
    if (auto* page = dynamic_cast<TQorPage*>(Parent()))
        page->UpdatePageManager();
}

void TQorVar::Notification(TComponent* component, TOperation operation)
{
    TControl::Notification(component, operation);
    // This only clears a reference to the level being removed; the variable's own removal leaves
    // FUpdateLevel alone.
    if (operation == opRemove && component != this && component == FUpdateLevel)
        FUpdateLevel = nullptr;
}

void TQorVar::Loaded()
{
    // A variable loaded without a level on a group page that has a detail takes the detail's
    // update level. This happens before the base Loaded.
    if (!FUpdateLevel)
        if (auto* page = dynamic_cast<TQorGrouppage*>(Parent()); page && page->Detail())
            SetUpdateLevel(page->Detail()->Updatelevel());
    TControl::Loaded();
}

void TQorVar::SetParent(TWinControl* parent)
{
    // Unlike a level, a variable accepts any parent and registers only with a page.
    if (parent == Parent())
        return;
    // A variable moved straight to another page leaves the old page's lists first.
    if (auto* old = dynamic_cast<TQorPage*>(Parent()))
        old->RemoveVar(this);
    if (auto* page = dynamic_cast<TQorPage*>(parent))
        page->InsertVar(this);
    TControl::SetParent(parent);
}

void TQorVar::DefineProperties(TFiler& filer)
{
    TControl::DefineProperties(filer);
    // The final true writes AutoVar on every save.
    filer.DefineProperty(
        QStringLiteral("AutoVar"), [this](TReader& reader) { FAutovar = reader.ReadBoolean(); },
        [this](TWriter& writer) { writer.WriteBoolean(FAutovar); }, true);
    filer.DefineProperty(
        QStringLiteral("ID"),
        [this](TReader& reader) {
            // The line is captured before the identifier is read, so an unknown name is reported
            // on the line where it stood.
            const int line = reader.Line();
            const QString ident = reader.ReadIdent();
            const int id = GetEnumValue(EnumTypeInfo<TQorVarId>(), ident);
            if (id < 0)
                throw EReadError(QString::fromLatin1(SQorUnknownVarId).arg(ident) + QStringLiteral(" on line ")
                    + QString::number(line));
            FId = TQorVarId(id);
        },
        [this](TWriter& writer) { writer.WriteIdent(EnumName(FId)); }, true);
}

void TQorLevel::SetParentComponent(TComponent* parent)
{
    QorReadParent(this, parent, [&] { TControl::SetParentComponent(parent); });
}
