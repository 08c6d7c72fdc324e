/*
 * Tests the concrete variable kinds (expression, date-time, page, DB and total) on a report that
 * the fixture builds fresh for each test. Each test puts a variable on the report's page and
 * checks how Initialize, the update mark and reads work together. The Update helper replays the
 * page's update of a level. The streaming test writes the form to text, reads it back and compares
 * a second round trip. The defaults test checks registered classes through their property info.
 */
#include "report/QorVar.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/DateTime.h"
#include "tests/report/QorRepFixture.h"

#include <gtest/gtest.h>

namespace {

class QorVarKinds : public QorRepTest {
protected:
    // The base fixture must set up first. Each test then gets its own form and report parts, and
    // Parts.Page is the parent of the variables made here.
    void SetUp() override
    {
        QorRepTest::SetUp();
        Form = NewForm();
        Parts = MakeReport(Form.get());
    }

    // The page's update of a variable's level.
    static void Update(TQorVar* var)
    {
        // UpdateLast runs before the mark, so the current value is saved as the last one. In
        // QorVarTest that order leaves last at "old" and now at "v1"; marking first would make
        // UpdateLast bring the value up before saving it.
        var->UpdateLast();
        var->SetUpdateMode(umNeedUpdate);
        var->UpdateData();
    }

