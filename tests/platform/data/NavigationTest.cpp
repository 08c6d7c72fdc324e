/*
 * Checks how a dataset's cursor moves, on the Memory, SQLite and PostgreSQL backends with 0, 1 and
 * 5 rows. An ordered list of steps runs on one open dataset, and after each step the state is
 * compared with the row of the same index in the expected table for that row count. Each step
 * starts from where the step before it left the cursor. Loops forward and backward must each
 * collect every Name once. A closed dataset must throw on navigation. Each test builds its rows
 * through TRows and skips when that yields no dataset.
 */
#include "DataTestSupport.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

#include <functional>

namespace {

struct TStep {
    const char* Name;
    std::function<int(TDataSet&)> Action; // answers what the step returned (MoveBy), else 0
};

// Id 0 also means the Id field reads as null and Name as an empty string.
struct TState {
    int Returned, RecNo;
    bool Bof, Eof;
    int Id; // 0 for no current record
};

// "Next at end" and "Prior at start" test the ends only because Last and First run just before
// them.
const std::vector<TStep> Steps = {
    {"Open",
        [](TDataSet& d) {
            d.Open();
            return 0;
        }},
    {"Next",
        [](TDataSet& d) {
            d.Next();
            return 0;
        }},
    {"Next again",
        [](TDataSet& d) {
            d.Next();
            return 0;
        }},
    {"Last",
        [](TDataSet& d) {
            d.Last();
            return 0;
        }},
    {"Next at end",
        [](TDataSet& d) {
            d.Next();
            return 0;
        }},
    {"Prior",
        [](TDataSet& d) {
            d.Prior();
            return 0;
        }},
    {"First",
        [](TDataSet& d) {
            d.First();
            return 0;
        }},
    {"Prior at start",
        [](TDataSet& d) {
            d.Prior();
            return 0;
        }},
    {"MoveBy 10", [](TDataSet& d) { return d.MoveBy(10); }},
    {"MoveBy -10", [](TDataSet& d) { return d.MoveBy(-10); }},
    {"MoveBy 2", [](TDataSet& d) { return d.MoveBy(2); }},
};

// Expected state after each step, for 0, 1 and 5 rows.
const std::vector<TState> Expected0 = {{0, 0, true, true, 0}, {0, 0, true, true, 0}, {0, 0, true, true, 0},
    {0, 0, true, true, 0}, {0, 0, true, true, 0}, {0, 0, true, true, 0}, {0, 0, true, true, 0}, {0, 0, true, true, 0},
    {0, 0, true, true, 0}, {0, 0, true, true, 0}, {0, 0, true, true, 0}};
// With one row, Next from the only record keeps RecNo at 1 and sets Eof, and MoveBy 10 returns 0
// because there is nowhere to move.
const std::vector<TState> Expected1 = {{0, 1, true, false, 1}, {0, 1, false, true, 1}, {0, 1, false, true, 1},
    {0, 1, false, true, 1}, {0, 1, false, true, 1}, {0, 1, true, false, 1}, {0, 1, true, false, 1},
    {0, 1, true, false, 1}, {0, 1, false, true, 1}, {0, 1, true, false, 1}, {0, 1, false, true, 1}};
// From record 1, MoveBy 10 returns 4 and stops on record 5 with Eof. MoveBy -10 then returns -4
// and lands on record 1 with Bof. MoveBy 2 returns 2 and reaches record 3.
const std::vector<TState> Expected5 = {{0, 1, true, false, 1}, {0, 2, false, false, 2}, {0, 3, false, false, 3},
    {0, 5, false, true, 5}, {0, 5, false, true, 5}, {0, 4, false, false, 4}, {0, 1, true, false, 1},
    {0, 1, true, false, 1}, {4, 5, false, true, 5}, {-4, 1, true, false, 1}, {2, 3, false, false, 3}};

class NavigationTest : public testing::TestWithParam<std::tuple<Backend, int>> {};

TEST_P(NavigationTest, BofEofRecNoAndValuesAfterEachStep)
{
    const auto [backend, n] = GetParam();
    TRows rows(backend, n);
    if (!rows.DataSet)
        GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
    TDataSet& ds = *rows.DataSet;
    // Only 0, 1 and 5 are instantiated, so every count other than 0 and 1 uses the five-row table.
    const auto& expected = n == 0 ? Expected0 : (n == 1 ? Expected1 : Expected5);
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        SCOPED_TRACE(Steps[i].Name);
        const int returned = Steps[i].Action(ds);
        const TState& e = expected[i];
        EXPECT_EQ(returned, e.Returned);
        EXPECT_EQ(ds.RecNo(), e.RecNo);
        EXPECT_EQ(ds.Bof(), e.Bof);
        EXPECT_EQ(ds.Eof(), e.Eof);
        EXPECT_EQ(ds.RecordCount(), n);
        EXPECT_EQ(ds.IsEmpty(), n == 0);
        // With no current record, the Id field must read 0 and null; otherwise Name is "row"
        // followed by the Id.
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Id"))->AsInteger(), e.Id);
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Id"))->IsNull(), e.Id == 0);
        EXPECT_EQ(
            ds.FieldByName(QStringLiteral("Name"))->AsString(), e.Id ? QStringLiteral("row%1").arg(e.Id) : QString());
    }
}

