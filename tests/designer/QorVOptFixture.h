#pragma once

#include "designer/QorVOpt.h"
#include "tests/designer/PAGEMANFixture.h"

#include "report/QorCtrl.h"
#include "report/QorVar.h"
#include "platform/app/Screen.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/data/FieldDefs.h"
#include "platform/data/MemDataSet.h"
#include "platform/rtl/Lists.h"

#include <functional>

// A dataset whose field list fails, as a broken connection does.
class TFailingDataSet : public TMemDataSet {
public:
    using TMemDataSet::TMemDataSet;

protected:
    void InternalInitFieldDefs() override { throw Exception(QStringLiteral("connection lost")); }
};

// The band manager's page with its data control center, and in-memory datasets whose
// data sources the page sees (FullDSList, FullDSNames) and guides.
class QorVOptTest : public PageManTest {
protected:
    void SetUp() override
    {
        PageManTest::SetUp();
        RegisterClass<TMemDataSet>();
        Screen->SetWidth(1024);
        Screen->SetPixelsPerInch(96);
        Manager->Perform(PM_DATAUPDATEVARS);
        Center = Manager->DataControl();
        ASSERT_NE(Center, nullptr);
    }
    void TearDown() override
    {
        if (Center && Center->Visible())
            Center->Hide();
        Screen->SetWidth(0);
        Screen->SetPixelsPerInch(0);
        PageManTest::TearDown();
    }

    // A dataset named name with the fields (string fields), its data source
    // name + "Source" and, unless guided is false, a guide on the page.
    TQorDataSourceGuide* Table(
        const QString& name, const QStringList& fields, bool guided = true, TMemDataSet* dataSet = nullptr)
    {
        auto* data = dataSet ? dataSet : new TMemDataSet(Form);
        for (const QString& field : fields)
            data->FieldDefs()->Add(field, ftString, 20);
        return Guided(name, data, guided);
    }
    // data named name, its data source name + "Source" seen by the page and, unless
    // guided is false, a guide on the page.
    TQorDataSourceGuide* Guided(const QString& name, TDataSet* data, bool guided = true)
    {
        data->SetName(name);
        auto* source = new TDataSource(Form);
        source->SetName(name + QStringLiteral("Source"));
        source->SetDataSet(data);
        Page->FullDSNames()->Add(source->Name());
        Page->FullDSList()->Add(source);
        if (!guided)
            return nullptr;
        auto* guide = Make<TQorDataSourceGuide>(Page, name + QStringLiteral("Guide"));
        guide->SetDataSource(source);
        guide->SetUpdateLevel(Detail->Updatelevel());
        return guide;
    }
    static QStringList Fields(const QString& stem, int count)
    {
        QStringList fields;
        for (int i = 1; i <= count; ++i)
            fields << stem + QString::number(i);
        return fields;
    }

    // The names of the page's automatic DB variables of guide, in variable order.
    QString AutoVars(const TQorDataSourceGuide* guide) const
    {
        std::vector<TQorDBVar*> vars;
        FillDsgVarList(guide, vars);
        QStringList names;
        for (const TQorDBVar* var : vars)
            names << var->Name();
        return names.join(QLatin1Char(' '));
    }
    static QString Rows(const TListBox* list)
    {
        QStringList rows;
        for (int i = 0; i < list->Items()->Count(); ++i)
            rows << list->Items()->Strings(i);
        return rows.join(QLatin1Char(' '));
    }
    static QString SelectedRows(const TListBox* list)
    {
        QStringList rows;
        for (int i = 0; i < list->Items()->Count(); ++i)
            if (list->Selected(i))
                rows << list->Items()->Strings(i);
        return rows.join(QLatin1Char(' '));
    }
    // Selects the rows of list whose texts are given.
    static void SelectRows(TListBox* list, const QStringList& texts)
    {
        for (int i = 0; i < list->Items()->Count(); ++i)
            list->SetSelected(i, texts.contains(list->Items()->Strings(i)));
        if (!texts.isEmpty())
            list->SetItemIndex(list->Items()->IndexOf(texts.last()));
    }
    // Refreshes and makes the guide of the row with that full name current.
    void Current(const QString& fullName)
    {
        Center->RefreshLists();
        for (size_t i = 0; i < Center->DsgList().size(); ++i)
            if (Center->DsgList()[i]->DataSourceName == fullName) {
                Center->DataSourceList->SetRow(int(i));
                Center->DataSourceListClick(Center->DataSourceList);
                return;
            }
        ADD_FAILURE() << "no guide row " << fullName.toStdString();
    }
    // The component the designer shows now.
    TPersistent* Selection() const
    {
        auto list = CreateSelectionList();
        Designer->GetSelections(*list);
        return list->Count() == 1 ? list->Items(0) : nullptr;
    }
    // A variable label showing var, on the detail band.
    TQorvarlabel* Show(TQorVar* var, const char* name)
    {
        auto* label = Make<TQorvarlabel>(Detail, name);
        label->SetVariable(var);
        return label;
    }

    TQorDSVariableOptions* Center = nullptr;
};
