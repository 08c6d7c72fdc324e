// Generation speed of a list report over an SQLite table of 100 000 and 1 000 000 records
// (or the counts given as arguments): a page header, a detail band of four variable
// labels and a "Page n of N" footer, two passes. The report runs into a page file, into
// an RTF file and through the "PDF file" printer, side by side with a plain QPdfWriter and
// QPainter loop that reads the same rows and draws the same text at the same places. For
// each: pages per second by the clock and by processor time, the ratio to the plain loop,
// and the run's own peak resident memory; up to 100 000 records the fastest of three runs
// of each. Usage: kem_bench_report [records...]
// The same report as a form, bench/ListReport.dfm, is what pdf_run_vs_canvas.py runs with
// `kemreport run` against a ReportLab canvas script.
#include "bench/BenchDatabase.h"
#include "bench/BenchMeasure.h"
#include "platform/app/HeapSettings.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/controls/Forms.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/graphics/Font.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/StringList.h"
#include "report/PSetup.h"
#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The layout in pixels at 96 per inch, on an A4 sheet with half-inch margins: a 40-pixel
// page header, 17-pixel detail rows, a 24-pixel page footer at the foot of the sheet.
constexpr int Dpi = 96;
constexpr int Margin = Dpi / 2;
constexpr int SheetHeight = 1123;
constexpr int PageHeadHeight = 40;
constexpr int RowHeight = 17;
constexpr int PageFootHeight = 24;
constexpr int Points = 10;
struct TColumn {
    const char* Field;
    int Left;
    int Width;
};
constexpr TColumn Columns[] = {{"Id", 0, 80}, {"Name", 90, 260}, {"City", 360, 180}, {"Amount", 550, 100}};
const QString Title = QStringLiteral("Customer list");

QString PageText(int page, int pages) { return QStringLiteral("Page %1 of %2").arg(page).arg(pages); }

QString Select(int records)
{
    return QStringLiteral("SELECT Id, Name, City, Amount FROM bench_rows WHERE Id <= %1 ORDER BY Id").arg(records);
}

struct TResult {
    int Pages = 0;
    double Seconds = 0;
    double CpuSeconds = 0;
    double Peak = 0;
    double PagesPerSecond() const { return Seconds > 0 ? Pages / Seconds : 0; }
    double PagesPerCpuSecond() const { return CpuSeconds > 0 ? Pages / CpuSeconds : 0; }
};

// step answers the pages it made.
TResult Measure(const std::function<int()>& step)
{
    ResetPeak();
    QElapsedTimer timer;
    timer.start();
    const double cpu = CpuSeconds();
    TResult result;
    result.Pages = step();
    result.CpuSeconds = CpuSeconds() - cpu;
    result.Seconds = timer.nsecsElapsed() / 1e9;
    result.Peak = PeakMiB();
    return result;
}

void Fill(TDatabase& db, int rows)
{
    db.Execute(QStringLiteral("CREATE TABLE bench_rows (Id INTEGER PRIMARY KEY, Name VARCHAR(40), "
                              "City VARCHAR(30), Amount NUMERIC(12,2))"));
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO bench_rows SELECT i, 'Customer name ' || (i % 997), "
                              "(i % 313) || ' Main Street', (i % 100000) / 100.0 FROM n"),
        {rows});
}

