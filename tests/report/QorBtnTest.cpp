/*
 * Tests for a report button. A click applies the button's destination, prompt and data-range
 * settings to the bound report, runs the report, and then fires the button's own OnClick. The
 * fixture counts runs through the report's OnBeforePrint and prompts through OnPromptPrint.
 * OnClick stores the run count at the moment of the click, so each test can see whether a run
 * happened first. The tests also cover a before-run handler and a handler that cancels by raising.
 * They cover a missing or freed report, a report without pages, and the parents the button
 * refuses.
 */
#include "tests/report/QorRepRunFixture.h"

#include "platform/app/ScriptedDialogs.h"
#include "platform/rtl/Exceptions.h"
#include "report/PSetup.h"
#include "report/QorBtn.h"

#include <gtest/gtest.h>

namespace {

class QorBtn : public QorRepRunTest {
public:
    void SetUp() override
    {
        // Runs first, because every line below uses Form and R.
        QorRepRunTest::SetUp();
        AddRecords({{1, 1}, {1, 2}});
        Button = new TQorReportButton(Form.get());
        Button->SetName(QStringLiteral("RunButton"));
        Button->SetReport(R.Report);
        // Pushes the current run count, so {1} means the report ran once before OnClick, and {0}
        // means OnClick fired with no run.
        Button->SetOnClick(TNotifyEvent([this](TObject*) { Clicks.push_back(Runs); }));
        R.Report->SetOnBeforePrint(TQorReportPrintEvent([this](TQorReport*) { ++Runs; }));
        // Always answers print, so a prompted run carries on and still counts in Runs.
        R.Report->SetOnPromptPrint(TQorPromptPrintEvent([this](TQorPage*, bool& print) {
            ++Prompts;
            print = true;
        }));
        // The screen destination hands the finished page file to this handler.
        R.Page->SetOnPreview(TNotifyEvent([this](TObject*) { Previewed.reset(R.Page->PrintTo()->KemFile()); }));
    }

    TQorReportButton* Button = nullptr;
    int Runs = 0;
    int Prompts = 0;
    std::vector<int> Clicks;
    std::unique_ptr<TKemKemFile> Previewed;
};

// One case: the button's three settings, then the report state and prompt count expected after a
// click.
struct TButtonCase {
    TQorBtnDest Destination;
    TQorBtnPrompt Prompt;
    TQorBtnDataRange Range;
    TQorDestination WantDestination;
    bool WantPrompt;
    TQorDataRange WantRange;
    int WantPrompts;
};

// The report starts with a file destination, no prompt and all records.
const TButtonCase ButtonCases[] = {
    {bdDefault, bpDefault, brDefault, destFile, false, drAllRecords, 0},
    {bdPrinter, bpNoPrompt, brSingleRecord, destPrinter, false, drSingleRecord, 0},
    {bdScreen, bpPrompt, brAllRecords, destScreen, true, drAllRecords, 1},
    {bdDefault, bpPrompt, brSingleRecord, destFile, true, drSingleRecord, 1},
    {bdScreen, bpNoPrompt, brDefault, destScreen, false, drAllRecords, 0},
};

TEST_F(QorBtn, ForcesDestinationPromptAndRangeThenRunsThenClicks)
{
    for (const TButtonCase& c : ButtonCases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - ButtonCases));
        // Each case starts from the same report state: file destination, no prompt, all records. A
        // default setting must leave that state as it is, as case 0 shows: default, default,
        // default gives destFile, false, drAllRecords.
        R.Page->PageSetup()->SetDestination(destFile);
        R.Report->SetPrompt(false);
        R.Page->SetDataRange(drAllRecords);
        Runs = Prompts = 0;
        Clicks.clear();
        Button->SetDestination(c.Destination);
        Button->SetPrompt(c.Prompt);
        Button->SetDataRange(c.Range);
        Button->Click();
        EXPECT_EQ(Runs, 1);
        // A prompt is counted only in the cases that end with the report's Prompt true.
        EXPECT_EQ(Prompts, c.WantPrompts);
        EXPECT_EQ(Clicks, std::vector<int>{1}) << "OnClick fires after the run";
        EXPECT_EQ(R.Page->PageSetup()->Destination(), c.WantDestination);
        EXPECT_EQ(R.Report->Prompt(), c.WantPrompt);
        EXPECT_EQ(R.Page->DataRange(), c.WantRange);
    }
}

TEST_F(QorBtn, BeforeRunSeesThePageSetupAndARaisingHandlerCancelsSilently)
{
    // Records every dialog request, so the test can show that a cancelled click shows nothing.
    TScriptedDialogs dialogs;
    TObject* seen = nullptr;
    Button->SetOnBeforeRun(TQorOnBeforeRunEvent([&](TObject* setup) { seen = setup; }));
    Button->Click();
    EXPECT_EQ(seen, R.Page->PageSetup());
    EXPECT_EQ(Runs, 1);

    // When this handler raises, the click skips the run but still fires OnClick (Clicks {0}), and
    // no dialog is requested.
    Button->SetOnBeforeRun(TQorOnBeforeRunEvent([](TObject*) { throw Exception(QStringLiteral("not now")); }));
    Runs = 0;
    Clicks.clear();
    Button->Click();
    EXPECT_EQ(Runs, 0);
    EXPECT_EQ(Clicks, std::vector<int>{0});
    EXPECT_TRUE(dialogs.Requests().empty());
}

TEST_F(QorBtn, WithoutAReportOnlyClicksAndAFreedReportIsLetGo)
{
    Button->SetReport(nullptr);
    Button->Click();
    EXPECT_EQ(Runs, 0);
    EXPECT_EQ(Clicks, std::vector<int>{0});

    Button->SetReport(R.Report);
    // Freeing the report clears the button's reference, and the next click still reaches OnClick.
    Free(R.Report);
    EXPECT_EQ(Button->Report(), nullptr);
    Button->Click();
    EXPECT_EQ(Clicks.size(), 2u);
}

TEST_F(QorBtn, AReportWithoutPagesSaysSoAndRunsNothing)
{
    // A report that has no page: the click shows one message naming the report, runs nothing, and
    // still fires OnClick.
    auto* empty = new TQorReport(Form.get());
    empty->SetName(QStringLiteral("EmptyReport"));
    Button->SetReport(empty);
    TScriptedDialogs dialogs;
    Button->Click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].Text, QStringLiteral("EmptyReport has no page to run"));
    EXPECT_EQ(Runs, 0);
    EXPECT_EQ(Clicks, std::vector<int>{0});
}

TEST_F(QorBtn, RefusesAReportPageOrBandAsParent)
{
    // Each of these parents raises EAbort and leaves the button without a parent, while the form
    // is accepted.
    TWinControl* refused[] = {R.Report, R.Page, R.Detail};
    for (TWinControl* parent : refused) {
        EXPECT_THROW(Button->SetParent(parent), EAbort) << parent->Name().toStdString();
        EXPECT_EQ(Button->Parent(), nullptr);
    }
    Button->SetParent(Form.get());
    EXPECT_EQ(Button->Parent(), Form.get());
}

} // namespace
