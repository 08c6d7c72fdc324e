/*
 * Tests a total variable fed by an expression variable whose data event answers the string in
 * Next, or a null value when Next is "null". The fixture builds a five-level report, numbers the
 * levels in list order and makes the page head a header. Start types the source and initializes
 * the source and then the total. Update replays the page's order of calls for one value:
 * UpdateLast, then marking and UpdateData. Level prints one level's sum/count/min/max, and the
 * tests cover accumulation per level, level operations, lazy fetching, invalid access, circular
 * reads and the link to the source.
 */
#include "report/QorVar.h"

#include "report/QorCurr.h"
#include "report/QorFloat.h"
#include "tests/report/QorRepFixture.h"

#include <gtest/gtest.h>

namespace {

// Levels of the report made by MakeReport, numbered as a run numbers them.
enum { HeadLevel, PageHeadLevel, DetailLevel, PageFootLevel, FootLevel, LevelCount };

class QorVarTotal : public QorRepTest {
protected:
    void SetUp() override
    {
        QorRepTest::SetUp();
        Form = NewForm();
        Parts = MakeReport(Form.get());
        const TQorList<TQorLevel>& levels = *Parts.Page->Levels();
        // The enum above indexes this list, so a report of another shape stops the test here.
        ASSERT_EQ(levels.size(), std::size_t(LevelCount));
        for (std::size_t i = 0; i < levels.size(); ++i)
            levels[i]->SetLevel(int(i));
        // A header level never accumulates: AccumulatesPerLevel expects it to stay 0/0/0/0 in
        // every case.
        levels[PageHeadLevel]->SetIsHeader(true);
        Source = Make<TQorExprVar>(Form.get(), Parts.Page, QStringLiteral("Source"));
        // The event reads Next each time the source fetches, so a caller only has to set Next
        // before the total asks for data.
        Source->SetOnGetData(TGetDataEvent([this](TQorVar* var) {
            if (Next == QLatin1String("null"))
                var->SetIsNull(true);
            else
                var->SetAsString(Next);
        }));
        Total = Make<TQorTotalvar>(Form.get(), Parts.Page, QStringLiteral("Total"));
        Total->SetVariable(Source);
    }

    // The total is initialized after its source. Its data type then follows the source: a currency
    // source gives a currency total, and every other type gives a float total.
    void Start(TQorDataTypes sourceType)
    {
        Source->SetDataType(sourceType);
        Source->Initialize();
        Total->Initialize();
    }

    // The page's update of the total's level with the source's next value.
    void Update(const QString& value)
    {
        // UpdateLast copies the current levels into the last list before the new value is added.
        // After Update("2") and then Update("3"), the last list of the detail level holds 2/1/2/2,
        // not 5/2/2/3.
        Next = value;
        Source->SetUpdateMode(umNeedUpdate);
        Total->UpdateLast();
        // Without this mark, UpdateData does not fetch the source's new value.
        Total->SetUpdateMode(umNeedUpdate);
        Total->UpdateData();
    }

    QString Level(int level, bool last = false)
    {
        const auto get = [&](TQorTotalType type) {
            return last ? Total->GetLevelLast(level, type) : Total->GetLevelNow(level, type);
        };
        // For example, the values 1, 2.5 and -3 print as "0.5/3/-3/2.5".
        return QStringLiteral("%1/%2/%3/%4")
            .arg(get(ttSum)->AsString(), get(ttCount)->AsString(), get(ttMin)->AsString(), get(ttMax)->AsString());
    }

