// Peak memory and time of a report's master walk over 100 000 and 1 000 000 records (or
// the counts given as arguments) on PostgreSQL beside SQLite: a unidirectional TQuery
// read as text, four columns, its record count asked first and a detail statement run
// every 1 000 records, as a run reads its master. On PostgreSQL the walk runs twice: in
// the read-only snapshot transaction a run opens (rows come from a server cursor a
// batch at a time) and without a transaction (the client library holds the whole
// result, as every PostgreSQL walk did before server cursors). The server is the one
// of KEM_PG_HOST, KEM_PG_PORT, KEM_PG_USER and KEM_PG_DATABASE, as the tests use it.
// Usage: kem_bench_postgres [records...]
#include "bench/BenchDatabase.h"
#include "bench/BenchMeasure.h"
#include "platform/app/HeapSettings.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/rtl/StringList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct TWalk {
    double Ms = 0;
    double PeakMiB = 0;
    qint64 Characters = 0;
};

std::unique_ptr<TDatabase> Postgres()
{
    auto db = std::make_unique<TDatabase>(nullptr);
    db->SetDriverName(QStringLiteral("PSQL"));
    db->SetHostName(qEnvironmentVariable("KEM_PG_HOST"));
    db->SetPort(qEnvironmentVariableIntValue("KEM_PG_PORT"));
    db->SetUserName(qEnvironmentVariable("KEM_PG_USER"));
    db->SetDatabaseName(qEnvironmentVariable("KEM_PG_DATABASE"));
    return db;
}

TWalk Walk(TDatabase& db, int size)
{
    ResetPeak();
    QElapsedTimer clock;
    clock.start();
    TWalk result;
    {
        TQuery master(nullptr);
        master.SetDatabase(&db);
        master.SetUniDirectional(true);
        master.SQL()->SetText(
            QStringLiteral("SELECT Id, Name, Born, Amount FROM bench_rows WHERE Id <= %1 ORDER BY Id").arg(size));
        TQuery detail(nullptr);
        detail.SetDatabase(&db);
        detail.SQL()->SetText(QStringLiteral("SELECT Name FROM bench_rows WHERE Id = :Id"));
        master.Open();
        result.Characters = master.RecordCount();
        for (int record = 0; !master.Eof(); master.Next(), ++record) {
            for (int i = 0; i < master.FieldCount(); ++i)
                result.Characters += master.Fields()->Fields(i)->AsString().size();
            if (record % 1000 == 0) {
                detail.Close();
                detail.ParamByName(QStringLiteral("Id"))->SetAsInteger(master.Fields()->Fields(0)->AsInteger());
                detail.Open();
                result.Characters += detail.Fields()->Fields(0)->AsString().size();
            }
        }
    }
    result.Ms = double(clock.nsecsElapsed()) / 1e6;
    result.PeakMiB = PeakMiB();
    return result;
}

void Print(const char* backend, int size, const TWalk& walk)
{
    std::printf("%-34s %10d %10.0f %10.1f\n", backend, size, walk.Ms, walk.PeakMiB);
}

} // namespace

int main(int argc, char** argv)
{
    KeepFreedHeap(); // as kemreport does
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        if (std::atoi(argv[i]) > 0)
            sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {100000, 1000000};
    const int largest = *std::max_element(sizes.begin(), sizes.end());

    QTemporaryDir temp;
    TDatabase sqlite(nullptr);
    if (!OpenEmptyDatabase(sqlite, temp.filePath(QStringLiteral("bench.db"))))
        return 2;
    sqlite.Execute(QStringLiteral("CREATE TABLE bench_rows (Id INTEGER PRIMARY KEY, Name VARCHAR(40), Born DATE, "
                                  "Amount NUMERIC(12,2))"));
    sqlite.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "INSERT INTO bench_rows SELECT i, 'Customer name ' || i, "
                                  "date('1950-01-01', '+' || (i % 20000) || ' days'), (i % 100000) / 100.0 FROM n"),
        {largest});
    sqlite.Close();
    sqlite.SetReadOnly(true);

    if (qEnvironmentVariable("KEM_PG_HOST").isEmpty()) {
        std::fprintf(stderr, "KEM_PG_HOST is not set: no PostgreSQL server\n");
        return 2;
    }
    std::unique_ptr<TDatabase> writer = Postgres();
    writer->Open();
    writer->Execute(QStringLiteral("DROP TABLE IF EXISTS bench_rows"));
    writer->Execute(QStringLiteral("CREATE TABLE bench_rows (Id INTEGER PRIMARY KEY, Name VARCHAR(40), Born DATE, "
                                   "Amount NUMERIC(12,2))"));
    writer->Execute(QStringLiteral("INSERT INTO bench_rows SELECT i, 'Customer name ' || i, "
                                   "DATE '1950-01-01' + i % 20000, (i % 100000) / 100.0 "
                                   "FROM generate_series(1, CAST(? AS INTEGER)) AS i"),
        {largest});
    writer->Execute(QStringLiteral("ANALYZE bench_rows"));

    std::printf("%-34s %10s %10s %10s\n", "backend", "records", "ms", "peak MiB");
    for (int size : sizes) {
        sqlite.StartSnapshot();
        Print("SQLite, snapshot", size, Walk(sqlite, size));
        sqlite.Close();

        std::unique_ptr<TDatabase> reader = Postgres();
        reader->SetReadOnly(true);
        reader->StartSnapshot();
        Print("PostgreSQL, snapshot (cursor)", size, Walk(*reader, size));
        reader->Close();
        reader->Open();
        Print("PostgreSQL, no transaction (whole)", size, Walk(*reader, size));
        reader->Close();
    }
    writer->Execute(QStringLiteral("DROP TABLE bench_rows"));
    return 0;
}
