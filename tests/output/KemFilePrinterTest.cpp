/*
 * Tests how TKemPrinter replays a recorded page file onto a fake printer backend. A custom record
 * type is registered once and written on every recorded page with its 1-based page number. On
 * replay, PlayMark logs "document:page" into the shared sheets list, or throws or aborts on the
 * page chosen by failOnPage and failure. The globals are shared between the fixture and that free
 * handler, and SetUp and Fresh reset them. Each test records pages with their own copies, duplex
 * and paper, then compares the logged sheets, the fake documents, the settings pushes and the
 * status calls against what copies, collation, duplex, stops and failures should produce.
 */
#include "output/KemFilePrinter.h"
#include "output/KemFileError.h"
#include "output/KemOut.h"
#include "output/KemSetup.h"

#include "FakePrinterFixture.h"

#include "../support/ImageDC.h"

#include "platform/rtl/Exceptions.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Record type id of the marker that Record writes on every page and PlayMark replays.
constexpr std::int16_t kMarkRecord = 900;

// Every replayed page says which page it is and in which printer document it lands.
QStringList sheets;
// Points at the fixture's current fake backend so that PlayMark, a free function, can count its
// documents; Fresh resets it.
TFakePrinterBackend* backend = nullptr;
// 1-based page that fails on replay; 0 means no page fails, since pages start at 1.
int failOnPage = 0;
// How the page failOnPage fails: as damage, a silent abort, or memory that runs out.
enum class TFailure { Damage, Abort, Memory };
TFailure failure = TFailure::Damage;

// The current printer document is already open when a page replays, so Documents().size() is its
// 1-based number; page 3 printed in the second document logs "2:3".
void PlayMark(HDC, TKemKemFile* file)
{
    const int page = file->ReadLongInt();
    // Checked in this order: Abort raises a silent abort, Memory throws out-of-memory, and any
    // other failure on that page throws a read error that counts as damage.
    if (page == failOnPage && failure == TFailure::Abort)
        Abort();
    if (page == failOnPage && failure == TFailure::Memory)
        throw EOutOfMemory(QStringLiteral("Not enough memory for an image of 4096 x 4096 pixels"));
    if (page == failOnPage)
        throw EReadError(QStringLiteral("bad page"));
    sheets << QStringLiteral("%1:%2").arg(backend->Documents().size()).arg(page);
}

// The defaults record a plain page, so std::vector<PageSettings>(3) means three simplex A4 pages
// with one copy each.
struct PageSettings {
    int duplex = 1;
    int paper = DMPAPER_A4;
    int copies = 1;
};

} // namespace

class KemFilePrinterTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        // The static local makes registration run once per process, however many tests set up.
        static const bool registered = (KemAddRecordType(kMarkRecord, PlayMark), true);
        (void)registered;
        failOnPage = 0;
        failure = TFailure::Damage;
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
        // Resets the flag that cases set, so later tests start with duplex changes kept in one
        // job.
        DuplexNewJob = false;
        FakePrinterTest::TearDown();
    }

    // Records one page per entry with its own settings; the page file is left running
    // when asked.
    std::unique_ptr<TKemKemFile> Record(
        const std::vector<PageSettings>& pages, bool collated = true, bool finish = true)
    {
        TKemOutput job;
        job.SetDestination(kdKemFile);
        // Collation is set once for the whole job, while copies, duplex and paper are set before
        // each BeginDoc or NewPage so that page's record carries them.
        job.KemPrinterSetup().SetCollatedCopies(collated);
        for (size_t i = 0; i < pages.size(); ++i) {
            job.KemPrinterSetup().SetCopies(pages[i].copies);
            job.KemPrinterSetup().SetDuplex(pages[i].duplex);
            job.KemPrinterSetup().SetPaperSize(pages[i].paper);
            if (i == 0)
                job.BeginDoc();
            else
                job.NewPage();
            // The marker follows the page start, so it replays within that page's sheet.
            job.KemFile()->WriteType(kMarkRecord);
            job.KemFile()->WriteLongInt(int(i) + 1);
        }
        // Without EndDoc the last page stays open and the file keeps running.
        if (finish)
            job.EndDoc();
        return std::unique_ptr<TKemKemFile>(job.ReleaseKemFile());
    }

    // The sheets of each printer document as "document:page".
    void ExpectNoBlankSheets()
    {
        // A document page with no logged mark for that document came out blank, so the counts must
        // match document by document; the prefix uses d + 1 because documents are numbered from 1.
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
        const char* papers;   // a letter a page: A for A4, L for Letter
        const char* duplexes; // a digit a page
        const char* copies;   // a digit a page
        bool collated;
        bool duplexNewJob;
        // Number of the status call at which the handler sets stop or abort.
        int stopAtStatus; // 0: never
        bool abort;
        const char* expected;
        int documents;
        bool lastAborted; // the abort came with a document open
        int pushes;       // settings pushed to the printer while printing
        // For example, "single" gives 1 + 3 + 1 = 5, and "stop at page 2" with 5 pages gives 1 + 5
        // + 1 = 7, because pages after the stop are still announced as skipped.
        int statusCalls;  // once before, once a sheet or skipped sheet, once after
    };
    const Case cases[] = {
        {"single", "AAA", "111", "111", true, false, 0, false, "1:1 1:2 1:3", 1, false, 0, 5},
        {"uncollated", "AAA", "111", "222", false, false, 0, false, "1:1 1:1 1:2 1:2 1:3 1:3", 1, false, 0, 8},
        {"collated simplex", "AAA", "111", "222", true, false, 0, false, "1:1 1:2 1:3 1:1 1:2 1:3", 1, false, 0, 8},
        {"collated duplex", "AAA", "222", "222", true, false, 0, false, "1:1 1:2 1:3 2:1 2:2 2:3", 2, false, 0, 8},
        {"stop at page 2", "AAAAA", "11111", "11111", true, false, 3, false, "1:1", 1, false, 0, 7},
        {"abort at page 2", "AAA", "111", "111", true, false, 3, true, "1:1", 1, true, 0, 5},
        {"stop before the second copy", "AAA", "222", "222", true, false, 5, false, "1:1 1:2 1:3", 1, false, 0, 8},
        {"abort before the second copy", "AAA", "222", "222", true, false, 5, true, "1:1 1:2 1:3", 1, false, 0, 8},
        {"duplex new job, uncollated", "AA", "11", "22", false, true, 0, false, "1:1 1:1 1:2 1:2", 1, false, 0, 6},
        {"duplex new job at page 3", "AAA", "112", "111", true, true, 0, false, "1:1 1:2 2:3", 2, false, 0, 5},
        {"paper changes", "ALLA", "1111", "1111", true, false, 0, false, "1:1 1:2 1:3 1:4", 1, false, 2, 6},
        {"paper changes, collated", "ALA", "111", "222", true, false, 0, false, "1:1 1:2 1:3 1:1 1:2 1:3", 1, false, 4,
            8},
        {"paper changes, uncollated", "AL", "11", "22", false, false, 0, false, "1:1 1:1 1:2 1:2", 1, false, 1, 6},
        {"each page its own copies", "AAA", "111", "132", false, false, 0, false, "1:1 1:2 1:2 1:2 1:3 1:3", 1, false,
            0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        DuplexNewJob = c.duplexNewJob;
        const int count = int(strlen(c.papers));
        std::vector<PageSettings> pages;
        for (int i = 0; i < count; ++i)
            pages.push_back({c.duplexes[i] - '0', c.papers[i] == 'L' ? DMPAPER_LETTER : DMPAPER_A4, c.copies[i] - '0'});
        auto file = Record(pages, c.collated);
        TKemPrinter sink;
        int statusCalls = 0;
        QList<int> statusPages;
        sink.SetOnStatus(TNotifyEvent([&](TObject*) {
            ++statusCalls;
            statusPages << sink.PageNumber();
            // Fires once, at the chosen status call, and sets abort or stop as the case asks.
            if (statusCalls == c.stopAtStatus) {
                if (c.abort)
                    sink.SetAbortPrinting(true);
                else
                    sink.SetStopPrinting(true);
            }
        }));
        file->SendPages(&sink, 1, count);
        EXPECT_EQ(sheets.join(QLatin1Char(' ')), QLatin1String(c.expected));
        // An ASSERT ends this case here, because the per-document checks below rely on the
        // expected count.
        ASSERT_EQ(int(Fake->Documents().size()), c.documents);
        ExpectNoBlankSheets();
        int pushes = 0;
        for (size_t d = 0; d < Fake->Documents().size(); ++d) {
            const TFakeDocument& document = Fake->Documents()[d];
            // Copies come from replaying pages, so every document asks the printer for a single
            // copy.
            EXPECT_EQ(document.Mode.dmCopies, 1) << "the printer is asked for one copy";
            // Only the last document can be aborted, and only in cases marked lastAborted; every
            // other document must end finished.
            EXPECT_EQ(document.Aborted, c.lastAborted && d + 1 == Fake->Documents().size());
            EXPECT_EQ(document.Finished, !document.Aborted);
            pushes += document.Resets;
        }
        EXPECT_EQ(pushes, c.pushes) << Fake->Log().join(QLatin1Char('\n')).toStdString();
        // Every sheet has its page's own paper.
        std::vector<int> printedPapers;
        for (const TFakeDocument& document : Fake->Documents())
            for (const TPageSetup& sheet : document.Pages)
                printedPapers.push_back(sheet.Mode.dmPaperSize);
        const QStringList printed = sheets.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(printedPapers.size(), size_t(printed.size()));
        for (qsizetype i = 0; i < printed.size(); ++i) {
            // Each logged "document:page" names its page, and that sheet's paper must be the paper
            // recorded for that page.
            const int page = printed[i].section(QLatin1Char(':'), 1).toInt();
            EXPECT_EQ(printedPapers[size_t(i)], pages[size_t(page - 1)].paper) << "sheet " << i + 1;
        }
        EXPECT_FALSE(Printer().Printing());
        EXPECT_EQ(statusCalls, c.statusCalls);
        // The last status call reports the last page of the range, even when printing stopped
        // earlier.
        EXPECT_EQ(statusPages.back(), count);
    }
}

