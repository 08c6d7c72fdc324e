#pragma once

#include "tests/report/QorRepFixture.h"

#include "platform/app/Messages.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/StdCtrls.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"

#include <QStringList>
#include <memory>

// The form designer's side that the design surface talks to: counts the changes it is
// told of.
class TCountingDesigner : public TDesignerHook {
public:
    void Modified() override { ++Changes; }
    int Changes = 0;
};

// A design companion that logs the calls the report engine makes, one line each, and
// accepts drops only from the object it is given.
class TLoggingCompanion : public TQorRptDsgn {
public:
    explicit TLoggingCompanion(QStringList* log) : FLog(log) {}
    ~TLoggingCompanion() override { *FLog << QStringLiteral("freed"); }

    void RepositionButtons() override { *FLog << QStringLiteral("RepositionButtons"); }
    void SetMinMax() override { *FLog << QStringLiteral("SetMinMax"); }
    void CreatePageManager() override { *FLog << QStringLiteral("CreatePageManager"); }
    void RulerXY(int x, int y) override { *FLog << QStringLiteral("RulerXY %1,%2").arg(x).arg(y); }
    void RulerUpdate() override { *FLog << QStringLiteral("RulerUpdate"); }
    void RulerInvalid() override { *FLog << QStringLiteral("RulerInvalid"); }
    bool QorDropOK(TObject* source) override { return source && source == Droppable; }
    void QorDroplabels(TObject* source, TObject* band, int x, int y) override
    {
        *FLog << QStringLiteral("QorDroplabels %1 %2 %3,%4")
                     .arg(source == Droppable ? QStringLiteral("droppable") : QStringLiteral("other"))
                     .arg(dynamic_cast<TComponent*>(band) ? static_cast<TComponent*>(band)->Name() : QString())
                     .arg(x)
                     .arg(y);
    }

    TObject* Droppable = nullptr;

private:
    QStringList* FLog;
};

// Stands in for the band manager: on PM_SETDATALISTS it lists the data sources given
// to it into the page's lists, as the band manager lists those the designer sees.
class TListingManager : public TForm {
public:
    explicit TListingManager(TComponent* owner) : TForm(owner) {}

    void WndProc(TMessage& message) override
    {
        if (message.Msg == PM_SETDATALISTS && Page)
            for (TDataSource* source : Sources) {
                Page->FullDSList()->Add(source);
                Page->FullDSNames()->Add(source->Owner()->Name() + QLatin1Char('.') + source->Name());
            }
        if (message.Msg == PM_DATAUPDATEVARS)
            ++DataUpdateVars;
        if (message.Msg == PM_UPDATEFORM)
            ++UpdateForm;
        TForm::WndProc(message);
    }

    TQorPage* Page = nullptr;
    std::vector<TDataSource*> Sources;
    int DataUpdateVars = 0;
    int UpdateForm = 0;
};

// A designed form with a counting designer; reports dropped on it get a logging
// companion.
class QorDesignTest : public QorRepTest {
protected:
    void SetUp() override
    {
        QorRepTest::SetUp();
        Clipboard().Clear();
        FSavedCreate = QorDesignCreate;
        QorDesignCreate = [this](TQorReport* report) {
            auto* companion = new TLoggingCompanion(&Log);
            report->SetRepDesign(companion);
            Companions.push_back(companion);
        };
        Form = NewForm(true);
        Form->SetDesigner(&Designer);
    }

    void TearDown() override
    {
        Form.reset();
        DispatchPostedMessages();
        QorDesignCreate = FSavedCreate;
        Clipboard().Clear();
        QorRepTest::TearDown();
    }

    // Delivers posted messages until none is left, as the design host's event loop does.
    static void Settle()
    {
        for (int i = 0; i < 20 && PostedMessageCount() > 0; ++i)
            DispatchPostedMessages();
    }

    // A report dropped on the form as the design host drops one: made, named, parented.
    TQorReport* Drop(const QString& name = QStringLiteral("Report1"))
    {
        auto* report = new TQorReport(Form.get());
        report->SetName(name);
        report->SetParent(Form.get());
        Settle();
        return report;
    }

    TLoggingCompanion* CompanionOf(const TQorReport* report) const
    {
        return dynamic_cast<TLoggingCompanion*>(report->RepDesign());
    }

    // The calls logged since the last Take.
    QStringList Take()
    {
        QStringList taken = Log;
        Log.clear();
        return taken;
    }

    TCountingDesigner Designer;
    TFormPtr Form;
    QStringList Log;
    std::vector<TLoggingCompanion*> Companions;

private:
    TQorDesignCreate FSavedCreate;
};
