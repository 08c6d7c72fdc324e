/*
 * Tests the base variable's life cycle: lazy updates driven by the update mode, and the two value
 * slots, DataNow for the current value and DataLast for the previous one. Initialize picks the
 * value class from the data type, and reading before Initialize raises an error. The later tests
 * cover how switching running on and off resets variables, which level a loaded variable gets by
 * default, what happens when a level is freed, and how variables and levels register with their
 * page. TCountingVar gives the update a visible, counted result so the table test can trace each
 * operation.
 */
#include "tests/report/QorRepFixture.h"

#include "report/QorConst.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A string variable whose update makes the value "v" followed by the number of updates.
class TCountingVar : public TQorVar {
public:
    explicit TCountingVar(TComponent* owner) : TQorVar(owner) { SetDataType(dtypeString); }

    // The update returns at once unless the variable is marked. During the work the mode is
    // umUpdating, so a read inside the update returns the value being made. The mode ends at
    // umNoUpdate, which clears the mark.
    void UpdateData() override
    {
        if (UpdateMode() != umNeedUpdate)
            return;
        SetUpdateMode(umUpdating);
        ++Updates;
        DataNow()->SetAsString(QStringLiteral("v%1").arg(Updates));
        SetUpdateMode(umNoUpdate);
    }

    // The number of updates done so far. It feeds the value text and is checked against each case.
    int Updates = 0;
};

class QorVar : public QorRepTest {};

TEST_F(QorVar, UpdatesLazilyAndOnlyWhenMarked)
{
    // Each case names an action, then the expected current and last values, the null flag, the
    // mode right after the action and the update count.
    struct Case {
        const char* what;
        std::function<void(TCountingVar& v)> act;
        const char* now;
        const char* last;
        bool null;
        TQorUpdateMode mode;
        int updates;
    } cases[] = {
        {"an unmarked read fetches nothing", [](TCountingVar& v) { v.AsString(); }, "old", "last", false, umNoUpdate,
            0},
        {"a marked read updates once for two reads",
            [](TCountingVar& v) {
                v.SetUpdateMode(umNeedUpdate);
                TQorData* first = v.DataNow();
                v.AsString();
                EXPECT_EQ(v.DataNow(), first);
            },
            "v1", "last", false, umNoUpdate, 1},
        {"a read while updating returns the value being made",
            [](TCountingVar& v) {
                // While updating, a read returns the stored "old" without running an update, and
                // the mode stays at umUpdating.
                v.SetUpdateMode(umUpdating);
                EXPECT_EQ(v.AsString(), "old");
            },
            "old", "last", false, umUpdating, 0},
        {"ResetData of an unmarked variable changes nothing", [](TCountingVar& v) { v.ResetData(); }, "old", "last",
            false, umNoUpdate, 0},
        {"ResetData of a marked variable empties it and sets null",
            [](TCountingVar& v) {
                v.SetUpdateMode(umNeedUpdate);
                v.ResetData();
            },
            "", "last", true, umNoUpdate, 0},
        {"UpdateLast brings a marked value up first",
            [](TCountingVar& v) {
                v.SetUpdateMode(umNeedUpdate);
                v.UpdateLast();
            },
            "v1", "v1", false, umNoUpdate, 1},
        {"ReverseUpdate copies the last value back", [](TCountingVar& v) { v.ReverseUpdate(); }, "last", "last", false,
            umNoUpdate, 0},
        {"Reset brings a marked value up, then empties it",
            [](TCountingVar& v) {
                // Reset runs the pending update (count 1) and then empties the value. Unlike
                // ResetData, it leaves the null flag false.
                v.SetUpdateMode(umNeedUpdate);
                v.Reset();
            },
            "", "last", false, umNoUpdate, 1},
        {"a setter runs the pending update and overwrites it",
            [](TCountingVar& v) {
                // The setter first runs the pending update, so the count is 1, and then overwrites
                // its "v1" with "new".
                v.SetUpdateMode(umNeedUpdate);
                v.SetAsString(QStringLiteral("new"));
            },
            "new", "last", false, umNoUpdate, 1},
        {"a page's update: UpdateLast, mark, UpdateData",
            [](TCountingVar& v) {
                v.UpdateLast();
                v.SetUpdateMode(umNeedUpdate);
                v.UpdateData();
            },
            "v1", "old", false, umNoUpdate, 1},
    };
    // Every case starts from a fresh variable whose current value is "old" and whose last value is
    // "last", so no case affects another.
    for (const auto& c : cases) {
        TCountingVar v(nullptr);
        v.Initialize();
        v.DataNow()->SetAsString(QStringLiteral("old"));
        v.DataLast()->SetAsString(QStringLiteral("last"));
        c.act(v);
        // The mode and the count are checked before the mark is cleared, because a later AsString
        // on a marked variable would run another update.
        EXPECT_EQ(v.UpdateMode(), c.mode) << c.what;
        EXPECT_EQ(v.Updates, c.updates) << c.what;
        v.SetUpdateMode(umNoUpdate);
        EXPECT_EQ(v.AsString(), QString::fromLatin1(c.now)) << c.what;
        EXPECT_EQ(v.DataLast()->AsString(), QString::fromLatin1(c.last)) << c.what;
        EXPECT_EQ(v.IsNull(), c.null) << c.what;
    }
}

