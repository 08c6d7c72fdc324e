#include "output/KemFilePrinter.h"
#include "output/KemOut.h"

#include "FakePrinterFixture.h"

#include "platform/rtl/Exceptions.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr std::int16_t kMarkRecord = 900;

// Every replayed page says which page it is and in which printer document it lands.
QStringList sheets;
TFakePrinterBackend* backend = nullptr;
int failOnPage = 0;

void PlayMark(HDC, TKemKemFile* file)
{
    const int page = file->ReadLongInt();
    if (page == failOnPage)
        throw EReadError(QStringLiteral("bad page"));
    sheets << QStringLiteral("%1:%2").arg(backend->Documents().size()).arg(page);
}

struct PageSettings {
    int duplex = 1;
    int paper = DMPAPER_A4;
};

} // namespace

class KemFilePrinterTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        static const bool registered = (KemAddRecordType(kMarkRecord, PlayMark), true);
        (void)registered;
        failOnPage = 0;
        Fresh();
    }
    // A new printing system with one standard printer and no documents yet.
    void Fresh()
    {
        Fake = std::make_shared<TFakePrinterBackend>();
        backend = Fake.get();
        sheets.clear();
        InstallStandard();
    }
    void TearDown() override
    {
        DuplexNewJob = false;
        FakePrinterTest::TearDown();
    }

    // Records one page per entry with its own settings; the page file is left running
    // when asked.
    std::unique_ptr<TKemKemFile> Record(const std::vector<PageSettings>& pages, int copies, bool collated,
                                        bool finish = true)
    {
        TKemOutput job;
        job.SetDestination(kdKemFile);
        job.KemPrinterSetup().SetCopies(copies);
        job.KemPrinterSetup().SetCollatedCopies(collated);
        for (size_t i = 0; i < pages.size(); ++i) {
            job.KemPrinterSetup().SetDuplex(pages[i].duplex);
            job.KemPrinterSetup().SetPaperSize(pages[i].paper);
            if (i == 0)
                job.BeginDoc();
            else
                job.NewPage();
            job.KemFile()->WriteType(kMarkRecord);
            job.KemFile()->WriteLongInt(int(i) + 1);
        }
        if (finish)
            job.EndDoc();
        return std::unique_ptr<TKemKemFile>(job.ReleaseKemFile());
    }

    // The sheets of each printer document as "document:page".
    void ExpectNoBlankSheets()
    {
        for (size_t d = 0; d < Fake->Documents().size(); ++d) {
            const QString prefix = QStringLiteral("%1:").arg(d + 1);
            int marked = 0;
            for (const QString& s : sheets)
                marked += s.startsWith(prefix);
            EXPECT_EQ(int(Fake->Documents()[d].Pages.size()), marked) << "document " << d + 1;
        }
    }
};

