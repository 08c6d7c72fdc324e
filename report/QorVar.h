// Update levels and the variables of a page: database, expression, date-time, page, total.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/data/DataTypes.h"
#include "report/QorData.h"

#include <QVariant>
#include <memory>
#include <vector>

class TDataSource;
class TField;
class TFieldDataLink;
class TQorPage;

KEM_ENUM(TQorUpdateMode, umNeedUpdate, umUpdating, umNoUpdate)
KEM_ENUM(TQorVarId, vidAbstract, vidDBVar, vidExprVar, vidTotalVar, vidAutoDataVar, vidDateTimeVar, vidPageVar)

// An update level of a page: the moment one main band prints. Variables, bands and
// guides refer to it; it lives as an invisible child control of its page.
class TQorLevel : public TControl {
    KEM_CLASS(TQorLevel, TControl)
public:
    explicit TQorLevel(TComponent* owner);
    ~TQorLevel() override;

    int Level() const { return FLevel; }
    void SetLevel(int value) { FLevel = value; }
    bool IsHeader() const { return FIsHeader; }
    void SetIsHeader(bool value) { FIsHeader = value; }
    TQorPage* Page() const { return GetPage(); }

    // Only a page (or nothing) is accepted; anything else aborts silently.
    void SetParent(TWinControl* parent) override;
    void SetParentComponent(TComponent* parent) override;
    void DefineProperties(TFiler& filer) override;

protected:
    virtual TQorPage* GetPage() const;

private:
    int FLevel = 0;
    bool FIsHeader = false;
};

// A report variable: the current and the previous typed value, fetched lazily. The page
// marks the variables of a level (umNeedUpdate); the first read brings the value up.
class TQorVar : public TControl {
    KEM_CLASS(TQorVar, TControl)
public:
    explicit TQorVar(TComponent* owner);
    ~TQorVar() override;

    TQorData* DataLast() const { return FDataLast.get(); }
    void SetDataLast(std::unique_ptr<TQorData> value) { FDataLast = std::move(value); }
    TQorData* DataNow() { return GetDataNow(); }
    void SetDataNow(std::unique_ptr<TQorData> value) { FDataNow = std::move(value); }
    TQorData* Data() { return GetData(); }
    bool AutoVar() const { return FAutovar; }
    void SetAutoVar(bool value) { FAutovar = value; }
    TQorDataTypes DataType() const { return GetDataType(); }
    void SetDataType(TQorDataTypes value);
    TQorUpdateMode UpdateMode() const { return FUpdateMode; }
    void SetUpdateMode(TQorUpdateMode value) { FUpdateMode = value; }
    TQorLevel* UpdateLevel() const { return FUpdateLevel; }
    void SetUpdateLevel(TQorLevel* value);
    TQorVarId Id() const { return FId; }
    void SetId(TQorVarId value) { FId = value; }
    bool Active() const { return GetActive(); }
    void SetActive(bool value) { FActive = value; }
    bool Initialized() const { return FInitialized; }
    void SetInitialized(bool value) { FInitialized = value; }
    bool Running() const { return FRunning; }
    void SetRunning(bool value);

    QString AsString() { return GetAsString(); }
    int AsInteger() { return GetAsInteger(); }
    double AsFloat() { return GetAsFloat(); }
    Currency AsCurrency() { return GetAsCurrency(); }
    TDateTime AsDateTime() { return GetAsDateTime(); }
    bool AsBoolean() { return GetAsBoolean(); }
    TStream* AsStream() { return GetAsStream(); }
    TStrings* AsStrings() { return GetAsStrings(); }
    bool IsNull();
    void SetIsNull(bool value);