    TFormPtr Form;
    TReportParts Parts{};
    TQorExprVar* Source = nullptr;
    TQorTotalvar* Total = nullptr;
    QString Next;
};

TEST_F(QorVarTotal, AccumulatesPerLevel)
{
    struct Case {
        const char* Name;
        TQorDataTypes SourceType;
        bool IgnoreNulls;
        // Source values; "r<n>" marks level n for reset, "rev" undoes the last update.
        const char* Steps;
        const char* Levels; // sum/count/min/max of levels 0, 2, 4 (alike), then of level 3
    };
    // Worked case "1 2 r3 3 4": levels 0, 2 and 4 add all four values, giving 10/4/1/4. The mark
    // on level 3 empties it just before 3 is added, so it ends at 3+4, or 7/2/3/4. In the case
    // with "rev", the mark is given back, so 5 lands on an emptied level 3.
    const Case cases[] = {
        {"a series", dtypeFloat, false, "1 2.5 -3", "0.5/3/-3/2.5 0.5/3/-3/2.5"},
        {"a reset applies before the next value is added", dtypeFloat, false, "1 2 r3 3 4", "10/4/1/4 7/2/3/4"},
        {"a reset marked twice empties once", dtypeFloat, false, "5 r3 r3 6", "11/2/5/6 6/1/6/6"},
        {"nulls are added as their value", dtypeFloat, false, "1 null 2", "3/3/0/2 3/3/0/2"},
        {"ignored nulls change nothing", dtypeFloat, true, "1 null 2 null", "3/2/1/2 3/2/1/2"},
        {"integers", dtypeInteger, false, "7 -2 r3 4", "9/3/-2/7 4/1/4/4"},
        {"currency", dtypeCurrency, false, "1.25 2.5 r3 0.0001", "3.7501/3/0.0001/2.5 0.0001/1/0.0001/0.0001"},
        {"booleans count their Trues", dtypeBoolean, false, "True False True True", "3/4/0/1 3/4/0/1"},
        {"strings only count", dtypeString, false, "abc def ghi", "0/3/0/0 0/3/0/0"},
        {"a reverted update takes its pending reset back", dtypeFloat, false, "1 r3 2 rev 5", "6/2/1/5 5/1/5/5"},
    };
    for (const Case& c : cases) {
        // Names the case in any failure reported from this loop.
        SCOPED_TRACE(c.Name);
        // Start re-initializes the levels, so each case's expected numbers count only its own
        // steps.
        Total->SetIgnoreNulls(c.IgnoreNulls);
        Start(c.SourceType);
        for (const QString& step : QString::fromLatin1(c.Steps).split(QLatin1Char(' '))) {
            // "rev" is tested before the "r" prefix because it also starts with r.
            if (step == QLatin1String("rev"))
                Total->ReverseUpdate();
            else if (step.startsWith(QLatin1Char('r')))
                Total->ResetLevel(step.mid(1).toInt());
            else
                Update(step);
        }
        const QString expected = QString::fromLatin1(c.Levels);
        const QString alike = expected.section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(Level(HeadLevel), alike);
        EXPECT_EQ(Level(DetailLevel), alike);
        EXPECT_EQ(Level(FootLevel), alike);
        // Level 3 is the page foot, the only level the cases' "r3" marks reset.
        EXPECT_EQ(Level(PageFootLevel), expected.section(QLatin1Char(' '), 1, 1));
        EXPECT_EQ(Level(PageHeadLevel), QStringLiteral("0/0/0/0")) << "a header level never changes";
        // Integer, boolean and string sources still give TQorFloat level values; only a currency
        // source gives TQorCurrency values.
        const char* valueClass = c.SourceType == dtypeCurrency ? "TQorCurrency" : "TQorFloat";
        EXPECT_EQ(Total->DataType(), c.SourceType == dtypeCurrency ? dtypeCurrency : dtypeFloat);
        EXPECT_EQ(Total->GetLevelNow(DetailLevel, ttSum)->ClassName(), QString::fromLatin1(valueClass));
    }
}

TEST_F(QorVarTotal, LevelOperations)
{
    Start(dtypeFloat);
    Update(QStringLiteral("2"));
    Update(QStringLiteral("3"));
    EXPECT_EQ(Level(DetailLevel, true), QStringLiteral("2/1/2/2")) << "the copy of the last UpdateLast";

    // Copies the detail level's current values into its last values, so that level now shows both
    // updates.
    Total->UpdateAtlevel(DetailLevel);
    EXPECT_EQ(Level(DetailLevel, true), QStringLiteral("5/2/2/3"));
    EXPECT_EQ(Level(HeadLevel, true), QStringLiteral("2/1/2/2")) << "only that level is copied";

    // Empties the level at once, without waiting for a mark.
    Total->ResetAtlevel(HeadLevel);
    EXPECT_EQ(Level(HeadLevel), QStringLiteral("0/0/0/0"));

    // ResetMarkedLevel empties only a marked level and takes the mark away.
    Total->ResetMarkedLevel(DetailLevel);
    // The detail level carries no mark here, so its values stay.
    EXPECT_EQ(Level(DetailLevel), QStringLiteral("5/2/2/3"));
    Total->ResetLevel(DetailLevel);
    EXPECT_TRUE(Total->ResetNowList()[DetailLevel]);
    Total->ResetMarkedLevel(DetailLevel);
    EXPECT_FALSE(Total->ResetNowList()[DetailLevel]);
    EXPECT_EQ(Level(DetailLevel), QStringLiteral("0/0/0/0"));

    // ResetData applies the marks of a marked total and does nothing otherwise.
    Total->ResetLevel(FootLevel);
    // The total is not marked for update at this point, so the mark on FootLevel is left
    // unapplied.
    Total->ResetData();
    EXPECT_EQ(Level(FootLevel), QStringLiteral("5/2/2/3"));
    Total->SetUpdateMode(umNeedUpdate);
    Total->ResetData();
    EXPECT_EQ(Total->UpdateMode(), umNoUpdate);
    EXPECT_EQ(Level(FootLevel), QStringLiteral("0/0/0/0"));
    EXPECT_FALSE(Total->ResetNowList()[FootLevel]);

    // Average and the last value, through the total type.
    Update(QStringLiteral("4"));
    Update(QStringLiteral("8"));
    EXPECT_EQ(Total->GetLevelNow(FootLevel, ttAverage)->AsFloat(), 6.0);
    EXPECT_EQ(Total->GetLevelNow(FootLevel, ttValue)->AsFloat(), 8.0);

    // Level indexes are checked at both ends: LevelCount is one past the last level, and -1 is
    // below the first.
    EXPECT_THROW(Total->GetLevelNow(LevelCount, ttSum), EListError);
    EXPECT_THROW(Total->ResetLevel(-1), EListError);
}

TEST_F(QorVarTotal, GetLevelNowUpdatesOnceAndGetLevelLastNever)
{
    Start(dtypeFloat);
    int calls = 0;
    Source->SetOnGetData(TGetDataEvent([&](TQorVar* var) {
        ++calls;
        var->SetAsFloat(10);
    }));
    Total->SetUpdateMode(umNeedUpdate);
    Source->SetUpdateMode(umNeedUpdate);
    // GetLevelLast neither fetches the source nor clears the total's update mark.
    Total->GetLevelLast(DetailLevel, ttSum);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Total->UpdateMode(), umNeedUpdate);
    // The first GetLevelNow fetches once and clears the mark; the second reads the stored sum
    // without calling the event again.
    EXPECT_EQ(Total->GetLevelNow(DetailLevel, ttSum)->AsFloat(), 10.0);
    EXPECT_EQ(Total->GetLevelNow(DetailLevel, ttSum)->AsFloat(), 10.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(QorVarTotal, PlainReadsAndReentryRaise)
{
    Start(dtypeFloat);
    // The text ends with the name given to Make in SetUp.
    const QString access = QStringLiteral("Invalid access to totalvar: Total");
    const std::function<void()> reads[] = {
        [&] { Total->AsString(); },
        [&] { Total->AsFloat(); },
        [&] { Total->IsNull(); },
        [&] { Total->Data(); },
        [&] { Total->SetAsFloat(1); },
    };
    // Each plain read must raise; one that returns is reported as a failure.
    for (const auto& read : reads) {
        try {
            read();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), access);
        }
    }

