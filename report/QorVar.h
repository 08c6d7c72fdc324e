#pragma once

#include "platform/controls/Controls.h"
#include "report/QorData.h"

#include <memory>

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