    // Returns the message of the Exception that act throws, or "no exception" so a missing throw
    // shows up as a mismatched string. Exceptions of other types pass through.
    static QString MessageOf(const std::function<void()>& act)
    {
        try {
            act();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QStringLiteral("no exception");
    }

    TFormPtr Form;
    TReportParts Parts{};
};

TEST_F(QorVarKinds, ExpressionVariableTakesWhatItsHandlerStores)
{
    auto* var = Make<TQorExprVar>(Form.get(), Parts.Page, QStringLiteral("Expr"));
    EXPECT_EQ(var->Id(), vidExprVar);
    EXPECT_TRUE(var->Active());
    var->SetDataType(dtypeString);
    var->Initialize();

    // Without a handler the value stays as it was.
    Update(var);
    // A fresh, initialised string variable with no handler reads as an empty string.
    EXPECT_EQ(var->AsString(), QString());
    var->SetAsString(QStringLiteral("kept"));
    Update(var);
    EXPECT_EQ(var->AsString(), QStringLiteral("kept"));

    // The handler starts from an empty value; reading the variable inside it gives the
    // value being made.
    int calls = 0;
    QString seen;
    // The handler captures calls and seen by reference, so the test can count its runs and see the
    // value the handler was given.
    var->SetOnGetData(TGetDataEvent([&](TQorVar* v) {
        ++calls;
        seen = v->AsString();
        v->SetAsString(QStringLiteral("made %1").arg(calls));
    }));
    var->SetUpdateMode(umNeedUpdate);
    // The first read runs the pending update through the handler. The second read returns the
    // stored "made 1" because the mark was cleared, so calls stays at 1.
    EXPECT_EQ(var->AsString(), QStringLiteral("made 1"));
    EXPECT_EQ(var->AsString(), QStringLiteral("made 1"));
    // Empty rather than "kept", which shows the handler starts from an empty value.
    EXPECT_EQ(seen, QString());
    EXPECT_EQ(calls, 1);

    // A handler failure passes unchanged.
    var->SetOnGetData(TGetDataEvent([](TQorVar*) { throw Exception(QStringLiteral("handler")); }));
    var->SetUpdateMode(umNeedUpdate);
    EXPECT_EQ(MessageOf([&] { var->AsString(); }), QStringLiteral("handler"));

    // Re-entering the update is a circular reference.
    var->SetOnGetData(TGetDataEvent([](TQorVar* v) { v->UpdateData(); }));
    var->SetUpdateMode(umNeedUpdate);
    EXPECT_EQ(MessageOf([&] { var->AsString(); }), QStringLiteral("Circular variable reference for variable: Expr"));
}

TEST_F(QorVarKinds, ExpressionVariableReadBeforeInitializeRaisesAndWorksOnceInitialised)
{
    auto* var = Make<TQorExprVar>(Form.get(), Parts.Page, QStringLiteral("Expr"));
    var->SetDataType(dtypeInteger);
    var->SetOnGetData(TGetDataEvent([](TQorVar* v) { v->SetAsInteger(42); }));
    var->SetUpdateMode(umNeedUpdate);
    // Without Initialize there is no value yet, so the read raises the bad-datatype error naming
    // the variable.
    EXPECT_EQ(MessageOf([&] { var->AsInteger(); }), QStringLiteral("Datatype is bad for variable: Expr"));
    // The failed read must not leave the mode at updating. Otherwise the direct UpdateData below
    // would report a circular reference.
    EXPECT_NE(var->UpdateMode(), umUpdating);
    EXPECT_EQ(MessageOf([&] { var->UpdateData(); }), QStringLiteral("Datatype is bad for variable: Expr"))
        << "not a circular reference";
    // The mark is still pending after Initialize, so the next read runs the handler and gets 42.
    var->Initialize();
    EXPECT_EQ(var->AsInteger(), 42);
}

TEST_F(QorVarKinds, DesignedExpressionVariableIsInactive)
{
    // A form from NewForm(true) makes the expression variable report itself inactive.
    TFormPtr form = NewForm(true);
    TReportParts r = MakeReport(form.get());
    auto* var = Make<TQorExprVar>(form.get(), r.Page, QStringLiteral("Expr"));
    EXPECT_FALSE(var->Active());
}

TEST_F(QorVarKinds, DateTimeVariableKeepsTheStartTime)
{
    auto* var = Make<TQorDateTimeVar>(Form.get(), Parts.Page, QStringLiteral("When"));
    EXPECT_EQ(var->Id(), vidDateTimeVar);
    EXPECT_EQ(var->DataType(), dtypeDateTime);
    EXPECT_TRUE(var->Active());
    // Initialize stamps the start time, so the value must lie between the two Now readings. The
    // same time is copied into DataLast.
    const double before = Now();
    var->Initialize();
    const double after = Now();
    const double start = var->AsDateTime();
    EXPECT_GE(start, before);
    EXPECT_LE(start, after);
    EXPECT_EQ(double(var->DataLast()->AsDateTime()), start);
    // Three page updates leave the stamped start time unchanged.
    for (int i = 0; i < 3; ++i)
        Update(var);
    EXPECT_EQ(double(var->AsDateTime()), start);
}

TEST_F(QorVarKinds, PageVariableCountsTheUpdatesOfItsLevel)
{
    auto* var = Make<TQorPageVar>(Form.get(), Parts.Page, QStringLiteral("PageNo"));
    EXPECT_EQ(var->Id(), vidPageVar);
    EXPECT_EQ(var->DataType(), dtypeInteger);
    var->Initialize();
    // One update counts to 1, and the integer reads back as the string "1".
    Update(var);
    EXPECT_EQ(var->AsString(), QStringLiteral("1"));
    var->SetUpdateMode(umNeedUpdate);
    // Marking alone does not count. The read runs the pending update and brings the count to 2,
    // and the next read does not count again.
    EXPECT_EQ(var->AsInteger(), 2) << "a read brings it up";
    EXPECT_EQ(var->AsInteger(), 2);
    var->SetUpdateMode(umNeedUpdate);
    // ResetData of a marked variable empties it to 0 and null, and the next update counts again
    // from 1.
    var->ResetData();
    EXPECT_EQ(var->AsInteger(), 0);
    EXPECT_TRUE(var->IsNull());
    Update(var);
    EXPECT_EQ(var->AsInteger(), 1);
}

TEST_F(QorVarKinds, KindsStreamAndTakeTheirDefaultLevels)
{
    // The data source is named so that the DB variable's reference to it can be written to the
    // form text and resolved again.
    auto* source = new TDataSource(Form.get());
    source->SetName(QStringLiteral("DataSource1"));
    auto* db = Make<TQorDBVar>(Form.get(), Parts.Page, QStringLiteral("CustNo"));
    db->SetDataSource(source);
    db->SetDataField(QStringLiteral("CustNo"));
    auto* expr = Make<TQorExprVar>(Form.get(), Parts.Page, QStringLiteral("Expr"));
    expr->SetDataType(dtypeCurrency);
    Make<TQorDateTimeVar>(Form.get(), Parts.Page, QStringLiteral("When"));
    Make<TQorPageVar>(Form.get(), Parts.Page, QStringLiteral("PageNo"));
    auto* total = Make<TQorTotalvar>(Form.get(), Parts.Page, QStringLiteral("Total"));
    total->SetVariable(db);
    total->SetIgnoreNulls(true);
    total->SetUpdateLevel(Parts.Foot->Updatelevel());

    // Written without levels, read with the default ones, which then stream.
    TFormPtr read = ReadForm(WriteComponentText(Form.get()));
    const QString text = WriteComponentText(read.get());
    EXPECT_EQ(WriteComponentText(ReadForm(text).get()), text);

    auto* page = Find<TQorGrouppage>(read.get(), "Page1");
    const auto levelOf = [&](const char* name) { return Find<TQorVar>(read.get(), name)->UpdateLevel()->Name(); };
    EXPECT_EQ(levelOf("CustNo"), QStringLiteral("DetailLevel"));
    EXPECT_EQ(levelOf("Expr"), QStringLiteral("DetailLevel"));
    EXPECT_EQ(levelOf("When"), QStringLiteral("HeadLevel"));
    EXPECT_EQ(levelOf("PageNo"), QStringLiteral("PageHeadLevel"));
    EXPECT_EQ(levelOf("Total"), QStringLiteral("FootLevel"));
    auto* readDb = Find<TQorDBVar>(read.get(), "CustNo");
    EXPECT_EQ(readDb->DataSource(), Find<TDataSource>(read.get(), "DataSource1"));
    EXPECT_EQ(readDb->DataField(), QStringLiteral("CustNo"));
    EXPECT_EQ(Find<TQorExprVar>(read.get(), "Expr")->DataType(), dtypeCurrency);
    auto* readTotal = Find<TQorTotalvar>(read.get(), "Total");
    EXPECT_EQ(readTotal->Variable(), readDb);
    EXPECT_TRUE(readTotal->IgnoreNulls());
    // Only the total variable joins the page's TotalVars. VarList holds all five variables in the
    // order they were made.
    EXPECT_EQ(Names(page->TotalVars()), QStringLiteral("Total"));
    EXPECT_EQ(Names(page->VarList()), QStringLiteral("CustNo Expr When PageNo Total"));
}

TEST_F(QorVarKinds, KindsStartAtTheirDefaults)
{
    // Published properties that start at their declared default and stay out of form files.
    const std::pair<const char*, const char*> omitted[] = {{"TQorDBVar", "DataField"}, {"TQorDBVar", "DataSource"},
        {"TQorExprVar", "DataType"}, {"TQorExprVar", "OnGetData"}, {"TQorTotalvar", "Variable"},
        {"TQorTotalvar", "IgnoreNulls"}, {"TQorDateTimeVar", "UpdateLevel"}, {"TQorPageVar", "UpdateLevel"}};
    // Each class is created through the registry with Form as owner. The property must exist and
    // must be either not stored or at its default, so it is left out of form text.
    for (const auto& [cls, name] : omitted) {
        TObjectPtr<TObject> made(FindClass(QString::fromLatin1(cls)).CreateInstance(Form.get()));
        const TPropInfo* prop = GetPropInfo(made.get(), QString::fromLatin1(name));
        ASSERT_NE(prop, nullptr) << cls << "." << name;
        EXPECT_TRUE(!prop->IsStored(*made) || prop->IsDefaultValue(*made)) << cls << "." << name;
    }

    // These variables are constructed directly, with no page. The DB variable is inactive with no
    // field, and the total starts as a non-currency float with an empty DataNowList.
    auto* db = new TQorDBVar(Form.get());
    EXPECT_EQ(db->Id(), vidDBVar);
    EXPECT_FALSE(db->Active());
    EXPECT_EQ(db->Field(), nullptr);
    EXPECT_EQ(db->FieldDataType(), ftUnknown);
    EXPECT_EQ(db->DisplayText(), QString());
    auto* total = new TQorTotalvar(Form.get());
    EXPECT_EQ(total->Id(), vidTotalVar);
    EXPECT_TRUE(total->DataNowList().empty());
    EXPECT_FALSE(total->IgnoreNulls());
    EXPECT_FALSE(total->IsCurrency());
    EXPECT_EQ(total->DataType(), dtypeFloat);
}

} // namespace