TEST_F(QorVar, BaseUpdatePassesToNoUpdateAndKeepsTheValue)
{
    // The base class's update makes no new value: the mark clears to umNoUpdate and 7 is kept.
    TQorVar v(nullptr);
    v.SetDataType(dtypeInteger);
    v.Initialize();
    v.SetAsInteger(7);
    v.SetUpdateMode(umNeedUpdate);
    EXPECT_EQ(v.AsInteger(), 7);
    EXPECT_EQ(v.UpdateMode(), umNoUpdate);
}

TEST_F(QorVar, InitializeChoosesTheValueClass)
{
    const std::pair<TQorDataTypes, const char*> cases[] = {
        {dtypeUnknown, "TQorUnknown"},
        {dtypeString, "TQorString"},
        {dtypeFloat, "TQorFloat"},
        {dtypeInteger, "TQorInteger"},
        {dtypeBoolean, "TQorBoolean"},
        {dtypeDateTime, "TQorDateTime"},
        {dtypeBlob, "TQorBlob"},
        {dtypeMemo, "TQorMemo"},
        {dtypeGraphic, "TQorGraphic"},
        {dtypeCurrency, "TQorCurrency"},
    };
    // Both slots get the class that matches the type. Initialized is false only for the unknown
    // type, and a variable without an owner ends Initialize unmarked.
    for (const auto& [type, cls] : cases) {
        TQorVar v(nullptr);
        v.SetDataType(type);
        v.Initialize();
        EXPECT_EQ(v.DataNow()->ClassName(), cls);
        EXPECT_EQ(v.DataLast()->ClassName(), cls);
        EXPECT_EQ(v.Initialized(), type != dtypeUnknown) << cls;
        EXPECT_EQ(v.UpdateMode(), umNoUpdate) << cls;
    }
    // A variable left at the unknown type reads as the fixed warning text.
    TQorVar unknown(nullptr);
    unknown.Initialize();
    EXPECT_EQ(unknown.AsString(), "Unknown type, check to see if field exists.");
}

TEST_F(QorVar, ReadingBeforeInitializeRaisesNamingTheVariable)
{
    TFormPtr form = NewForm();
    // Read before Initialize, the variable raises an error naming "Var1", and Data stays null.
    auto* v = Make<TQorVar>(form.get(), nullptr, "Var1");
    try {
        v->AsString();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Datatype is bad for variable: Var1");
    }
    EXPECT_EQ(v->Data(), nullptr);
}

TEST_F(QorVar, RunningOffReinitialisesAndDesignTimeInitializeMarksForUpdate)
{
    // On the form from NewForm(true), Initialize marks the variable as needing an update.
    TFormPtr form = NewForm(true);
    auto* v = Make<TQorVar>(form.get(), nullptr, "Var1");
    v->SetDataType(dtypeString);
    v->Initialize();
    EXPECT_EQ(v->UpdateMode(), umNeedUpdate);
    v->SetUpdateMode(umNoUpdate);
    v->SetAsString(QStringLiteral("kept"));
    TQorData* value = v->DataNow();
    // Switching running on keeps the same value object, and Initialize while running leaves the
    // variable unmarked.
    v->SetRunning(true);
    EXPECT_EQ(v->DataNow(), value);
    v->Initialize();
    EXPECT_EQ(v->UpdateMode(), umNoUpdate);
    v->SetAsString(QStringLiteral("kept"));
    // Switching running off initialises the variable again. It ends marked and empty, and the
    // "kept" string is lost.
    v->SetRunning(false);
    EXPECT_EQ(v->UpdateMode(), umNeedUpdate);
    EXPECT_EQ(v->AsString(), "");
}

