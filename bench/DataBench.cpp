// Walks 100 000 and 1 000 000 records of an SQLite table, reading four columns as
// text, once through a unidirectional TQuery, once as a report page walks its master
// data (the page's data navigation with four database variables updated and read as
// text for every record) and once through a plain forward-only QSqlQuery over the
// same table, and prints the processor time of each, the ratios to the plain walk and
// the peak resident memory of each walk. Usage: kem_bench_data [folder for the
// database, "" for a temporary one] [records...] (default: 100 000 and 1 000 000).
#include "bench/BenchDatabase.h"
#include "bench/BenchMeasure.h"
#include "platform/app/HeapSettings.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/StringList.h"
#include "report/KemDS.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const std::vector<int> DefaultSizes = {100000, 1000000};
const char* const Columns = "Id, Name, Born, Amount";

// One value of the current record as text.
using TTextReader = std::function<QString()>;

std::vector<TTextReader> FieldReaders(TDataSet& dataSet)
{
    std::vector<TTextReader> readers;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField* field = dataSet.Fields()->Fields(i);
        readers.push_back([field] { return field->AsString(); });
    }
    return readers;
}

struct TWalk {
    double Ms = 0;
    long PeakKiB = 0;
    qint64 Characters = 0; // what was read, so nothing is optimised away
};

template <class F>
TWalk Measure(F walk)
{
    ResetPeak();
    const double start = CpuSeconds();
    TWalk result;
    result.Characters = walk();
    result.Ms = (CpuSeconds() - start) * 1000.0;
    result.PeakKiB = long(PeakMiB() * 1024);
    return result;
}

QString Select(int size)
{
    return QStringLiteral("SELECT %1 FROM bench_rows WHERE Id <= %2 ORDER BY Id").arg(QLatin1String(Columns)).arg(size);
}

enum class TRead { Text, Values };

// Text reads the fields as text; Values only looks at each stored value (IsNull),
// which leaves the cost of the data layer itself.
TWalk WalkQuery(TDatabase& db, int size, bool uniDirectional = true, TRead read = TRead::Text)
{
    return Measure([&] {
        TQuery query(nullptr);
        query.SetDatabase(&db);
        query.SetUniDirectional(uniDirectional);
        query.SQL()->SetText(Select(size));
        query.Open();
        const std::vector<TTextReader> readers = FieldReaders(query);
        qint64 characters = 0;
        for (; !query.Eof(); query.Next()) {
            if (read == TRead::Text) {
                for (const TTextReader& reader : readers)
                    characters += reader().size();
            } else {
                for (int i = 0; i < query.FieldCount(); ++i)
                    characters += !query.Fields()->Fields(i)->IsNull();
            }
        }
        return characters;
    });
}

// The page opens the closed query itself, as a forward-only cursor, and its variables
// are updated as the page's level update does it.
TWalk WalkReport(TDatabase& db, int size)
{
    return Measure([&] {
        TQuery query(nullptr);
        query.SetDatabase(&db);
        query.SQL()->SetText(Select(size));
        TDataSource source(nullptr);
        source.SetDataSet(&query);
        TQorGrouppage page(nullptr);
        page.SetDataSource(&source);
        std::vector<TQorDBVar*> vars;
        for (const QString& column : QString::fromLatin1(Columns).split(QStringLiteral(", "))) {
            auto* var = new TQorDBVar(nullptr);
            var->SetParent(&page);
            var->SetDataSource(&source);
            var->SetDataField(column);
            vars.push_back(var);
        }
        page.DataStart();
        for (TQorDBVar* var : vars) {
            var->SetRunning(true);
            var->Initialize();
        }
        qint64 characters = 0;
        for (; !page.DataIsFinished(); page.DataSkip())
            for (TQorDBVar* var : vars) {
                var->UpdateLast();
                var->SetUpdateMode(umNeedUpdate);
                characters += var->AsString().size();
            }
        page.DataFinish();
        page.DataSourceManager()->CloseDataSources();
        return characters;
    });
}

TWalk WalkPlain(TDatabase& db, int size)
{
    return Measure([&] {
        QSqlQuery query(QSqlDatabase::database(db.ConnectionName()));
        query.setForwardOnly(true);
        query.exec(Select(size));
        qint64 characters = 0;
        while (query.next())
            for (int i = 0; i < 4; ++i)
                characters += query.value(i).toString().size();
        return characters;
    });
}

void Fill(TDatabase& db, int rows)
{
    db.Execute(QStringLiteral("CREATE TABLE bench_rows (Id INTEGER PRIMARY KEY, Name VARCHAR(40), Born DATE, "
                              "Amount NUMERIC(12,2), Note VARCHAR(20))"));
    db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                              "INSERT INTO bench_rows SELECT i, 'Customer name ' || i, "
                              "date('1950-01-01', '+' || (i % 20000) || ' days'), (i % 100000) / 100.0, 'note' FROM n"),
        {rows});
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedHeap(); // as kemreport does
    QApplication app(argc, argv);
    QTemporaryDir temp;
    const QString folder = argc > 1 && *argv[1] ? QString::fromLocal8Bit(argv[1]) : temp.path();
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty())
        sizes = DefaultSizes;
    const QString path = folder + QStringLiteral("/kem_bench_data.db");
    TDatabase db(nullptr);
    if (!OpenEmptyDatabase(db, path))
        return 2;
    Fill(db, *std::max_element(sizes.begin(), sizes.end()));

    // "values ms": the TQuery walk looking at the stored values without making text. The last
    // column, a bidirectional TQuery that keeps every record it reached, shows what the
    // unidirectional one saves.
    std::printf("%10s %12s %10s %12s %8s %8s %10s %12s %11s %12s %12s\n", "records", "TQuery ms", "report ms",
        "QSqlQuery ms", "ratio", "report", "values ms", "TQuery KiB", "report KiB", "QSqlQuery KiB", "BiDi KiB");
    for (int size : sizes) {
        // Alternate the walks and keep the fastest of each; the peaks are the highest.
        const int rounds = size > 100000 ? 3 : 7;
        TWalk query{1e18}, report{1e18}, plain{1e18}, values{1e18};
        WalkPlain(db, size); // the file into the cache
        for (int round = 0; round < rounds; ++round) {
            const TWalk q = WalkQuery(db, size);
            const TWalk r = WalkReport(db, size);
            const TWalk p = WalkPlain(db, size);
            values.Ms = std::min(values.Ms, WalkQuery(db, size, true, TRead::Values).Ms);
            for (auto [best, walk] : {std::pair{&query, &q}, std::pair{&report, &r}, std::pair{&plain, &p}}) {
                best->Ms = std::min(best->Ms, walk->Ms);
                best->PeakKiB = std::max(best->PeakKiB, walk->PeakKiB);
            }
        }
        const TWalk bidirectional = WalkQuery(db, size, false);
        const auto ratio = [&](const TWalk& w) { return plain.Ms > 0 ? w.Ms / plain.Ms : 0.0; };
        std::printf("%10d %12.0f %10.0f %12.0f %8.2f %8.2f %10.0f %12ld %11ld %12ld %12ld\n", size, query.Ms, report.Ms,
            plain.Ms, ratio(query), ratio(report), values.Ms, query.PeakKiB, report.PeakKiB, plain.PeakKiB,
            bidirectional.PeakKiB);
    }
    return 0;
}
