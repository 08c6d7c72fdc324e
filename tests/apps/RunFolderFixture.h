// A run in a folder of its own: the customers form and a copy of the sample database,
// the folder being the current one while the test runs; printing goes through the
// "PDF file" printer.
#pragma once

#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"

#include "../output/FakePrinterFixture.h"

#include <QDir>
#include <QFile>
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
        Printer().SetBackends({std::make_shared<TPdfFileBackend>()});
    }

    void TearDown() override
    {
        QDir::setCurrent(Before);
        FakePrinterTest::TearDown();
    }

    QString Path(const QString& name) const { return Dir.filePath(name); }

    const QString Form = QStringLiteral("customers.dfm");
    QTemporaryDir Dir;
    QString Before;
};
