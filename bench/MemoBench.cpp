// Layout speed of one long memo: a report of one SQLite record whose TEXT field holds a
// memo of 1, 2, 4 and 50 MB (or the sizes in MB given as arguments) of words in
// paragraphs, printed by a stretching memo label over as many pages as it takes, into a
// page file. For each size: pages, seconds by the clock and by processor time, seconds
// per MB (flat when the layout is linear in the text) and the run's peak resident memory
// beside the text's size. With --keep DIR the page files stay there as memo-MB.kem,
// to compare the output of two builds; with --wide the memo starts with a character
// outside ANSI, so that it is kept and wrapped as Unicode text.
// Usage: kem_bench_memo [--keep DIR] [--wide] [MB...]
#include "bench/BenchDatabase.h"
#include "bench/BenchMeasure.h"
#include "platform/controls/Forms.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/rtl/StringList.h"
#include "report/PSetup.h"
#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr qsizetype MiB = 1024 * 1024;

// Words of 2 to 9 letters, a paragraph break after about 600 characters.
QByteArray MemoText(qsizetype size)
{
    QByteArray text;
    text.reserve(size);
    unsigned seed = 1;
    qsizetype paragraph = 0;
    while (text.size() < size) {
        seed = seed * 1103515245u + 12345u;
        const int letters = 2 + int((seed >> 16) % 8);
        for (int i = 0; i < letters; ++i)
            text.append(char('a' + (seed >> (i + 3)) % 26));
        paragraph += letters + 1;
        if (paragraph > 600) {
            text.append("\r\n");
            paragraph = 0;
        } else {
            text.append(' ');
        }
    }
    text.truncate(size);
    return text;
}

void Fill(TDatabase& db, const QByteArray& text, bool wide)
{
    QString value = QString::fromLatin1(text);
    if (wide && !value.isEmpty())
        value[0] = QChar(0x2603);
    db.Execute(QStringLiteral("DROP TABLE IF EXISTS memo_rows"));
    db.Execute(QStringLiteral("CREATE TABLE memo_rows (Id INTEGER PRIMARY KEY, Body TEXT)"));
    db.Execute(QStringLiteral("INSERT INTO memo_rows VALUES (1, ?)"), {value});
}

// One detail band with a stretching memo label over the record's Body.
class TMemoReport {
public:
    explicit TMemoReport(TDatabase& db) : FForm(new TForm(nullptr))
    {
        auto* query = new TQuery(FForm);
        query->SetDatabase(&db);
        query->SQL()->SetText(QStringLiteral("SELECT Id, Body FROM memo_rows"));
        auto* source = new TDataSource(FForm);
        source->SetDataSet(query);
        FReport = new TQorReport(FForm);
        FReport->SetParent(FForm);
        FReport->SetPrompt(false);
        FReport->SetSuppressStatus(true);
        FPage = new TQorGrouppage(FForm);
        FPage->SetParent(FReport);
        FPage->SetDataSource(source);
        FPage->Font()->SetName(QStringLiteral("Arial"));
        FPage->Font()->SetSize(10);
        FPage->PageSetup()->SetSize(psA4);

        Band(&TQorPage::SetHead)->SetVisible(false);
        Band(&TQorPage::SetFoot)->SetVisible(false);
        TQorBand* detail = Band(&TQorPage::SetDetail);
        detail->SetHeight(20);
        detail->SetStretch(true);
        TQorLevel* level = detail->Updatelevel();

        auto* var = new TQorDBVar(FForm);
        var->SetParent(FPage);
        var->SetUpdateLevel(level);
        var->SetDataSource(source);
        var->SetDataField(QStringLiteral("Body"));
        auto* label = new TQorvarlabel(FForm);
        label->SetParent(detail);
        label->SetBounds(0, 0, 650, 20);
        label->SetWrapText(true);
        label->SetStretch(true);
        label->SetVariable(var);
    }
    ~TMemoReport() { DestroyObject(FForm); }
    TMemoReport(const TMemoReport&) = delete;
    TMemoReport& operator=(const TMemoReport&) = delete;

    int RunToFile(const QString& name)
    {
        FPage->PageSetup()->SetDestination(destFile);
        FPage->SetKemFileName(name);
        FReport->Run();
        return FPage->PageCount();
    }

private:
    TQorBand* Band(void (TQorPage::*set)(TQorBand*))
    {
        auto* band = new TQorBand(FForm);
        band->SetParent(FPage);
        auto* level = new TQorLevel(FForm);
        level->SetParent(FPage);
        band->SetUpdatelevel(level);
        (FPage->*set)(band);
        return band;
    }

    TForm* FForm;
    TQorReport* FReport;
    TQorGrouppage* FPage;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    std::vector<int> sizes;
    QString keep;
    bool wide = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--keep") == 0 && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(argv[i], "--wide") == 0)
            wide = true;
        else if (std::atoi(argv[i]) > 0)
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {1, 2, 4, 50};

    QTemporaryDir temp;
    TDatabase db(nullptr);
    if (!OpenEmptyDatabase(db, temp.filePath(QStringLiteral("memo.db"))))
        return 2;

    std::printf("%6s %7s %9s %9s %8s %9s %9s\n", "MB", "pages", "seconds", "cpu s", "s/MB", "peak MiB", "x text");
    for (int mb : sizes) {
        const QString name = keep.isEmpty() ? temp.filePath(QStringLiteral("memo.kem"))
                                            : QDir(keep).filePath(QStringLiteral("memo-%1.kem").arg(mb));
        Fill(db, MemoText(mb * MiB), wide);
        ResetPeak();
        const double base = PeakMiB();
        QElapsedTimer timer;
        timer.start();
        const double cpu = CpuSeconds();
        const int pages = TMemoReport(db).RunToFile(name);
        const double cpuSeconds = CpuSeconds() - cpu;
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double peak = PeakMiB() - base;
        std::printf(
            "%6d %7d %9.2f %9.2f %8.3f %9.1f %9.2f\n", mb, pages, seconds, cpuSeconds, seconds / mb, peak, peak / mb);
        if (keep.isEmpty())
            QFile::remove(name);
    }
    return 0;
}