TEST_F(KemFilePrinterTest, ADuplexChangeStartsANewJobWhenAsked)
{
    DuplexNewJob = true;
    // Pages 1 and 2 are simplex and page 3 is duplex, so with DuplexNewJob the change opens a
    // second document.
    auto file = Record({{1, DMPAPER_A4}, {1, DMPAPER_A4}, {2, DMPAPER_A4}});
    TKemPrinter sink;
    file->SendPages(&sink, 1, 3);
    EXPECT_EQ(sheets.join(QLatin1Char(' ')), QStringLiteral("1:1 1:2 2:3"));
    ASSERT_EQ(Fake->Documents().size(), 2u);
    EXPECT_EQ(Fake->Documents()[1].Mode.dmDuplex, 2) << "the new job begins with the page's setting";
    ExpectNoBlankSheets();
}

TEST_F(KemFilePrinterTest, EachSheetTakesItsPagesPaper)
{
    auto file = Record({{1, DMPAPER_A4}, {1, DMPAPER_LETTER}, {1, DMPAPER_LETTER}, {1, DMPAPER_A4}});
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
    // {0, 2} raises the start to 1 and {2, 99} lowers the end to the 3 recorded pages, while a
    // reversed range or one past the last page prints nothing.
    const Case cases[] = {{0, 2, "1:1 1:2"}, {2, 99, "1:2 1:3"}, {3, 2, ""}, {4, 9, ""}};
    for (const Case& c : cases) {
        Fresh();
        auto file = Record(std::vector<PageSettings>(3));
        TKemPrinter sink;
        int statusCalls = 0;
        sink.SetOnStatus(TNotifyEvent([&](TObject*) { ++statusCalls; }));
        file->SendPages(&sink, c.start, c.end);
        EXPECT_EQ(sheets.join(QLatin1Char(' ')), QLatin1String(c.expected)) << c.start << ".." << c.end;
        // An empty expectation also means no printer document was opened and no status was
        // reported.
        if (*c.expected == 0) {
            EXPECT_TRUE(Fake->Documents().empty());
            EXPECT_EQ(statusCalls, 0);
        }
    }
}

