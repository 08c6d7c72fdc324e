// Time to the first page in the viewer of `kemreport run FORM` over an SQLite table of
// 1 000 000 records (or the counts given as arguments): bench/ListReport.dfm in one pass
// (its "Page n of N" footer then shows "Page n"). The command runs in this process on the
// off-screen platform; a probe that the event loop calls while the report is generated
// notes when the viewer first holds page 1 complete and has painted it, and the run ends
// when the viewer, answered at the end, closes. Printed for each count: the time to page
// 1 in the viewer, the time to the end of generation (when a viewer that opens only
// once the report is made would first show a page), the pages and the peak resident
// memory. Usage: kem_bench_viewer [records...]
#include "apps/RunCommand.h"
#include "bench/BenchDatabase.h"
#include "bench/BenchMeasure.h"
#include "output/KemPrev.h"
#include "output/KemView.h"
#include "platform/app/Application.h"
#include "platform/app/GuiApplication.h"
#include "platform/app/HeapSettings.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "platform/data/Database.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void Fill(TDatabase& db, int rows)
{
    db.Execute(QStringLiteral("CREATE TABLE bench_rows (Id INTEGER PRIMARY KEY, Name VARCHAR(40), "
                              "City VARCHAR(30), Amount NUMERIC(12,2))"));
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO bench_rows SELECT i, 'Customer name ' || (i % 997), "
                              "(i % 313) || ' Main Street', (i % 100000) / 100.0 FROM n"),
        {rows});
}

TKemViewer* ShownViewer()
{
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto* viewer = dynamic_cast<TKemViewer*>(Application->Components(i)); viewer && viewer->Visible())
            return viewer;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedHeap(); // as kemreport does
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TGuiApplication app(argc, argv);
    const std::vector<int> counts = CountArguments(argc, argv, {1000000});

    QTemporaryDir temp;
    QFile source(QStringLiteral(KEM_BENCH_LIST_FORM));
    if (!source.open(QIODevice::ReadOnly))
        return 2;
    const QString form = temp.filePath(QStringLiteral("list.dfm"));
    QFile target(form);
    if (!target.open(QIODevice::WriteOnly))
        return 2;
    target.write(source.readAll().replace("      TwoPass = True\n", ""));
    target.close();

    std::printf("%9s %7s %14s %12s %9s\n", "records", "pages", "page 1 shown", "run ends", "peak MiB");
    for (int records : counts) {
        const QString path = temp.filePath(QStringLiteral("bench-%1.db").arg(records));
        {
            TDatabase db(nullptr);
            if (!OpenEmptyDatabase(db, path))
                return 2;
            Fill(db, records);
            db.Close();
        }
        ResetPeak();
        QElapsedTimer clock;
        double firstPage = -1;
        double end = -1;
        QString pages;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            TKemViewer* viewer = ShownViewer();
            if (firstPage >= 0 || !viewer || viewer->CurrentPreview->PageCount() < 2)
                return;
            viewer->CurrentPreview->Widget()->repaint();
            firstPage = double(clock.nsecsElapsed()) / 1e9;
        });
        SetModalHandler([&](TCustomForm& shown) {
            end = double(clock.nsecsElapsed()) / 1e9;
            pages = static_cast<TKemViewer&>(shown).PageNum->Caption();
            shown.Close();
        });
        QString out, err;
        QTextStream o(&out), e(&err);
        clock.start();
        probe.start();
        const int code = RunCommand({form, QStringLiteral("--database"), path}, o, e);
        probe.stop();
        SetModalHandler(nullptr);
        e.flush();
        if (code != 0) {
            std::fprintf(stderr, "%s", qPrintable(err));
            return 1;
        }
        std::printf(
            "%9d %7s %13.3fs %11.3fs %9.1f\n", records, qPrintable(pages.section(u'/', 1)), firstPage, end, PeakMiB());
        QFile::remove(path);
    }
    return 0;
}
