// Opening and running a form of many labels: a report whose detail band holds N text
// labels (2 000, 4 000, 8 000, 16 000 and 50 000, or the counts given as arguments),
// over a table of one record. For each count: the time to open the form in the design
// host's window (read, designed and shown, the events it posts handled), to close it
// again, and to run it with `kemreport run --to file`, which reads the form the way the
// command does; with each time its ratio to the time of the first count (linear growth
// gives the ratio of the counts). Times are processor seconds, steadier than the clock
// on a busy machine. The design host runs in this process on the
// off-screen platform, with the standard controls and the report designer registered
// as their packages register them. Usage: kem_bench_formopen [labels...]
#include "apps/RunCommand.h"
#include "apps/kemdesign/DesignWindow.h"
#include "apps/kemdesign/StandardControls.h"
#include "bench/BenchMeasure.h"
#include "designer/QORREG.h"
#include "platform/app/GuiApplication.h"
#include "platform/data/Database.h"
#include "platform/ide/FormDesigner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A form as the design host saves it: a report of one page over the one-record table
// of database, its detail band holding the labels in rows of 50.
QString FormText(int labels, const QString& database)
{
    QString text;
    QTextStream s(&text);
    s << "object LabelForm: TForm\n  Left = 0\n  Top = 0\n  Width = 900\n  Height = 600\n"
         "  Caption = 'LabelForm'\n  PixelsPerInch = 96\n"
         "  object BenchDb: TDatabase\n    DatabaseName = '"
      << database
      << "'\n  end\n"
         "  object Rows: TQuery\n    Database = BenchDb\n    SQL.Strings = (\n      'SELECT Id FROM rows')\n  end\n"
         "  object RowsSource: TDataSource\n    DataSet = Rows\n  end\n"
         "  object Report1: TQorReport\n    Left = 0\n    Top = 0\n    Width = 880\n    Height = 560\n"
         "    Visible = False\n    PixelsPerInch = 96\n    SWidth = 880\n    SHeight = 560\n"
         "    object Page1: TQorGrouppage\n      Left = 0\n      Top = 0\n      Width = 864\n      Height = 500\n"
         "      PageSetup.Size = psCustom\n      PageSetup.Height = 11.0\n      PageSetup.Width = 9.0\n"
         "      Detail = Detail1\n      DataSource = RowsSource\n"
         "      object Detail1Level: TQorLevel\n      end\n"
         "      object Detail1: TQorBand\n        Left = 0\n        Top = 0\n        Width = 800\n"
         "        Height = 420\n        Updatelevel = Detail1Level\n";
    for (int i = 0; i < labels; ++i)
        s << "        object Label" << i + 1 << ": TQorTextLabel\n          Left = " << (i % 50) * 16
          << "\n          Top = " << (i / 50 % 20) * 20 << "\n          Width = 14\n          Height = 16\n"
          << "          Caption = 'L" << i + 1 << "'\n        end\n";
    s << "      end\n    end\n  end\nend\n";
    return text;
}

// Processor seconds since start.
class TCpuTimer {
public:
    void Start() { FStart = CpuSeconds(); }
    double Seconds() const { return CpuSeconds() - FStart; }

private:
    double FStart = 0;
};

struct TTimes {
    double Open = 0;
    double Close = 0;
    double Run = 0;
};

TTimes Measure(const QString& form, const QString& output)
{
    TTimes times;
    TCpuTimer timer;
    {
        auto window = std::make_unique<TDesignWindow>();
        window->show();
        QCoreApplication::processEvents();
        timer.Start();
        if (!window->OpenFile(form)) {
            std::fprintf(stderr, "%s does not open\n", qPrintable(form));
            std::exit(1);
        }
        QCoreApplication::processEvents();
        times.Open = timer.Seconds();
        timer.Start();
        window.reset();
        QCoreApplication::processEvents();
        times.Close = timer.Seconds();
    }
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    timer.Start();
    const int code
        = RunCommand({form, QStringLiteral("--to=file"), QStringLiteral("--output=") + output}, out, err, false);
    times.Run = timer.Seconds();
    if (code != 0) {
        err.flush();
        std::fprintf(stderr, "the run failed: %s\n", qPrintable(errText));
        std::exit(1);
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TGuiApplication app(argc, argv);
    const std::vector<int> counts = CountArguments(argc, argv, {2000, 4000, 8000, 16000, 50000});
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("rows.db"));
    {
        // An empty file is an empty database; the component does not create one.
        if (QFile empty(database); !empty.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(database));
            return 1;
        }
        TDatabase db(nullptr);
        db.SetDatabaseName(database);
        db.Open();
        db.Execute(QStringLiteral("CREATE TABLE rows (Id INTEGER PRIMARY KEY)"));
        db.Execute(QStringLiteral("INSERT INTO rows VALUES (1)"));
        db.Close();
    }
    RegisterStandardControls();
    Register();
    std::printf("%8s %10s %6s %10s %6s %10s %6s\n", "labels", "open s", "x", "close s", "x", "run s", "x");
    TTimes first;
    for (int labels : counts) {
        const QString form = dir.filePath(QStringLiteral("labels%1.dfm").arg(labels));
        QFile file(form);
        if (!file.open(QIODevice::WriteOnly) || file.write(FormText(labels, database).toUtf8()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(form));
            return 1;
        }
        file.close();
        const TTimes t = Measure(form, dir.filePath(QStringLiteral("out.kem")));
        if (first.Open == 0)
            first = t;
        std::printf("%8d %10.3f %6.1f %10.3f %6.1f %10.3f %6.1f\n", labels, t.Open, t.Open / first.Open, t.Close,
            t.Close / first.Close, t.Run, t.Run / first.Run);
        std::fflush(stdout);
    }
    return 0;
}