    // The source reads the total while the total reads the source.
    Source->SetOnGetData(TGetDataEvent([&](TQorVar* var) {
        Total->UpdateData();
        var->SetAsFloat(1);
    }));
    Source->SetUpdateMode(umNeedUpdate);
    Total->SetUpdateMode(umNeedUpdate);
    try {
        Total->UpdateData();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Circular variable reference for variable: Total"));
    }
    // The raise leaves the total in its updating mode.
    EXPECT_EQ(Total->UpdateMode(), umUpdating);
}

TEST_F(QorVarTotal, SourceLinks)
{
    // Active reflects the source: SetUp linked an active source.
    EXPECT_TRUE(Total->Active()) << "as active as its source";
    Total->SetVariable(nullptr);
    EXPECT_FALSE(Total->Active());
    auto* active = Make<TQorPageVar>(Form.get(), Parts.Page, QStringLiteral("PageNo"));
    Total->SetVariable(active);
    EXPECT_TRUE(Total->Active());
    // Freeing the source unlinks it from the total.
    Free(active);
    EXPECT_EQ(Total->Variable(), nullptr) << "a freed source leaves the total";
    EXPECT_FALSE(Total->Active());

    // Without a source every update adds 0.
    Total->Initialize();
    Update(QStringLiteral("5"));
    EXPECT_EQ(Level(DetailLevel), QStringLiteral("0/1/0/0"));
    EXPECT_EQ(Total->DataType(), dtypeFloat);
    Total->DeleteLevels();
    EXPECT_TRUE(Total->DataNowList().empty());
    EXPECT_FALSE(Total->IsCurrency());
}

} // namespace
