/*
 * Tests kemreport's command line in two ways: in the test's process through RunCommandLine, with
 * text streams over strings to catch what goes to each stream, and as separate programs started by
 * QProcess from an environment with no display. Help and version must go to standard output with
 * exit code 0. A wrong argument must give exit code 2, name the argument on the first error line
 * and then show the usage. View with no display must end with code 1 and a single line of its own.
 */
#include "apps/CommandLine.h"

#include "output/KemFile.h"
#include "output/KemUtil.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// The exit code of one in-process run and the text it wrote to each stream.
struct TRun {
    int Code = 0;
    QString Out;
    QString Err;
};

// Passes headless through unchanged; the streams write into the local strings out and err, which
// are copied into the result once the run returns.
TRun RunKemreport(const QStringList& arguments, bool headless = false)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    TRun result;
    result.Code = RunCommandLine(arguments, o, e, headless);
    // QTextStream buffers what it writes, so flushing before the copy keeps the last text from
    // being lost from Out or Err.
    o.flush();
    e.flush();
    result.Out = out;
    result.Err = err;
    return result;
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput)
{
    const TRun help = RunKemreport({QStringLiteral("--help")});
    EXPECT_EQ(help.Code, 0);
    EXPECT_TRUE(help.Err.isEmpty());
    EXPECT_TRUE(help.Out.startsWith(QStringLiteral("usage: kemreport COMMAND [ARGUMENTS]\n")))
        << help.Out.toStdString();
    for (const char* synopsis : {"kemreport dump FILE.kem",
             "kemreport print FILE.kem [--printer NAME] [--output FILE.pdf]", "kemreport view FILE.kem"})
        EXPECT_TRUE(help.Out.contains(QLatin1String(synopsis))) << synopsis;
    // The short option must give exactly the same text as --help, not just the same first line.
    EXPECT_EQ(RunKemreport({QStringLiteral("-h")}).Out, help.Out);

    struct Case {
        QStringList arguments;
        const char* firstLine;
    };
    // Each case runs headless, so help must never need a display; the second case shows that -h
    // after the file name still wins over the print command.
    const Case commands[] = {
        {{QStringLiteral("print"), QStringLiteral("--help")},
            "usage: kemreport print FILE.kem [--printer NAME] [--output FILE.pdf]\n"},
        {{QStringLiteral("print"), QStringLiteral("a.kem"), QStringLiteral("-h")},
            "usage: kemreport print FILE.kem [--printer NAME] [--output FILE.pdf]\n"},
        {{QStringLiteral("dump"), QStringLiteral("--help")}, "usage: kemreport dump FILE.kem\n"},
        // Help needs no display.
        {{QStringLiteral("view"), QStringLiteral("--help")}, "usage: kemreport view FILE.kem\n"},
    };
    for (const Case& c : commands) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const TRun run = RunKemreport(c.arguments, true);
        EXPECT_EQ(run.Code, 0);
        EXPECT_TRUE(run.Out.startsWith(QLatin1String(c.firstLine))) << run.Out.toStdString();
        EXPECT_TRUE(run.Err.isEmpty());
    }

    const TRun version = RunKemreport({QStringLiteral("--version")});
    EXPECT_EQ(version.Code, 0);
    // The whole output is one line: the program name, the version from KemVersion() and a newline.
    EXPECT_EQ(version.Out, QStringLiteral("kemreport %1\n").arg(KemVersion()));
}

TEST(CommandLine, AWrongArgumentIsNamed)
{
    struct Case {
        QStringList arguments;
        const char* firstLine;
    };
    const Case cases[] = {
        {{}, "kemreport: no command given\n"},
        {{QStringLiteral("frob")}, "kemreport: unknown command \"frob\"\n"},
        {{QStringLiteral("--frob")}, "kemreport: unknown option \"--frob\"\n"},
        {{QStringLiteral("--version"), QStringLiteral("x")}, "kemreport: unexpected argument \"x\" after --version\n"},
        {{QStringLiteral("print"), QStringLiteral("a.kem"), QStringLiteral("--copies=2")},
            "kemreport print: unknown option \"--copies=2\"\n"},
        {{QStringLiteral("dump"), QStringLiteral("a.kem"), QStringLiteral("b.kem")},
            "kemreport dump: unexpected argument \"b.kem\"\n"},
        {{QStringLiteral("dump")}, "kemreport dump: the page file is missing\n"},
        {{QStringLiteral("view"), QStringLiteral("--zoom"), QStringLiteral("50")},
            "kemreport view: unknown option \"--zoom\"\n"},
    };
    // Every wrong call must exit 2, leave standard output empty, and start standard error with the
    // named culprit followed somewhere by the usage.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const TRun run = RunKemreport(c.arguments);
        EXPECT_EQ(run.Code, 2);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(run.Err.startsWith(QLatin1String(c.firstLine))) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("usage: kemreport"))) << run.Err.toStdString();
    }
}

// The environment of a plain shell without a display: no runtime folder either.
QProcessEnvironment PlainShell()
{
    // Starts from the full system environment so that everything else, such as the search path, is
    // kept; only the four variables below are removed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing QT_QPA_PLATFORM keeps a platform from being forced, so the program meets the
    // missing display itself.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(QLatin1String(variable));
    return environment;
}

// The program itself, started from a plain shell: the viewer would wait for a window
// nobody can see or close; the one line says why, and Qt adds nothing.
TEST(CommandLine, ViewWithoutADisplaySaysSoAndEnds)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("one.kem"));
    TKemKemFile file;
    file.BeginDoc();
    file.EndDoc();
    file.SaveToFile(name);

    QProcess program;
    program.setProcessEnvironment(PlainShell());
    // The KEM_KEMREPORT macro gives the program to start.
    program.start(QStringLiteral(KEM_KEMREPORT), {QStringLiteral("view"), name});
    ASSERT_TRUE(program.waitForStarted());
    // Waits up to 60000 ms; if the program is still running it is killed and reaped, so no process
    // outlives the test, and the assertion then fails.
    const bool ended = program.waitForFinished(60000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended) << "kemreport view waits without a display";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    // Standard error must match exactly, so any extra text from Qt fails the test.
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()),
        QStringLiteral("kemreport view: needs a display, and there is none (set DISPLAY or WAYLAND_DISPLAY)\n"));
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

// The design host from a plain shell writes only what it has to say: here its usage.
TEST(CommandLine, TheDesignHostFromAPlainShellWritesOnlyItsOwnWords)
{
    QProcess program;
    program.setProcessEnvironment(PlainShell());
    // An unknown option; the expected standard error is the usage line alone, with exit code 2.
    program.start(QStringLiteral(KEM_KEMDESIGN), {QStringLiteral("--frob")});
    ASSERT_TRUE(program.waitForStarted());
    const bool ended = program.waitForFinished(60000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(program.exitCode(), 2);
    EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()),
        QStringLiteral("usage: kemdesign [--package FILE]... [FORM.dfm]\n"));
}

} // namespace
