#pragma once

#include "report/QorRep.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/Forms.h"
#include "platform/data/DataSource.h"
#include "tests/output/FakePrinterFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/RegistryNames.h"

#include <memory>

using TFormPtr = TObjectPtr<TForm>;

// Stands in for the band manager: counts the messages the page sends and posts it.
class TCountingManager : public TForm {
public:
    explicit TCountingManager(TComponent* owner) : TForm(owner) {}

    void WndProc(TMessage& message) override
    {
        if (message.Msg == PM_VARCHANGED)
            ++VarChanged;
        if (message.Msg == PM_UPDATEFORM)
            ++UpdateForm;
        TForm::WndProc(message);
    }

    int VarChanged = 0;
    int UpdateForm = 0;
};

// Report models on a form of their own. Page setups read the current printer when they
// are made: no printer is installed, so that what they hold does not depend on the machine.
class QorRepTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        Printer().SetBackends({Fake});
        RegisterClass<TDataSource>();
    }

    static TFormPtr NewForm(bool designing = false)
    {
        TFormPtr form(new TForm(nullptr));
        form->SetName(QStringLiteral("Form1"));
        if (designing)
            form->SetDesigning(true);
        return form;
    }

    template <class T>
    static T* Make(TComponent* owner, TWinControl* parent, const QString& name)
    {
        auto* c = new T(owner);
        c->SetName(name);
        if (parent)
            c->SetParent(parent);
        return c;
    }

    template <class T = TQorBand>
    static T* MakeBand(TComponent* owner, TQorPage* page, const QString& name, TQorBand* attachedTo = nullptr)
    {
        T* band = Make<T>(owner, page, name);
        if (attachedTo)
            band->SetBand(attachedTo);
        return band;
    }

    // A report with one group page and its five main bands, each with a level.
    struct TReportParts {
        TQorReport* Report;
        TQorGrouppage* Page;
        TQorBand* Head;
        TQorBand* PageHead;
        TQorBand* Detail;
        TQorBand* PageFoot;
        TQorBand* Foot;
    };

    // A second report on the same form takes a suffix for its names.
    static TReportParts MakeReport(TForm* form, const QString& suffix = {})
    {
        TReportParts r;
        r.Report = Make<TQorReport>(form, form, QStringLiteral("Report1") + suffix);
        r.Page = Make<TQorGrouppage>(form, r.Report, QStringLiteral("Page1") + suffix);
        auto main = [&](const char* name, void (TQorPage::*set)(TQorBand*)) {
            TQorBand* band = MakeBand(form, r.Page, QString::fromLatin1(name) + suffix);
            auto* level = Make<TQorLevel>(form, r.Page, band->Name() + QStringLiteral("Level"));
            band->SetUpdatelevel(level);
            (r.Page->*set)(band);
            return band;
        };
        r.Head = main("Head", &TQorPage::SetHead);
        r.PageHead = main("PageHead", &TQorPage::SetPageHead);
        r.Detail = main("Detail", &TQorPage::SetDetail);
        r.PageFoot = main("PageFoot", &TQorPage::SetPageFoot);
        r.Foot = main("Foot", &TQorPage::SetFoot);
        return r;
    }

    template <class T>
    static T* Find(TComponent* form, const char* name)
    {
        return As<T>(form->FindComponent(QString::fromLatin1(name)));
    }

    static TFormPtr ReadForm(const QString& text)
    {
        TFormPtr form(new TForm(nullptr));
        ReadComponentText(text, form.get());
        return form;
    }
};
