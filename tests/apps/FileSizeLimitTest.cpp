/*
 * Runs the kemreport program as a child under a 1024-byte file size limit, once for each of three
 * output kinds. Each run must exit normally with code 1, print a one-line error naming the output
 * and the cause, and leave the existing output file untouched. The runs share one temporary copy
 * of the report, the sample database and a private runtime directory. The final check makes sure
 * no other file was left behind.
 */
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

// A run under a file size limit (ulimit -f) too small for its output fails with the file
// and the cause instead of being killed without a word, and keeps the earlier output.
TEST(FileSizeLimit, AnOutputBeyondTheLimitFailsTheRunWithItsCause)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_TEST_DATA_DIR "/customers.dfm"), dir.filePath("customers.dfm")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), dir.filePath("sample.db")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("runtime")));
    // The runtime directory is readable, writable and searchable by its owner alone before the
    // child gets it as XDG_RUNTIME_DIR.
    QFile::setPermissions(dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char* to : {"file", "pdf", "rtf"}) {
        SCOPED_TRACE(to);
        const QString output = dir.filePath(QStringLiteral("out.") + QLatin1String(to));
        // This earlier content must survive the failed write.
        ASSERT_TRUE(WriteFileBytes(output, "earlier"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath("runtime"));
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(dir.path());
        program.setChildProcessModifier([] {
            // Soft and hard limits of 1024 bytes apply to the child only. A write past them raises
            // SIGXFSZ, so the normal-exit check shows the program does not die of it.
            const rlimit limit{1024, 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        program.start(QStringLiteral(KEM_KEMREPORT),
            {QStringLiteral("run"), QStringLiteral("customers.dfm"), QStringLiteral("--to=") + QLatin1String(to),
                QStringLiteral("--output=") + output});
        ASSERT_TRUE(program.waitForFinished(120000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "not ended by a signal";
        EXPECT_EQ(program.exitCode(), 1);
        EXPECT_EQ(QString::fromLocal8Bit(program.readAllStandardError()).toStdString(),
            QStringLiteral("customers.dfm: Cannot write \"%1\": File too large\n").arg(output).toStdString());
        EXPECT_EQ(ReadBytes(output), QByteArray("earlier"));
    }
    // Hidden files included, only the inputs and the three outputs remain, so no partial or
    // temporary output is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        (QStringList{"customers.dfm", "out.file", "out.pdf", "out.rtf", "sample.db"}));
}