TEST_F(KemFilePrinterTest, ARunningPageFileKeepsItsLastPage)
{
    // Four pages are recorded but the document is left open, so page 4 is still being written.
    auto file = Record(std::vector<PageSettings>(4), true, false);
    ASSERT_TRUE(file->Running());
    TKemPrinter sink;
    // Only the three finished pages print, although pages up to 10 are asked for.
    file->SendPages(&sink, 1, 10);
    EXPECT_EQ(sheets.join(QLatin1Char(' ')), QStringLiteral("1:1 1:2 1:3"));
    // Closes the recording the test left open.
    file->EndDoc();
}

TEST_F(KemFilePrinterTest, AnErrorWhilePrintingAbortsThePrinterDocument)
{
    auto file = Record(std::vector<PageSettings>(3));
    // Page 1 prints, then page 2 throws a read error inside the first document.
    failOnPage = 2;
    TKemPrinter sink;
    try {
        file->SendPages(&sink, 1, 3);
        ADD_FAILURE() << "a failing page printed";
    } catch (const EKemFileError& e) {
        EXPECT_EQ(e.UserText(), QStringLiteral("page 2 is damaged: bad page")) << "the page is named";
    }
    EXPECT_FALSE(Printer().Printing()) << "the printer is never left printing";
    ASSERT_EQ(Fake->Documents().size(), 1u);
    EXPECT_TRUE(Fake->Documents()[0].Aborted);
    // Each failing attempt prints page 1 first and so opens a document; the three failures leave
    // documents 1 to 3.
    failure = TFailure::Abort;
    EXPECT_THROW(file->SendPages(&sink, 1, 3), EAbort) << "a handler's silent abort stays silent";
    failure = TFailure::Memory;
    try {
        file->SendPages(&sink, 1, 3);
        ADD_FAILURE() << "a page printed without the memory it needs";
    } catch (const EKemFileError& e) {
        ADD_FAILURE() << "memory that runs out is called damage: " << e.UserText().toStdString();
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Not enough memory for an image of 4096 x 4096 pixels"));
    }
    EXPECT_FALSE(Printer().Printing());
    failure = TFailure::Damage;
    failOnPage = 0;
    sheets.clear();
    file->SendPages(&sink, 1, 3);
    // The sheets land in document 4 because documents 1 to 3 belong to the failed attempts.
    EXPECT_EQ(sheets.join(QLatin1Char(' ')), QStringLiteral("4:1 4:2 4:3")) << "the next print runs";
}

TEST_F(KemFilePrinterTest, AFailedEndOfDocumentBecomesTheSinksText)
{
    auto file = Record(std::vector<PageSettings>(1));
    // The fake backend fails when the document ends; SendPages reports this through ExceptionText
    // instead of throwing.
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
    // The source for LoadPages must be a page file, so a TKemPrinter is rejected with
    // EInvalidArgument.
    EXPECT_THROW(sink.LoadPages(&notAPageFile, 1, 1), EInvalidArgument);
}

TEST_F(KemFilePrinterTest, PendingEventsRunAfterEveryPageSoAStopButtonWorks)
{
    auto file = Record(std::vector<PageSettings>(3));
    TKemPrinter sink;
    int statusCalls = 0;
    // Status call 1 comes before printing and call 2 announces page 1.
    sink.SetOnStatus(TNotifyEvent([&](TObject*) {
        // The second call announces page 1: a click queued now arrives after that page.
        if (++statusCalls == 2)
            QTimer::singleShot(0, [&] { sink.SetStopPrinting(true); });
    }));
    file->SendPages(&sink, 1, 3);
    // The queued stop runs once pending events are processed after page 1, so only page 1 prints.
    EXPECT_EQ(sheets.join(QLatin1Char(' ')), QStringLiteral("1:1"));
    ASSERT_EQ(Fake->Documents().size(), 1u);
    // A stop finishes the document instead of aborting it.
    EXPECT_TRUE(Fake->Documents()[0].Finished);
}