TEST_P(NavigationTest, ForwardAndBackwardLoopsVisitEveryRecordOnce)
{
    const auto [backend, n] = GetParam();
    TRows rows(backend, n);
    if (!rows.DataSet)
        GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
    TDataSet& ds = *rows.DataSet;
    ds.Open();
    QStringList forward, backward;
    // This loop ends only because Next from the last record sets Eof.
    for (ds.First(); !ds.Eof(); ds.Next())
        forward.append(ds.FieldByName(QStringLiteral("Name"))->AsString());
    for (ds.Last(); !ds.Bof(); ds.Prior())
        backward.prepend(ds.FieldByName(QStringLiteral("Name"))->AsString());
    QStringList all;
    for (int i = 1; i <= n; ++i)
        all.append(QStringLiteral("row%1").arg(i));
    EXPECT_EQ(forward, all);
    // Prior from the first record sets Bof without moving, so the backward loop over
    // a single record still sees it once.
    EXPECT_EQ(backward, all);
}

TEST_P(NavigationTest, ClosedDatasetRefusesNavigationAndHasNoFields)
{
    const auto [backend, n] = GetParam();
    TRows rows(backend, n);
    if (!rows.DataSet)
        GTEST_SKIP() << "no PostgreSQL server (KEM_PG_HOST unset)";
    TDataSet& ds = *rows.DataSet;
    ds.Open();
    EXPECT_EQ(ds.FieldCount(), 2);
    ds.Close();
    EXPECT_FALSE(ds.Active());
    EXPECT_EQ(ds.FieldCount(), 0);
    EXPECT_TRUE(ds.IsEmpty());
    // A missing exception fails the test without stopping the loop, so every operation is checked,
    // including RecordCount and RecNo.
    for (const auto& op : std::vector<std::function<void()>>{
             [&] { ds.Next(); }, [&] { ds.First(); }, [&] { ds.RecordCount(); }, [&] { ds.RecNo(); }}) {
        try {
            op();
            ADD_FAILURE() << "no exception";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot perform this operation on a closed dataset"));
        }
    }
    // Reopening puts the cursor back on the first record, or on RecNo 0 when there are no rows.
    ds.Open();
    EXPECT_EQ(ds.RecordCount(), n);
    EXPECT_EQ(ds.RecNo(), n ? 1 : 0);
}

// Three backends by three row counts gives nine cases, which BackendCaseName names.
INSTANTIATE_TEST_SUITE_P(Backends, NavigationTest,
    testing::Combine(testing::Values(Backend::Memory, Backend::SQLite, Backend::PostgreSQL), testing::Values(0, 1, 5)),
    BackendCaseName);

} // namespace