TEST_F(KemFilePrinterTest, CopiesCollationDuplexAndStopMakeTheRightSheets)
{
    struct Case {
        const char* name;
        int pages;
        int copies;
        bool collated;
        int duplex;
        bool duplexNewJob;
        int stopAtStatus; // 0: never
        bool abort;
        const char* expected;
        int documents;
    };
    const Case cases[] = {
        {"single", 3, 1, true, 1, false, 0, false, "1:1 1:2 1:3", 1},
        {"uncollated", 3, 2, false, 1, false, 0, false, "1:1 1:1 1:2 1:2 1:3 1:3", 1},
        {"collated simplex", 3, 2, true, 1, false, 0, false, "1:1 1:2 1:3 1:1 1:2 1:3", 1},
        {"collated duplex", 3, 2, true, 2, false, 0, false, "1:1 1:2 1:3 2:1 2:2 2:3", 2},
        {"stop at page 2", 5, 1, true, 1, false, 3, false, "1:1", 1},
        {"abort at page 2", 3, 1, true, 1, false, 3, true, "1:1", 1},
        {"stop before the second copy", 3, 2, true, 2, false, 5, false, "1:1 1:2 1:3", 1},
        {"duplex new job, uncollated", 2, 2, false, 1, true, 0, false, "1:1 1:1 1:2 1:2", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        DuplexNewJob = c.duplexNewJob;
        std::vector<PageSettings> pages(size_t(c.pages), PageSettings{c.duplex, DMPAPER_A4});
        auto file = Record(pages, c.copies, c.collated);
        TKemPrinter sink;
        int statusCalls = 0;
        QList<int> statusPages;
        sink.SetOnStatus(TNotifyEvent([&](TObject*) {
            ++statusCalls;
            statusPages << sink.PageNumber();
            if (statusCalls == c.stopAtStatus) {
                if (c.abort)
                    sink.SetAbortPrinting(true);
                else
                    sink.SetStopPrinting(true);
            }
        }));
        file->SendPages(&sink, 1, c.pages);
        EXPECT_EQ(sheets.join(QLatin1Char(' ')), QLatin1String(c.expected));
        ASSERT_EQ(int(Fake->Documents().size()), c.documents);
        ExpectNoBlankSheets();
        for (const TFakeDocument& d : Fake->Documents()) {
            EXPECT_EQ(d.Mode.dmCopies, 1) << "the printer is asked for one copy";
            EXPECT_EQ(d.Aborted, c.abort);
            EXPECT_EQ(d.Finished, !c.abort);
        }
        EXPECT_FALSE(Printer().Printing());
        EXPECT_EQ(statusCalls, 2 + c.pages * c.copies) << "once before, once per sheet, once after";
        EXPECT_EQ(statusPages.back(), c.pages);
    }
}

TEST_F(KemFilePrinterTest, ADuplexChangeStartsANewJobWhenAsked)
{
    DuplexNewJob = true;
    auto file = Record({{1, DMPAPER_A4}, {1, DMPAPER_A4}, {2, DMPAPER_A4}}, 1, true);
    TKemPrinter sink;
    file->SendPages(&sink, 1, 3);
    EXPECT_EQ(sheets.join(QLatin1Char(' ')), QStringLiteral("1:1 1:2 2:3"));
    ASSERT_EQ(Fake->Documents().size(), 2u);
    EXPECT_EQ(Fake->Documents()[1].Mode.dmDuplex, 2) << "the new job begins with the page's setting";
    ExpectNoBlankSheets();
}

TEST_F(KemFilePrinterTest, EachSheetTakesItsPagesPaper)
{
    auto file = Record({{1, DMPAPER_A4}, {1, DMPAPER_LETTER}, {1, DMPAPER_LETTER}, {1, DMPAPER_A4}}, 1, true);
    TKemPrinter sink;
    file->SendPages(&sink, 1, 4);
    ASSERT_EQ(Fake->Documents().size(), 1u);
    const auto& printed = Fake->Documents()[0].Pages;
    ASSERT_EQ(printed.size(), 4u);
    const int expected[] = {DMPAPER_A4, DMPAPER_LETTER, DMPAPER_LETTER, DMPAPER_A4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(printed[size_t(i)].Mode.dmPaperSize, expected[i]) << "sheet " << i + 1;
}

TEST_F(KemFilePrinterTest, TheRangeIsClampedAndAnEmptyRangePrintsNothing)
{
    struct Case {
        int start;
        int end;
        const char* expected;
    };
    const Case cases[] = {{0, 2, "1:1 1:2"}, {2, 99, "1:2 1:3"}, {3, 2, ""}, {4, 9, ""}};
    for (const Case& c : cases) {
        Fresh();
        auto file = Record(std::vector<PageSettings>(3), 1, true);
        TKemPrinter sink;
        int statusCalls = 0;
        sink.SetOnStatus(TNotifyEvent([&](TObject*) { ++statusCalls; }));
        file->SendPages(&sink, c.start, c.end);
        EXPECT_EQ(sheets.join(QLatin1Char(' ')), QLatin1String(c.expected)) << c.start << ".." << c.end;
        if (*c.expected == 0) {
            EXPECT_TRUE(Fake->Documents().empty());
            EXPECT_EQ(statusCalls, 0);
        }
    }
}

TEST_F(KemFilePrinterTest, ARunningPageFileKeepsItsLastPage)
{
    auto file = Record(std::vector<PageSettings>(4), 1, true, false);
    ASSERT_TRUE(file->Running());
    TKemPrinter sink;
    file->SendPages(&sink, 1, 10);
    EXPECT_EQ(sheets.join(QLatin1Char(' ')), QStringLiteral("1:1 1:2 1:3"));
    file->EndDoc();
}

TEST_F(KemFilePrinterTest, AnErrorWhilePrintingAbortsThePrinterDocument)
{
    auto file = Record(std::vector<PageSettings>(3), 1, true);
    failOnPage = 2;
    TKemPrinter sink;
    EXPECT_THROW(file->SendPages(&sink, 1, 3), EReadError);
    EXPECT_FALSE(Printer().Printing()) << "the printer is never left printing";
    ASSERT_EQ(Fake->Documents().size(), 1u);
    EXPECT_TRUE(Fake->Documents()[0].Aborted);
    failOnPage = 0;
    sheets.clear();
    file->SendPages(&sink, 1, 3);
    EXPECT_EQ(sheets.join(QLatin1Char(' ')), QStringLiteral("2:1 2:2 2:3")) << "the next print runs";
}

TEST_F(KemFilePrinterTest, AFailedEndOfDocumentBecomesTheSinksText)
{
    auto file = Record(std::vector<PageSettings>(1), 1, true);
    Fake->SetFailEndDoc(true);
    TKemPrinter sink;
    EXPECT_NO_THROW(file->SendPages(&sink, 1, 1));
    EXPECT_EQ(sink.ExceptionText(), TFakePrinterBackend::EndDocMessage);
    EXPECT_FALSE(Printer().Printing());
}

TEST_F(KemFilePrinterTest, OnlyPageFilesCanBePrinted)
{
    TKemPrinter sink;
    TKemPrinter notAPageFile;
    EXPECT_THROW(sink.LoadPages(&notAPageFile, 1, 1), EInvalidArgument);
}

TEST_F(KemFilePrinterTest, PendingEventsRunAfterEveryPageSoAStopButtonWorks)
{
    auto file = Record(std::vector<PageSettings>(3), 1, true);
    TKemPrinter sink;
    int statusCalls = 0;
    sink.SetOnStatus(TNotifyEvent([&](TObject*) {
        // The second call announces page 1: a click queued now arrives after that page.
        if (++statusCalls == 2)
            QTimer::singleShot(0, [&] { sink.SetStopPrinting(true); });
    }));
    file->SendPages(&sink, 1, 3);
    EXPECT_EQ(sheets.join(QLatin1Char(' ')), QStringLiteral("1:1"));
    ASSERT_EQ(Fake->Documents().size(), 1u);
    EXPECT_TRUE(Fake->Documents()[0].Finished);
}