TEST_F(KemFilePrinterTest, PrintingLeavesThePageFilesSetupAsRecorded)
{
    // Page 1 is simplex A4 with one copy and page 2 is duplex Letter with three copies,
    // uncollated, so page 2 prints three times in a row.
    auto file = Record({{1, DMPAPER_A4, 1}, {2, DMPAPER_LETTER, 3}}, false);
    TKemPrinterSetup before;
    // A copy of the setup as recorded, to compare with after printing.
    before.Assign(&file->KemPrinterSetup());
    auto print = [&] {
        // Fresh clears sheets and gives an empty backend, so each call returns only its own
        // sheets: the "document:page" list, then '|', then "paper x copies" for each sheet.
        Fresh();
        TKemPrinter sink;
        file->SendPages(&sink, 1, 2);
        QStringList papers;
        for (const auto& document : Fake->Documents())
            for (const auto& sheet : document.Pages)
                papers << QString::number(sheet.Mode.dmPaperSize) + u'x' + QString::number(sheet.Mode.dmCopies);
        return sheets.join(u' ') + u'|' + papers.join(u' ');
    };
    const QString first = print();
    EXPECT_EQ(sheets.size(), 4) << "page 1 once, page 2 three times";
    const TKemPrinterSetup& after = file->KemPrinterSetup();
    EXPECT_TRUE(after.IsEqual(before)) << "copies " << after.Copies() << " paper " << after.PaperSize();
    // Beyond equal values, each setting must keep whether it was set at all.
    for (int setting = 0; setting < KemPrintSettingCount; ++setting)
        EXPECT_EQ(after.IsSet(TKemPrintSettings(setting)), before.IsSet(TKemPrintSettings(setting)))
            << "setting " << setting;
    EXPECT_EQ(print(), first) << "a second print makes the same sheets";
    TRecordingDC dc;
    // Showing page 2 on a recording DC replays it outside printing; the next print must still
    // match the first.
    file->PlayPage(dc.DC, 2);
    EXPECT_EQ(print(), first) << "so does a print after page 2 was shown";
}

TEST_F(KemFilePrinterTest, AOneSidedPrinterIsNeverSplitForDuplex)
{
    // The backend is replaced by hand instead of through Fresh, so the one-sided printer is
    // installed rather than the standard one.
    Fake = std::make_shared<TFakePrinterBackend>();
    backend = Fake.get();
    TFakePrinter oneSided = TFakePrinter::Standard(QStringLiteral("One-sided"));
    oneSided.Capabilities.Duplex = false;
    Install(oneSided);
    // Two duplex pages with two collated copies: on a duplex printer the copies split into
    // separate documents, but here both copies stay in document 1.
    auto file = Record({{2, DMPAPER_A4, 2}, {2, DMPAPER_A4, 2}});
    TKemPrinter sink;
    file->SendPages(&sink, 1, 2);
    EXPECT_EQ(sheets.join(QLatin1Char(' ')), QStringLiteral("1:1 1:2 1:1 1:2"));
    EXPECT_EQ(Fake->Documents().size(), 1u);

    DuplexNewJob = true;
    sheets.clear();
    // Fresh is not called, so sheets is cleared here and the backend keeps document 1.
    auto changing = Record({{1, DMPAPER_A4}, {2, DMPAPER_A4}});
    changing->SendPages(&sink, 1, 2);
    // The second SendPages opens document 2, and the duplex change between pages 1 and 2 opens no
    // third.
    EXPECT_EQ(sheets.join(QLatin1Char(' ')), QStringLiteral("2:1 2:2")) << "no new job for a duplex change";
    EXPECT_EQ(Fake->Documents().size(), 2u);
}