// The report on a form of its own, over the table's first records.
class TListReport {
public:
    TListReport(TDatabase& db, int records) : FForm(new TForm(nullptr))
    {
        auto* query = new TQuery(FForm);
        query->SetDatabase(&db);
        query->SQL()->SetText(Select(records));
        auto* source = new TDataSource(FForm);
        source->SetDataSet(query);
        FReport = new TQorReport(FForm);
        FReport->SetParent(FForm);
        FReport->SetPrompt(false);
        FReport->SetSuppressStatus(true);
        FPage = new TQorGrouppage(FForm);
        FPage->SetParent(FReport);
        FPage->SetDataSource(source);
        FPage->SetTwoPass(true);
        FPage->Font()->SetName(QStringLiteral("Arial"));
        FPage->Font()->SetSize(Points);
        TQorPageSetup* setup = FPage->PageSetup();
        setup->SetSize(psA4);
        for (auto set : {&TQorPageSetup::SetTopMargin, &TQorPageSetup::SetBottomMargin, &TQorPageSetup::SetLeftMargin,
                 &TQorPageSetup::SetRightMargin})
            (setup->*set)(0.5);

        TQorBand* head = Band(&TQorPage::SetHead, 0);
        head->SetVisible(false);
        TQorBand* foot = Band(&TQorPage::SetFoot, 0);
        foot->SetVisible(false);
        TQorBand* pageHead = Band(&TQorPage::SetPageHead, PageHeadHeight);
        TQorBand* detail = Band(&TQorPage::SetDetail, RowHeight);
        TQorBand* pageFoot = Band(&TQorPage::SetPageFoot, PageFootHeight);

        auto* title = new TQorTextLabel(FForm);
        title->SetParent(pageHead);
        title->SetBounds(0, 0, 300, PageHeadHeight);
        title->SetCaption(Title);
        for (const TColumn& column : Columns) {
            auto* var = new TQorDBVar(FForm);
            var->SetParent(FPage);
            var->SetUpdateLevel(detail->Updatelevel());
            var->SetDataSource(source);
            var->SetDataField(QString::fromLatin1(column.Field));
            Label(detail, var, column.Left, column.Width, RowHeight);
        }
        auto* pageText = new TQorExprVar(FForm);
        pageText->SetParent(FPage);
        pageText->SetDataType(dtypeString);
        pageText->SetUpdateLevel(pageFoot->Updatelevel());
        pageText->SetOnGetData(TGetDataEvent(
            [this](TQorVar* var) { var->SetAsString(PageText(FPage->PageNumber(), FPage->PageCount())); }));
        Label(pageFoot, pageText, 0, 200, PageFootHeight);
    }
    ~TListReport() { DestroyObject(FForm); }

    int RunToFile(const QString& name)
    {
        FPage->PageSetup()->SetDestination(destFile);
        FPage->SetKemFileName(name);
        FReport->Run();
        return FPage->PageCount();
    }

    int RunToRtf(const QString& name)
    {
        FPage->SetOutputType(otRichText);
        FPage->SetRtfFile(name);
        FPage->PageSetup()->SetDestination(destFile);
        FReport->Run();
        return FPage->PageCount();
    }

    int RunToPdf(const QString& pdf)
    {
        Printer().SetPrinter(TPdfFileBackend::PrinterName, QString(), pdf, nullptr);
        FPage->PageSetup()->SetDestination(destPrinter);
        FReport->Run();
        return FPage->PageCount();
    }

private:
    TQorBand* Band(void (TQorPage::*set)(TQorBand*), int height)
    {
        auto* band = new TQorBand(FForm);
        band->SetParent(FPage);
        auto* level = new TQorLevel(FForm);
        level->SetParent(FPage);
        band->SetUpdatelevel(level);
        band->SetHeight(height);
        (FPage->*set)(band);
        return band;
    }

    void Label(TQorBand* band, TQorVar* var, int left, int width, int height)
    {
        auto* label = new TQorvarlabel(FForm);
        label->SetParent(band);
        label->SetBounds(left, 0, width, height);
        label->SetVariable(var);
    }

    TForm* FForm;
    TQorReport* FReport;
    TQorGrouppage* FPage = nullptr;
};

