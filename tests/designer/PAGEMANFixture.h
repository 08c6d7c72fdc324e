#pragma once

#include "designer/PAGEMAN.h"
#include "report/QorRep.h"

#include "platform/app/Application.h"
#include "platform/app/ScriptedDialogs.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/controls/Menus.h"
#include "platform/data/DataSource.h"
#include "platform/ide/FormDesigner.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"
#include "tests/output/FakePrinterFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RegistryNames.h"

#include <memory>
#include <vector>

// An example form of examples/ read as the design host reads it, its first group page
// and a band manager for that page; Page is null when the form has none.
struct TExampleUnderManager {
    std::unique_ptr<TFormDesigner> Designer;
    TQorGrouppage* Page = nullptr;
    TQorPageManager* Manager = nullptr;
};

inline TExampleUnderManager OpenExampleUnderManager(const char* example)
{
    TExampleUnderManager opened;
    opened.Designer
        = TFormDesigner::FromFile(QStringLiteral(KEM_SOURCE_DIR "/examples/%1.dfm").arg(QLatin1String(example)));
    TCustomForm* form = opened.Designer->Form();
    for (int i = 0; i < form->ComponentCount() && !opened.Page; ++i)
        opened.Page = dynamic_cast<TQorGrouppage*>(form->Components(i));
    if (!opened.Page)
        return opened;
    opened.Manager = new TQorPageManager(Application);
    opened.Page->SetPageManager(opened.Manager);
    opened.Manager->SetPage(opened.Page);
    opened.Manager->SetPageDesigner(opened.Designer.get());
    return opened;
}

// A group page that can be told to fail when it arranges its bands.
class TArrangeFailingPage : public TQorGrouppage {
public:
    using TQorGrouppage::TQorGrouppage;
    void ArrangeBands() override
    {
        if (FailArrange)
            throw Exception(QStringLiteral("arranging failed"));
        TQorGrouppage::ArrangeBands();
    }
    bool FailArrange = false;
};

// A report with one group page and its five main bands (each with a level) on a form
// being designed, with the page's band manager. Page setups read the current printer
// when they are made: no printer is installed, so that nothing depends on the machine.
class PageManTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        Printer().SetBackends({Fake});
        RegisterClass<TDataSource>();
        Designer = TFormDesigner::CreateNew(TForm::StaticClass());
        Form = Designer->Form();
        Designer->OnModified = [this] { ++ModifiedCount; };
        Report = Make<TQorReport>(Form, "Report1");
        Page = Make<TArrangeFailingPage>(Report, "Page1");
        Head = MainBand("Head", &TQorPage::SetHead);
        PageHead = MainBand("PageHead", &TQorPage::SetPageHead);
        Detail = MainBand("Detail", &TQorPage::SetDetail);
        PageFoot = MainBand("PageFoot", &TQorPage::SetPageFoot);
        Foot = MainBand("Foot", &TQorPage::SetFoot);
        Manager = new TQorPageManager(Application);
        Page->SetPageManager(Manager);
        Manager->SetPage(Page);
        Manager->SetPageDesigner(Designer.get());
        Page->OrderBands();
        Manager->UpdateLists();
    }

    void TearDown() override
    {
        Designer.reset();
        FakePrinterTest::TearDown();
    }

    template <class T>
    T* Make(TWinControl* parent, const QString& name)
    {
        auto* c = new T(Form);
        c->SetName(name);
        if (parent)
            c->SetParent(parent);
        return c;
    }
    template <class T>
    T* Make(TWinControl* parent, const char* name)
    {
        return Make<T>(parent, QString::fromLatin1(name));
    }

    TQorLevel* NewLevel(const QString& name) { return Make<TQorLevel>(Page, name + QStringLiteral("Level")); }

    TQorBand* MainBand(const char* name, void (TQorPage::*set)(TQorBand*))
    {
        auto* band = Make<TQorBand>(Page, name);
        band->SetBandName(band->Name());
        band->SetUpdatelevel(NewLevel(band->Name()));
        (Page->*set)(band);
        return band;
    }

    // An attached band of class T on owner; sub bands share the owner's level, the
    // others get one of their own.
    template <class T>
    T* Attach(const char* name, TQorBand* owner, bool above = false)
    {
        auto* band = Make<T>(Page, name);
        band->SetBandName(band->Name());
        band->SetBand(owner);
        if (auto* sub = dynamic_cast<TQorSubBand*>(band))
            sub->SetAbove(above);
        band->SetUpdatelevel(dynamic_cast<TQorSubBand*>(band) ? owner->Updatelevel() : NewLevel(band->Name()));
        band->SetOrderDirect(++NextOrder);
        Page->OrderBands();
        return band;
    }
    TQorSubBand* Sub(const char* name, TQorBand* owner, bool above = false)
    {
        return Attach<TQorSubBand>(name, owner, above);
    }
    TQorOverlayBand* Overlay(const char* name, bool first)
    {
        auto* band = Make<TQorOverlayBand>(Page, name);
        band->SetBandName(band->Name());
        band->SetUpdatelevel(NewLevel(band->Name()));
        band->SetFirst(first);
        band->SetOrderDirect(++NextOrder);
        Page->OrderBands();
        return band;
    }
    TQorGroup* Group(const char* name, int level)
    {
        auto* group = Make<TQorGroup>(Page, name);
        group->AddBands(Page);
        group->SetLevel(level);
        Page->OrderBands();
        return group;
    }
    TQorDataSourceGuide* Guide(const char* name)
    {
        auto* source = new TDataSource(Form);
        source->SetName(QString::fromLatin1(name));
        auto* guide = Make<TQorDataSourceGuide>(Page, QString::fromLatin1(name) + QStringLiteral("Guide"));
        guide->SetDataSource(source);
        return guide;
    }

    // Refills the lists and selects band's row.
    void Select(const TQorBand* band)
    {
        Manager->UpdateLists();
        const TStrings* items = Manager->BandList->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (items->Objects(i) == band) {
                Manager->BandList->SetItemIndex(i);
                return;
            }
        ADD_FAILURE() << "no row for " << band->Name().toStdString();
    }
    void SelectGroup(int row)
    {
        Manager->UpdateLists();
        Manager->grouplist->SetItemIndex(row);
    }

    // The band names of the band tree's rows, blank-separated.
    QString Rows() const
    {
        QStringList rows;
        const TStrings* items = Manager->BandList->Items();
        for (int i = 0; i < items->Count(); ++i)
            rows << items->Strings(i);
        return rows.join(QLatin1Char(' '));
    }
    std::vector<TQorBand*> BandRows() const
    {
        return std::vector<TQorBand*>(Page->Bands()->begin(), Page->Bands()->end());
    }

    TComponent* Named(const char* name) const { return Form->FindComponent(QString::fromLatin1(name)); }

    std::unique_ptr<TFormDesigner> Designer;
    TCustomForm* Form = nullptr;
    TQorReport* Report = nullptr;
    TArrangeFailingPage* Page = nullptr;
    TQorBand* Head = nullptr;
    TQorBand* PageHead = nullptr;
    TQorBand* Detail = nullptr;
    TQorBand* PageFoot = nullptr;
    TQorBand* Foot = nullptr;
    TQorPageManager* Manager = nullptr;
    int ModifiedCount = 0;
    // Bands made here keep the order they are made in among their siblings.
    int NextOrder = 0;
};
