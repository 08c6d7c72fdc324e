#include "tests/report/QorRepRunFixture.h"

#include "output/KemFile.h"
#include "output/KemMemoU.h"
#include "tests/support/ImageDC.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Text, variable and total labels in whole report runs into a page file.
class QorCtrlLabelRun : public QorRepRunTest {
protected:
    void SetUp() override
    {
        QorRepRunTest::SetUp();
        for (TQorBand* band : {R.PageHead, R.Detail, R.PageFoot, R.Foot})
            band->SetOnBeforePrint(nullptr);
        R.Foot->SetHeight(20);
    }

    template <class T>
    T* AddLabel(TQorBand* band, const QString& name, int left = 0)
    {
        auto* label = Make<T>(Form.get(), band, name);
        label->SetBounds(left, 0, 60, 10);
        return label;
    }

    TQorvarlabel* AddVarLabel(TQorBand* band, const QString& name, TQorVar* var)
    {
        auto* label = AddLabel<TQorvarlabel>(band, name);
        label->SetVariable(var);
        return label;
    }

    // A total of N over the detail records.
    TQorTotalvar* AddTotal()
    {
        auto* total = Make<TQorTotalvar>(Form.get(), R.Page, QStringLiteral("NTotal"));
        total->SetUpdateLevel(R.Detail->Updatelevel());
        total->SetVariable(NVar);
        return total;
    }

    TQorTotalvarLabel* AddTotalLabel(TQorBand* band, const QString& name, TQorTotalvar* total, int left = 0)
    {
        auto* label = AddLabel<TQorTotalvarLabel>(band, name, left);
        label->SetVariable(total);
        return label;
    }

    // A memo of the given lines on the stretching detail band, drawn a line per call.
    TQorTextLabel* AddMemo(const QStringList& lines)
    {
        R.Page->PageSetup()->SetTextDriverCompatibility(true);
        R.Detail->SetStretch(true);
        R.Detail->SetHeight(10);
        auto* memo = AddLabel<TQorTextLabel>(R.Detail, QStringLiteral("Memo"));
        memo->SetWidth(150);
        memo->SetCaption(lines.join(QLatin1Char('\n')));
        memo->SetWrapText(true);
        return memo;
    }

    // Stops a run that makes more pages than any case here needs.
    void LimitPages(int pages)
    {
        R.Page->SetOnNewPage(TQorOnNewPage([this, pages](TQorGrouppage*, TObject*, int page) {
            if (page > pages)
                R.Page->SetAbortPrinting(true);
        }));
    }

    // The texts each page of the run's page file draws, in order.
    QList<QStringList> PageTexts(QList<QList<int>>* tops = nullptr) const
    {
        static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
        TKemKemFile file;
        file.LoadFromFile(R.Page->KemFileName());
        QList<QStringList> pages;
        for (int page = 1; page <= file.PageCount(); ++page) {
            TRecordingDC dc(100);
            file.PlayPage(dc.DC, page);
            static const QRegularExpression top(QStringLiteral("^[A-Za-z]+\\(-?\\d+,(-?\\d+),"));
            QStringList texts;
            QList<int> ys;
            for (const QString& call : dc.Calls())
                if (call.startsWith(QLatin1String("TextOutW(")) || call.startsWith(QLatin1String("ExtTextOutW("))) {
                    texts << quoted.match(call).captured(1);
                    ys << top.match(call).captured(1).toInt();
                }
            pages << texts;
            if (tops)
                *tops << ys;
        }
        return pages;
    }
};

TEST_F(QorCtrlLabelRun, CaptionVariableAndTotalLabelsPrintTheirLines)
{
    AddRecords({{1, 10}, {1, 20}, {2, 30}});
    AddLabel<TQorTextLabel>(R.PageHead, QStringLiteral("Title"))->SetCaption(QStringLiteral("Numbers"));
    AddVarLabel(R.Detail, QStringLiteral("NLabel"), NVar);
    TQorTotalvar* total = AddTotal();
    AddTotalLabel(R.Foot, QStringLiteral("Sum"), total);
    auto* count = AddTotalLabel(R.Foot, QStringLiteral("Count"), total, 60);
    count->SetTotalType(ttCount);
    count->DataFormat()->SetDigits(0);
    R.Report->Run();
    EXPECT_EQ(PageTexts(), QList<QStringList>({{"Numbers", "10", "20", "30", "60.00", "3"}}));
}