TEST_F(QorVar, LoadedVariablesTakeTheDetailLevel)
{
    // Var1 stores no level and so takes the level of the page's Detail band. Var2 keeps the level
    // it stores, and Loose, which is outside any page, gets none.
    TFormPtr form = ReadForm(QStringLiteral("object Form1: TForm\n"
                                            "  object Report1: TQorReport\n"
                                            "    object Page1: TQorGrouppage\n"
                                            "      Detail = Detail\n"
                                            "      object Detail: TQorBand\n"
                                            "        Updatelevel = DetailLevel\n"
                                            "      end\n"
                                            "      object DetailLevel: TQorLevel\n"
                                            "      end\n"
                                            "      object OwnLevel: TQorLevel\n"
                                            "      end\n"
                                            "      object Var1: TQorVar\n"
                                            "      end\n"
                                            "      object Var2: TQorVar\n"
                                            "        UpdateLevel = OwnLevel\n"
                                            "      end\n"
                                            "    end\n"
                                            "  end\n"
                                            "  object Loose: TQorVar\n"
                                            "  end\n"
                                            "end\n"));
    EXPECT_EQ(Find<TQorVar>(form.get(), "Var1")->UpdateLevel(), Find<TQorLevel>(form.get(), "DetailLevel"));
    EXPECT_EQ(Find<TQorVar>(form.get(), "Var2")->UpdateLevel(), Find<TQorLevel>(form.get(), "OwnLevel"));
    EXPECT_EQ(Find<TQorVar>(form.get(), "Loose")->UpdateLevel(), nullptr);
}

TEST_F(QorVar, FreedLevelLeavesVariablesWithoutLevelAndWithoutVarChanged)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    // The manager counts variable-change notices. Setting a level on a variable of a managed page
    // sends exactly one.
    auto* manager = Make<TCountingManager>(form.get(), nullptr, "Manager");
    int& varChanged = manager->VarChanged;
    r.Page->SetPageManager(manager);
    auto* level = Make<TQorLevel>(form.get(), r.Page, "Level9");
    auto* var = Make<TQorVar>(form.get(), r.Page, "Var1");
    var->SetUpdateLevel(level);
    EXPECT_EQ(varChanged, 1);
    // A variable owned elsewhere hears of it as well.
    TFormPtr other = NewForm();
    // This variable is owned by another form but has r.Page as its parent, and the level still
    // clears it when freed.
    auto* stranger = Make<TQorVar>(other.get(), r.Page, "Stranger");
    stranger->SetUpdateLevel(level);
    varChanged = 0;
    // Freeing the level clears it from both variables without any notice, and the page keeps only
    // its five default levels.
    Free(level);
    EXPECT_EQ(var->UpdateLevel(), nullptr);
    EXPECT_EQ(stranger->UpdateLevel(), nullptr);
    EXPECT_EQ(varChanged, 0);
    EXPECT_EQ(Names(r.Page->Levels()), "HeadLevel PageHeadLevel DetailLevel PageFootLevel FootLevel");
    // Freeing the stranger takes it off the page's VarList, leaving only Var1.
    Free(stranger);
    EXPECT_EQ(Names(r.Page->VarList()), "Var1");
}

TEST_F(QorVar, VariablesAndLevelsRegisterWithTheirPage)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    TReportParts second = MakeReport(form.get(), QStringLiteral("b"));
    auto* var = Make<TQorVar>(form.get(), r.Page, "Var1");
    auto* level = Make<TQorLevel>(form.get(), r.Page, "Level1");
    EXPECT_EQ(Names(r.Page->VarList()), "Var1");
    EXPECT_EQ(r.Page->TotalVars(), nullptr);
    // Moved straight to another page: the old page lets go.
    var->SetParent(second.Page);
    level->SetParent(second.Page);
    EXPECT_EQ(r.Page->VarList(), nullptr);
    EXPECT_EQ(Names(second.Page->VarList()), "Var1");
    EXPECT_EQ(Names(r.Page->Levels()), "HeadLevel PageHeadLevel DetailLevel PageFootLevel FootLevel");
    EXPECT_EQ(level->Page(), second.Page);
    // A variable accepts any parent and then registers nowhere.
    var->SetParent(form.get());
    EXPECT_EQ(var->Parent(), form.get());
    EXPECT_EQ(second.Page->VarList(), nullptr);
    var->SetParent(nullptr);
    EXPECT_EQ(var->Parent(), nullptr);
}

} // namespace
