#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// LibreOffice in headless mode, for tests whose documents a real reader must open.
// Each start costs seconds, so a test hands its document over with the checks to make
// on it, and after the program's last test LibreOffice reads every document handed over
// in one run per format; then each document's checks run, traced with its test's name.

// The soffice program; empty when LibreOffice is not installed.
inline QString Soffice() { return QStandardPaths::findExecutable(QStringLiteral("soffice")); }

// Checks on LibreOffice's conversion of a document: UTF-8 text without its byte-order mark.
using TOfficeCheck = std::function<void(const QString& text)>;

// The documents a test program has handed over and the checks waiting for them.
class TOfficeBatch {
public:
    static TOfficeBatch& Instance()
    {
        static TOfficeBatch batch;
        return batch;
    }

    // Keeps a copy of file, so that the test may remove its own folder when it ends.
    void Add(const QString& file, const QString& format, const QString& extension, TOfficeCheck check)
    {
        if (!Inbox)
            Inbox = std::make_unique<QTemporaryDir>();
        const QString copy
            = Inbox->filePath(QStringLiteral("%1-%2").arg(Documents.size()).arg(QFileInfo(file).fileName()));
        if (!QFile::copy(file, copy)) {
            ADD_FAILURE() << file.toStdString() << " cannot be kept for LibreOffice to read";
            return;
        }
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        Documents.push_back(
            {test ? QStringLiteral("%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))
                  : QStringLiteral("no test"),
                file, copy, format, extension, std::move(check)});
    }

    // One LibreOffice run per format, all at once, each with a profile of its own so that
    // test programs running in parallel do not meet; then every document's checks.
    void ConvertAndCheck()
    {
        std::map<std::pair<QString, QString>, TRun> runs;
        for (const TDocument& document : Documents)
            runs[{document.Format, document.Extension}].Documents.push_back(&document);
        for (auto& [format, run] : runs)
            run.Start(format.first);
        for (auto& [format, run] : runs)
            run.Check(format.second);
        Documents.clear();
        Inbox.reset();
    }

private:
    struct TDocument {
        QString Test;
        QString File;
        QString Copy;
        QString Format;
        QString Extension;
        TOfficeCheck Check;
    };

    struct TRun {
        std::vector<const TDocument*> Documents;
        QTemporaryDir Work;
        QProcess Process;

        void Start(const QString& format)
        {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), Work.path());
            Process.setProcessEnvironment(environment);
            Process.setProcessChannelMode(QProcess::MergedChannels);
            QStringList arguments{QStringLiteral("-env:UserInstallation=")
                    + QUrl::fromLocalFile(Work.filePath(QStringLiteral("profile"))).toString(),
                QStringLiteral("--headless"), QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"),
                Work.filePath(QStringLiteral("out"))};
            for (const TDocument* document : Documents)
                arguments << document->Copy;
            Process.start(Soffice(), arguments);
        }

        void Check(const QString& extension)
        {
            // A small document takes well under a second once LibreOffice has started.
            const bool finished = Process.waitForFinished(180000 + 10000 * int(Documents.size()));
            if (!finished)
                Process.kill();
            const bool ran = finished && Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0;
            const std::string output = QString::fromUtf8(Process.readAll()).toStdString();
            for (const TDocument* document : Documents) {
                const int failures = FailedParts();
                CheckDocument(*document, ran, output, extension);
                // The test was reported as passed when it ended: name it where failures are listed.
                if (FailedParts() > failures)
                    std::printf(
                        "[  FAILED  ] %s, on its document as LibreOffice read it\n", qPrintable(document->Test));
            }
        }

        void CheckDocument(const TDocument& document, bool ran, const std::string& output, const QString& extension)
        {
            SCOPED_TRACE(testing::Message()
                << document.Test.toStdString() << ": " << document.File.toStdString() << " read by LibreOffice");
            if (!ran) {
                ADD_FAILURE() << "LibreOffice did not finish its conversions (exit code " << Process.exitCode()
                              << "): " << Process.errorString().toStdString() << "\n"
                              << output;
                return;
            }
            QFile converted(
                Work.filePath(QStringLiteral("out/%1.%2").arg(QFileInfo(document.Copy).completeBaseName(), extension)));
            if (!converted.open(QIODevice::ReadOnly)) {
                ADD_FAILURE() << "LibreOffice did not convert " << document.File.toStdString() << "\n" << output;
                return;
            }
            QString text = QString::fromUtf8(converted.readAll());
            if (text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
            document.Check(text);
        }

        // Failures outside any test, where the checks after the last test land.
        static int FailedParts()
        {
            const testing::TestResult& result = testing::UnitTest::GetInstance()->ad_hoc_test_result();
            int failed = 0;
            for (int i = 0; i < result.total_part_count(); ++i)
                failed += result.GetTestPartResult(i).failed();
            return failed;
        }
    };

    std::unique_ptr<QTemporaryDir> Inbox;
    std::vector<TDocument> Documents;
};

// Hands file over for LibreOffice's conversion into format (a --convert-to argument) with
// the extension of the file it writes; check runs on the text after the program's last test.
inline void ExpectOfficeReads(const QString& file, const QString& format, const QString& extension, TOfficeCheck check)
{
    TOfficeBatch::Instance().Add(file, format, extension, std::move(check));
}

class TOfficeEnvironment : public testing::Environment {
public:
    void TearDown() override { TOfficeBatch::Instance().ConvertAndCheck(); }
};

inline testing::Environment* const OfficeEnvironment = testing::AddGlobalTestEnvironment(new TOfficeEnvironment);
