// A run in a folder of its own: the customers form and a copy of the sample database,
// the folder being the current one while the test runs, so that what a run writes by
// itself would show.
#pragma once

#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"

#include "../output/FakePrinterFixture.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class RunFolderTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_TEST_DATA_DIR "/customers.dfm"), Path(Form)));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SAMPLE_DB), Path(QStringLiteral("sample.db"))));
        QFile::setPermissions(Path(QStringLiteral("sample.db")), QFile::ReadOwner | QFile::WriteOwner);
        Before = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    }

    void TearDown() override
    {
        QDir::setCurrent(Before);
        FakePrinterTest::TearDown();
    }

    QString Path(const QString& name) const { return Dir.filePath(name); }

    QStringList Files() const { return QDir(Dir.path()).entryList(QDir::Files, QDir::Name); }

    // Printing goes through the "PDF file" printer alone.
    void UsePdfPrinterOnly() { Printer().SetBackends({std::make_shared<TPdfFileBackend>()}); }

    const QString Form = QStringLiteral("customers.dfm");
    QTemporaryDir Dir;
    QString Before;
};
