#pragma once

#include "platform/app/Screen.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Font.h"
#include "platform/ide/DesignRegistry.h"
#include "platform/ide/FormDesigner.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

KEM_ENUM(TSampleKind, skPlain, skFancy, skOdd)
KEM_ENUM(TSampleOption, soFirst, soSecond, soThird)
using TSampleOptions = TSet<TSampleOption>;

// A component with a property of every kind the inspector edits.
class TDesignSample : public TComponent {
    KEM_CLASS(TDesignSample, TComponent)
public:
    explicit TDesignSample(TComponent* owner);
    ~TDesignSample() override;

    int Count = 0;
    int Other = 0;
    std::int64_t Big = 0;
    double Ratio = 0.5;
    QString Caption;
    TSampleKind Kind = skPlain;
    TSampleOptions Options;
    bool Active = false;
    TColor Color = clWindow;
    std::unique_ptr<TFont> Font;
    std::unique_ptr<TStringList> Lines;
    TComponent* Buddy = nullptr;
    TNotifyEvent OnChange;
    // Whether the constructor body ran in designing state.
    bool DesigningFromStart = false;

    void SetFont(const TFont* font) { Font->Assign(font); }
    TComponent* GetBuddy() const { return Buddy; }
    void SetBuddy(TComponent* value);
    void Notification(TComponent* component, TOperation operation) override;
};

// A fresh registry and a new designed form for every test; Modified calls are counted.
struct TDesignFixture : ::testing::Test {
    void SetUp() override;
    void TearDown() override;
    // Counts the Modified reports that body makes.
    template <class F>
    int ModifiedBy(F&& body)
    {
        const int before = ModifiedCount;
        body();
        return ModifiedCount - before;
    }

    std::unique_ptr<TDesignRegistryScope> Scope;
    std::unique_ptr<TFormDesigner> Designer;
    TCustomForm* Form = nullptr;
    int ModifiedCount = 0;
};