    virtual QString GetAsString();
    virtual int GetAsInteger();
    virtual double GetAsFloat();
    virtual Currency GetAsCurrency();
    virtual TDateTime GetAsDateTime();
    virtual bool GetAsBoolean();
    virtual TStream* GetAsStream();
    virtual TStrings* GetAsStrings();
    virtual void SetAsString(const QString& value);
    virtual void SetAsInteger(int value);
    virtual void SetAsFloat(double value);
    virtual void SetAsCurrency(Currency value);
    virtual void SetAsDateTime(TDateTime value);
    virtual void SetAsBoolean(bool value);
    virtual void SetAsStream(TStream* value);
    virtual void SetAsStrings(TStrings* value);
    virtual TQorDataTypes GetDataType() const { return FDataType; }
    virtual TQorData* GetDataNow();
    virtual TQorData* GetData() { return GetDataNow(); }
    virtual bool GetActive() const { return FActive; }
    virtual void UpdateData();
    virtual void UpdateLast();
    virtual void ReverseUpdate();
    virtual void Initialize();
    virtual void Reset();
    virtual void ResetData();

    void SetName(const QString& name) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;
    // Registers with a page; any other parent is taken without registering.
    void SetParent(TWinControl* parent) override;
    void DefineProperties(TFiler& filer) override;

private:
    // The value read or written by the access properties; raises when the variable
    // has not been initialised yet.
    TQorData& Current();

    std::unique_ptr<TQorData> FDataLast;
    std::unique_ptr<TQorData> FDataNow;
    bool FAutovar = false;
    TQorDataTypes FDataType = dtypeUnknown;
    TQorUpdateMode FUpdateMode = umNoUpdate;
    TQorLevel* FUpdateLevel = nullptr;
    TQorVarId FId = vidAbstract;
    bool FActive = true;
    bool FInitialized = false;
    bool FRunning = false;
};

// A new empty value of the class that holds data of type.
std::unique_ptr<TQorData> QorCreateData(TQorDataTypes type);

// FMT BCD fields give currency values instead of floats; false unless an application
// sets it before the variables are initialised.
extern bool qorvarFmtBCDUseCurrency;

// The value type that holds a field of type; dtypeUnknown for types (and ordinals past
// the last one) that no value stands for.
TQorDataTypes GetKemDataType(TFieldType type);

// The value of one field of a dataset, reached through a data source.
class TQorDBVar : public TQorVar {
    KEM_CLASS(TQorDBVar, TQorVar)
    friend class TQorDBVarLink;

public:
    explicit TQorDBVar(TComponent* owner);
    ~TQorDBVar() override;

    TDataSource* DataSource() const { return GetDataSource(); }
    void SetDataSource(TDataSource* source);
    const QString& DataField() const { return GetDataField(); }
    // Takes effect at the next Initialize, which binds the field.
    void SetDataField(const QString& name);
    // The bound field; null while none is bound.
    TField* Field() const { return GetField(); }
    TFieldType FieldDataType() const { return GetFieldDataType(); }
    // The field's display text at the last update.
    const QString& DisplayText() const;

    TQorDataTypes GetDataType() const override;
    void UpdateData() override;
    void Initialize() override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    virtual TFieldType GetFieldDataType() const;
    TDataSource* GetDataSource() const;
    const QString& GetDataField() const { return FDataField; }
    TField* GetField() const;

private:
    // The dataset opened or closed: bind the field anew, or drop it.
    void ActiveChange(TObject* sender);
    // Stores the bound field's value into the current value; isNull for a null that
    // reads as a value.
    void StoreField(TField& field, TQorData& now, bool isNull);
    // Makes the display text still owed for the last update; before field (null: any
    // field) goes or changes how it shows values.
    void MakeDisplayText(const TField* field = nullptr) const;

    int FFieldNo = -1;
    QString FDataField;
    std::unique_ptr<TFieldDataLink> FDataLink;
    // The display text is made when first asked for, from the value the last update
    // kept: most updates are never shown through it.
    mutable QString FDisplayText;
    mutable QVariant FDisplayValue;
    mutable const TField* FDisplayField = nullptr;
    // The field of the last update, watched so that its freeing is heard whatever
    // dataset or data source it belongs to by then.
    TField* FWatchedField = nullptr;
};

using TGetDataEvent = TEvent<TQorVar*>;