// What a program drawing with Qt alone writes: the same rows on the same A4 sheets
// at 600 dpi, read with a forward-only QSqlQuery; the page count is known beforehand.
int PlainLoop(TDatabase& db, int records, int rowsPerPage, const QString& pdf)
{
    constexpr int Resolution = 600;
    const int pages = (records + rowsPerPage - 1) / rowsPerPage;
    QPdfWriter writer(pdf);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(Points * Resolution / 72);
    painter.setFont(font);
    const double descent = QFontMetricsF(font).descent();
    // Labels align their text to the bottom of their box less a 2-pixel margin.
    const auto text = [&](int x, int bottom, const QString& s) {
        painter.drawText(
            QPointF((Margin + x + 2) * Resolution / Dpi, (Margin + bottom - 2) * Resolution / Dpi - descent), s);
    };
    QSqlQuery query(QSqlDatabase::database(db.ConnectionName()));
    query.setForwardOnly(true);
    query.exec(Select(records));
    int page = 0;
    int row = rowsPerPage;
    const int footBottom = SheetHeight - 2 * Margin;
    while (query.next()) {
        if (row == rowsPerPage) {
            if (page > 0) {
                text(0, footBottom, PageText(page, pages));
                writer.newPage();
            }
            ++page;
            row = 0;
            text(0, PageHeadHeight, Title);
        }
        const int bottom = PageHeadHeight + (row + 1) * RowHeight;
        for (int c = 0; c < 4; ++c)
            text(Columns[c].Left, bottom, query.value(c).toString());
        ++row;
    }
    text(0, footBottom, PageText(page, pages));
    painter.end();
    return page;
}

void Row(int records, const char* step, const TResult& r, const TResult& plain)
{
    std::printf("%9d  %-12s %7d %9.0f %7.2fx %9.0f %7.2fx %9.1f\n", records, step, r.Pages, r.PagesPerSecond(),
        plain.PagesPerSecond() > 0 ? r.PagesPerSecond() / plain.PagesPerSecond() : 0.0, r.PagesPerCpuSecond(),
        plain.PagesPerCpuSecond() > 0 ? r.PagesPerCpuSecond() / plain.PagesPerCpuSecond() : 0.0, r.Peak);
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedHeap(); // as kemreport does
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::vector<int> counts = CountArguments(argc, argv, {100000, 1000000});
    Printer().SetBackends({std::make_shared<TPdfFileBackend>()});

    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("bench.db"));
    TDatabase db(nullptr);
    if (!OpenEmptyDatabase(db, path))
        return 2;
    int largest = 0;
    for (int records : counts)
        largest = std::max(largest, records);
    Fill(db, largest);

    std::printf("%9s  %-12s %7s %9s %8s %9s %8s %9s\n", "records", "step", "pages", "pages/s", "x plain", "cpu p/s",
        "x plain", "peak MiB");
    for (int records : counts) {
        const QString name = temp.filePath(QStringLiteral("list.kem"));
        const QString pdf = temp.filePath(QStringLiteral("list.pdf"));
        const QString plainPdf = temp.filePath(QStringLiteral("plain.pdf"));
        const QString rtfName = temp.filePath(QStringLiteral("list.rtf"));
        // On a busy machine single runs vary widely: the steps alternate and the fastest
        // run of each counts, the highest peak.
        const int rounds = records > 100000 ? 1 : 3;
        TResult file, plain, print, rtf;
        const auto keep = [](TResult& best, const TResult& run) {
            const double peak = std::max(best.Peak, run.Peak);
            if (best.Pages == 0 || run.CpuSeconds < best.CpuSeconds)
                best = run;
            best.Peak = peak;
        };
        for (int round = 0; round < rounds; ++round) {
            keep(file, Measure([&] { return TListReport(db, records).RunToFile(name); }));
            const int rowsPerPage = file.Pages > 0 ? (records + file.Pages - 1) / file.Pages : 1;
            keep(plain, Measure([&] { return PlainLoop(db, records, rowsPerPage, plainPdf); }));
            keep(print, Measure([&] { return TListReport(db, records).RunToPdf(pdf); }));
            keep(rtf, Measure([&] { return TListReport(db, records).RunToRtf(rtfName); }));
        }
        Row(records, "page file", file, plain);
        Row(records, "PDF printer", print, plain);
        Row(records, "plain Qt PDF", plain, plain);
        // An RTF document has no pages: its time and memory.
        std::printf("%9d  %-12s %7s %8.2fs %8s %8.2fs %8s %9.1f\n", records, "RTF file", "-", rtf.Seconds, "",
            rtf.CpuSeconds, "", rtf.Peak);
        for (const QString& f : {name, pdf, plainPdf, rtfName})
            QFile::remove(f);
    }
    return 0;
}