TEST_F(QorCtrlLabelRun, UseDisplayTextPrintsTheFieldsTextPastTheFormat)
{
    AddRecords({{1, 10}});
    for (bool display : {false, true}) {
        auto* label = AddVarLabel(R.Detail, display ? QStringLiteral("Shown") : QStringLiteral("Formatted"), NVar);
        label->SetLeft(display ? 60 : 0);
        label->DataFormat()->SetDisplayFormat(QStringLiteral("0.00"));
        label->SetUseDisplayText(display);
    }
    R.Report->Run();
    EXPECT_EQ(PageTexts(), QList<QStringList>({{"10.00", "10"}}));
}

TEST_F(QorCtrlLabelRun, TotalLabelsShowTheLevelOfTheirBand)
{
    AddRecords({{1, 10}, {1, 20}, {2, 30}, {2, 1000}});
    TQorGroup* group = AddGroup();
    R.Detail->SetHeight(10);
    AddVarLabel(R.Detail, QStringLiteral("NLabel"), NVar);
    TQorTotalvar* total = AddTotal();
    // The same label prints the group's total in the group footer and the report's in
    // the report footer.
    AddTotalLabel(group->Footer(), QStringLiteral("GroupSum"), total);
    AddTotalLabel(R.Foot, QStringLiteral("ReportSum"), total);
    // Without a level of its own a label follows its band even with AutoLevel off.
    auto* noLevel = AddTotalLabel(group->Footer(), QStringLiteral("NoLevel"), total, 60);
    noLevel->SetAutoLevel(false);
    // A named level: the report's running total in each group footer.
    auto* named = AddTotalLabel(group->Footer(), QStringLiteral("Named"), total, 120);
    named->SetAutoLevel(false);
    named->SetLevel(R.Foot->Updatelevel());
    R.Report->Run();
    EXPECT_EQ(PageTexts(),
        QList<QStringList>(
            {{"10", "20", "30.00", "30.00", "30.00", "30", "1000", "1,030.00", "1,030.00", "1,060.00", "1,060.00"}}));
}

TEST_F(QorCtrlLabelRun, SuppressedRepeatsPrintAValueOnlyWhenItChanges)
{
    AddRecords({{1, 10}, {1, 10}, {1, 20}, {1, 20}, {1, 10}});
    AddVarLabel(R.Detail, QStringLiteral("NLabel"), NVar)->SetSuppressRepeats(true);
    R.Report->Run();
    EXPECT_EQ(PageTexts(), QList<QStringList>({{"10", "20"}, {"10"}}));
}

TEST_F(QorCtrlLabelRun, AMemoStretchesOverPagesPrintingEveryLineOnceInOrder)
{
    AddRecords({{1, 1}, {1, 2}});
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("line %1").arg(i);
    TQorTextLabel* memo = AddMemo(lines);
    memo->UpdateMemo();
    const int lineHeight = memo->KemMemo()->LineHeight();
    LimitPages(50);
    R.Report->Run();
    QList<QList<int>> tops;
    const QList<QStringList> pages = PageTexts(&tops);
    ASSERT_GT(pages.size(), 2);
    QStringList printed;
    for (const QStringList& page : pages)
        printed += page;
    EXPECT_EQ(printed, lines + lines);
    // Between the page header and the page footer: 50 + 30 to 50 + 200 - 20 at 100 ppi.
    for (int page = 0; page < tops.size(); ++page)
        for (int y : tops[page]) {
            EXPECT_GE(y, 80) << "page " << page + 1;
            EXPECT_LE(y + lineHeight, 230) << "page " << page + 1;
        }
}

// A line taller than the page body prints alone on a page, and the memo goes on.
TEST_F(QorCtrlLabelRun, AMemoLineTallerThanThePageMakesNoEndlessPages)
{
    AddRecords({{1, 1}});
    TQorTextLabel* memo = AddMemo({"A", "B", "C"});
    memo->Font()->SetSize(150);
    memo->UpdateMemo();
    ASSERT_GT(memo->KemMemo()->LineHeight(), 150);
    R.Foot->SetVisible(false);
    LimitPages(20);
    R.Report->Run();
    EXPECT_EQ(PageTexts(), QList<QStringList>({{"A"}, {"B"}, {"C"}}));
}

} // namespace
