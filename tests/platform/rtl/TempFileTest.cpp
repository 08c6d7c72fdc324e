/*
 * Tests the temporary-file helpers with TMPDIR pointed at a fresh directory by the fixture.
 * TempDirectory reads TMPDIR and falls back to /tmp. TTempFile opens a 0600 file with no directory
 * entry, read and written through its stream. CreateTempFile leaves a named, empty 0600 file. A
 * missing directory raises EFCreateError naming the template path, and a write that TFileFault
 * makes fail raises EWriteError naming the folder and the system's error text.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/TempFile.h"

#include "tests/support/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

// Points TMPDIR at a directory of the test's own for its lifetime.
class TempDirTest : public ::testing::Test {
protected:
    // Records whether TMPDIR was set at all, not just its value, so TearDown can tell an unset
    // variable from an empty one and restore the exact starting state.
    void SetUp() override
    {
        // The value is copied into FOld before setenv runs, because setenv may invalidate the
        // pointer getenv returned.
        const char* old = std::getenv("TMPDIR");
        FHadOld = old != nullptr;
        if (FHadOld)
            FOld = old;
        ::setenv("TMPDIR", QFile::encodeName(FDir.path()).constData(), 1);
    }
    void TearDown() override
    {
        if (FHadOld)
            ::setenv("TMPDIR", FOld.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    // Built before SetUp runs, so its path is ready to export; it is removed with its contents
    // when the fixture is destroyed, after TearDown.
    QTemporaryDir FDir;
    bool FHadOld = false;
    std::string FOld;
};

// Masks with 0777 so only permission bits are compared, e.g. a regular file's 0100600 gives 0600;
// if stat fails, the expectation fails and the zeroed st yields 0.
mode_t ModeOf(const QString& name)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(name).constData(), &st), 0);
    return st.st_mode & 0777;
}

} // namespace

TEST_F(TempDirTest, TempDirectoryFollowsTmpdir)
{
    EXPECT_EQ(TempDirectory(), FDir.path());
    ::setenv("TMPDIR", "", 1);
    // An empty TMPDIR is treated as unset: both fall back to /tmp.
    EXPECT_EQ(TempDirectory(), "/tmp");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(TempDirectory(), "/tmp");
}

// The file has no name on disk while it is open, so that it goes with the process
// however that ends.
TEST_F(TempDirTest, TempFileIsPrivateOpenAndHasNoNameLeft)
{
    QString name;
    {
        // Two files with the same prefix must still get distinct names, and the directory stays
        // empty because neither keeps a name on disk.
        TTempFile a(QStringLiteral("Kem"));
        TTempFile b(QStringLiteral("Kem"));
        name = a.Name();
        EXPECT_NE(a.Name(), b.Name());
        EXPECT_EQ(ExtractFilePath(name), FDir.path() + "/");
        EXPECT_TRUE(ExtractFileName(name).startsWith("Kem"));
        EXPECT_FALSE(FileExists(name));
        EXPECT_TRUE(QDir(FDir.path()).isEmpty());
        struct stat st {};
        ASSERT_EQ(::fstat(a.Handle(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        // A link count of 0 confirms no directory entry refers to the open file, so it is freed
        // when its handle closes.
        EXPECT_EQ(st.st_nlink, 0u);
        EXPECT_GE(a.Handle(), 0);

        // A round trip through the same stream: write four bytes, rewind to 0, read them back, and
        // the size is 4.
        a.Stream().WriteBuffer("data", 4);
        a.Stream().SetPosition(0);
        char buf[4];
        a.Stream().ReadBuffer(buf, 4);
        EXPECT_EQ(QByteArray(buf, 4), "data");
        EXPECT_EQ(a.Stream().Size(), 4);
    }
    EXPECT_FALSE(FileExists(name));
}

TEST_F(TempDirTest, CreateTempFileLeavesAnEmptyFile)
{
    const QString name = CreateTempFile(QStringLiteral("Kem"));
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(QFileInfo(name).size(), 0);
    EXPECT_EQ(ModeOf(name), 0600u);
    EXPECT_NE(CreateTempFile(QStringLiteral("Kem")), name);
    EXPECT_TRUE(DeleteFile(name));
}

TEST_F(TempDirTest, PrefixCannotLeaveTheDirectory)
{
    // Separators in the prefix become '_', so "../up/" turns into ".._up_" and the file still
    // lands in FDir.
    const QString name = CreateTempFile(QStringLiteral("../up/"));
    EXPECT_EQ(ExtractFilePath(name), FDir.path() + "/");
    EXPECT_TRUE(ExtractFileName(name).startsWith(".._up_"));
    EXPECT_TRUE(DeleteFile(name));
}

TEST_F(TempDirTest, MissingDirectoryRaises)
{
    ::setenv("TMPDIR", QFile::encodeName(FDir.filePath("gone")).constData(), 1);
    // The message quotes the template, the prefix followed by six X, and the cause follows after
    // the period and space.
    try {
        TTempFile f(QStringLiteral("Kem"));
        FAIL() << "no exception";
    } catch (const EFCreateError& e) {
        EXPECT_TRUE(
            e.Message().startsWith(QStringLiteral("Cannot create file \"%1/KemXXXXXX\". ").arg(FDir.filePath("gone"))))
            << e.Message().toStdString();
    }
    EXPECT_THROW(CreateTempFile(QStringLiteral("Kem")), EFCreateError);
}

// A full temporary folder fails a write with the folder and the cause, not just "Stream
// write error".
TEST_F(TempDirTest, AFailedWriteNamesTheFolderAndTheCause)
{
    TTempFile file(QStringLiteral("Kem"));
    // Writes under FDir fail with ENOSPC while this object lives; Hits must be exactly 1, so the
    // single WriteBuffer call reached the faulted write once.
    TFileFault full(TFileFault::Write, ENOSPC, FDir.path());
    try {
        file.Stream().WriteBuffer("page", 4);
        FAIL() << "no exception";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral("Cannot write a temporary file in \"%1\": No space left on device").arg(FDir.path()));
    }
    EXPECT_EQ(full.Hits(), 1);
}
