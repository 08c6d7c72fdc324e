#pragma once

#include "tests/support/QStringPrinter.h"

// Small component classes with one published property of every kind, used by the
// property-table and streaming tests.

#include "platform/classes/Collection.h"
#include "platform/classes/Component.h"
#include "platform/classes/Filer.h"
#include "platform/classes/Events.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/StringList.h"

#include <QStringList>
#include <ostream>
#include <memory>
#include <vector>

KEM_ENUM(TSampleAlign, saNone, saTop, saBottom, saClient)
KEM_ENUM(TSampleStyle, ssBold, ssItalic, ssUnderline, ssStrikeOut)
using TSampleStyles = TSet<TSampleStyle>;

using TPrintWhenEvent = TEvent<TObject*, bool&>;

// Log of Loaded calls, "Name" each, in call order.
extern QStringList gLoadedLog;

class TSampleFont : public TPersistent {
    KEM_CLASS(TSampleFont, TPersistent)
public:
    QString Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    int Size() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    TSampleStyles Style() const { return FStyle; }
    void SetStyle(TSampleStyles v) { FStyle = v; }
    int Color() const { return FColor; }
    void SetColor(int v) { FColor = v; }
    void Assign(const TPersistent* source) override;

private:
    QString FName = QStringLiteral("Arial");
    int FSize = 10;
    TSampleStyles FStyle;
    int FColor = 0;
};

class TSampleColumn : public TCollectionItem {
    KEM_CLASS(TSampleColumn, TCollectionItem)
public:
    explicit TSampleColumn(TCollection* collection) : TCollectionItem(collection) {}
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; }
    int Width() const { return FWidth; }
    void SetWidth(int v) { FWidth = v; }
    void Assign(const TPersistent* source) override;

private:
    QString FTitle;
    int FWidth = 64;
};

class TSampleWidget : public TComponent {
    KEM_CLASS(TSampleWidget, TComponent)
public:
    explicit TSampleWidget(TComponent* owner);
    ~TSampleWidget() override;

    int Width() const { return FWidth; }
    void SetWidth(int v)
    {
        FWidth = v;
        StateAtWidth = ComponentState();
    }
    qint64 Big() const { return FBig; }
    void SetBig(qint64 v) { FBig = v; }
    double Ratio() const { return FRatio; }
    void SetRatio(double v) { FRatio = v; }
    TSampleAlign Align() const { return FAlign; }
    void SetAlign(TSampleAlign v) { FAlign = v; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool v) { FVisible = v; }
    TSampleStyles Styles() const { return FStyles; }
    void SetStyles(TSampleStyles v) { FStyles = v; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    TSampleFont* Font() const { return FFont.get(); }
    void SetFont(TSampleFont* v) { FFont->Assign(v); }
    TSampleWidget* Partner() const { return FPartner; }
    void SetPartner(TSampleWidget* v);
    TStringList* Lines() const { return FLines.get(); }
    TCollection* Columns() const { return FColumns.get(); }
    int Count() const { return 3; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool v) { FChecked = v; }
    bool IsCheckedStored() const { return FVisible; }

    TNotifyEvent OnClick;
    TPrintWhenEvent OnPrintWhen;

    // Parent chain standing in for controls: a widget with a parent is streamed below
    // it, and a parent frees its children.
    TSampleWidget* ParentWidget() const { return FParent; }
    void SetParentWidget(TSampleWidget* parent);
    const std::vector<TSampleWidget*>& Children() const { return FChildren; }

    bool HasParent() const override { return FParent != nullptr; }
    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* parent) override;
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;

    int LoadedCount = 0;
    // Insertions heard of, the own one (sent before the derived part exists) aside.
    int InsertsHeard = 0;
    // The state while Width was set.
    TComponentState StateAtWidth;
    static int Live;
    // Partner's name as seen by Loaded (fix-ups come first).
    QString PartnerAtLoaded;

protected:
    void Unparent() override;

private:
    int FWidth = 100;
    qint64 FBig = 0;
    double FRatio = 1.5;
    TSampleAlign FAlign = saNone;
    bool FVisible = true;
    bool FChecked = false;
    TSampleStyles FStyles;
    QString FCaption;
    std::unique_ptr<TSampleFont> FFont = std::make_unique<TSampleFont>();
    TSampleWidget* FPartner = nullptr;
    std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
    std::unique_ptr<TCollection> FColumns = std::make_unique<TCollection>(TSampleColumn::StaticClass(), this);
    TSampleWidget* FParent = nullptr;
    std::vector<TSampleWidget*> FChildren;
};

// Redeclares Width with another default and adds one property.
class TWideWidget : public TSampleWidget {
    KEM_CLASS(TWideWidget, TSampleWidget)
public:
    explicit TWideWidget(TComponent* owner) : TSampleWidget(owner) { SetWidth(300); }
    int Extra() const { return FExtra; }
    void SetExtra(int v) { FExtra = v; }

private:
    int FExtra = 0;
};

KEM_ENUM(TSampleId, sidNone, sidData, sidExpr)

// Extra values through DefineProperties, the way report classes add theirs.
class TDefinedWidget : public TSampleWidget {
    KEM_CLASS(TDefinedWidget, TSampleWidget)
public:
    explicit TDefinedWidget(TComponent* owner) : TSampleWidget(owner) {}
    void DefineProperties(TFiler& filer) override;

    int Level = 0;               // "Level", integer, always written
    double Margin = 0.5;         // "Margin", float, only when not 0.5
    bool IsHeader = false;       // "IsHeader", boolean, only when true
    TSampleId Id = sidNone;      // "ID", identifier, always; unknown names raise
    QStringList Names;           // "Names", list of strings, only when not empty
    QByteArray Data;             // "Data", binary, only when not empty
    qint64 Big64 = 0;            // "Big64", int64, only when not 0
    QString Note;                // "Note", string, only when not empty
    int Geometry[3] = {0, 0, 0}; // "GLeft", "GTop", "GWidth": one reader chosen by Tag
    // "Legacy" identifier: read and dropped, never written.
};

// A form class: the root of streaming, with handlers bound by name.
class TSampleForm : public TComponent {
    KEM_CLASS(TSampleForm, TComponent)
public:
    explicit TSampleForm(TComponent* owner) : TComponent(owner) {}
    void Loaded() override;

    void Button1Click(TObject* sender);
    void CheckPrint(TObject* sender, bool& result);

    QStringList Calls;
    int LoadedCount = 0;
};

void RegisterSamples();
