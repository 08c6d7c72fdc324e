#pragma once

#include "designer/QORREG.h"
#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

#include "platform/app/Screen.h"
#include "platform/ide/DesignRegistry.h"
#include "platform/ide/FormDesigner.h"
#include "tests/output/FakePrinterFixture.h"
#include "tests/support/QStringPrinter.h"

#include <QStringList>
#include <memory>
#include <stdexcept>
#include <type_traits>

// A group page that keeps the variable-list rebuild to itself: it records what the
// page looks like when the rebuild is asked for, so that the editors' part of it is
// seen apart from the page's own.
class TWatchedPage : public TQorGrouppage {
public:
    explicit TWatchedPage(TComponent* owner) : TQorGrouppage(owner) {}

    void UpdateVarList() override
    {
        ++Rebuilds;
        LetUpdateDataListInRebuild = LetUpdateDataList();
        DataSourceNamesInRebuild = FullDSNames()->CommaText();
        if (FailRebuild)
            throw std::runtime_error("rebuild failed");
    }

    int Rebuilds = 0;
    bool LetUpdateDataListInRebuild = true;
    QString DataSourceNamesInRebuild;
    bool FailRebuild = false;
};

// The report package registered into a fresh registry, and a designed form for it.
class QorRegTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        Screen->SetPixelsPerInch(96);
        Printer().SetBackends({Fake});
        Scope = std::make_unique<TDesignRegistryScope>();
        Register();
        Designer = TFormDesigner::CreateNew(TForm::StaticClass());
        Form = Designer->Form();
    }

    void TearDown() override
    {
        Designer.reset();
        Scope.reset();
        Screen->SetPixelsPerInch(0);
        FakePrinterTest::TearDown();
    }

    // A component of the designed form, named, on parent when there is one.
    template <class T>
    T* Make(TWinControl* parent, const QString& name)
    {
        auto* c = new T(Form);
        c->SetName(name);
        if constexpr (std::is_base_of_v<TControl, T>) {
            if (parent)
                c->SetParent(parent);
        }
        return c;
    }

    template <class T>
    T* Make(TWinControl* parent, const char* name)
    {
        return Make<T>(parent, QString::fromLatin1(name));
    }

    // The values an editor offers, separated by blanks.
    static QString Values(TPropertyEditor& editor)
    {
        QStringList values;
        editor.GetValues([&](const QString& value) { values << value; });
        return values.join(QLatin1Char(' '));
    }

    // The registered editor of a published property of instance.
    std::unique_ptr<TPropertyEditor> EditorOf(TPersistent* instance, const QString& property)
    {
        return CreatePropertyEditor(Designer.get(), {instance}, PropInfoOf(instance, property));
    }

    std::unique_ptr<TDesignRegistryScope> Scope;
    std::unique_ptr<TFormDesigner> Designer;
    TCustomForm* Form = nullptr;
};