// A value that the application's OnGetData handler stores through the setters.
class TQorExprVar : public TQorVar {
    KEM_CLASS(TQorExprVar, TQorVar)
public:
    explicit TQorExprVar(TComponent* owner);

    const TGetDataEvent& OnGetData() const { return FOnGetData; }
    void SetOnGetData(TGetDataEvent e) { FOnGetData = std::move(e); }

    // Raises string 56413 when re-entered and 56414 before the first Initialize.
    void UpdateData() override;

private:
    TGetDataEvent FOnGetData;
};

// The date and time at which the run started.
class TQorDateTimeVar : public TQorVar {
    KEM_CLASS(TQorDateTimeVar, TQorVar)
public:
    explicit TQorDateTimeVar(TComponent* owner);

    void Initialize() override;
    // Without a level it takes the report header's.
    void Loaded() override;
};

// A counter that grows by one at every update of its level: the page number on the
// page header's level.
class TQorPageVar : public TQorVar {
    KEM_CLASS(TQorPageVar, TQorVar)
public:
    explicit TQorPageVar(TComponent* owner);

    void UpdateData() override;
    // Without a level it takes the page header's.
    void Loaded() override;
};

// The values of a source variable accumulated separately for every level of the page:
// each update adds the source's value to every level that is not a header's, and a
// level's accumulator is emptied at the first update after its reset was marked. It
// has no value of its own: plain reads raise string 56415. Level arguments are the
// levels' numbers; one outside the lists made by the last Initialize raises EListError.
class TQorTotalvar : public TQorVar {
    KEM_CLASS(TQorTotalvar, TQorVar)
public:
    explicit TQorTotalvar(TComponent* owner);
    ~TQorTotalvar() override;

    TQorVar* Variable() const { return FVariable; }
    void SetVariable(TQorVar* value);
    bool IgnoreNulls() const { return FIgnoreNulls; }
    void SetIgnoreNulls(bool value) { FIgnoreNulls = value; }
    bool IsCurrency() const { return FIsCurrency; }

    // Per level number: the accumulators (TQorFloat or TQorCurrency), the copies made by
    // the last UpdateLast, and the pending resets with their saved copies. Empty until
    // Initialize.
    const std::vector<std::unique_ptr<TQorData>>& DataNowList() const { return FDataNowList; }
    const std::vector<std::unique_ptr<TQorData>>& DataLastList() const { return FDataLastList; }
    const std::vector<bool>& ResetNowList() const { return FResetNowList; }
    const std::vector<bool>& ResetLastList() const { return FResetLastList; }

    // One accumulator per level of the parent page, header levels included.
    void AddLevels();
    void DeleteLevels();
    // Marks the level: its accumulator is emptied at the next update.
    void ResetLevel(int level);
    void ResetAtlevel(int level);
    void ResetMarkedLevel(int level);
    // Copies the level's accumulator into its last one.
    void UpdateAtlevel(int level);
    // The level's accumulator reading as totalType, brought up to date first; owned by
    // the total.
    TQorData* GetLevelNow(int level, TQorTotalType totalType);
    TQorData* Getlevel(int level, TQorTotalType totalType) { return GetLevelNow(level, totalType); }
    // The level's last accumulator reading as totalType; no update is run.
    TQorData* GetLevelLast(int level, TQorTotalType totalType);

    TQorDataTypes GetDataType() const override;
    TQorData* GetDataNow() override;
    bool GetActive() const override;
    void UpdateData() override;
    void UpdateLast() override;
    void ReverseUpdate() override;
    void Initialize() override;
    void Reset() override {}
    void ResetData() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::size_t Index(int level) const;
    // The source's current value as the amount to add and whether it is null.
    void SourceValue(double& amount, Currency& currencyAmount, bool& isNull);

    TQorVar* FVariable = nullptr;
    std::vector<std::unique_ptr<TQorData>> FDataNowList;
    std::vector<std::unique_ptr<TQorData>> FDataLastList;
    std::vector<bool> FResetNowList;
    std::vector<bool> FResetLastList;
    bool FIgnoreNulls = false;
    mutable bool FIsCurrency = false;
};
