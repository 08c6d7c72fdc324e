/*
 * Tests the name helpers, which split a path at its last '/' and last '.', and tests FileExists
 * and DeleteFile in a temporary directory. FileExists follows links and refuses directories, and
 * neither call accepts a name that contains a NUL.
 */
#include "platform/rtl/FileNames.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

TEST(FileNames, Parts)
{
    const struct {
        const char* name;
        const char* fileName;
        const char* ext;
        const char* path;
        const char* dir;
    } cases[] = {
        {"/home/u/report.qrp", "report.qrp", ".qrp", "/home/u/", "/home/u"},
        {"report.tar.gz", "report.tar.gz", ".gz", "", ""},
        {"dir.d/noext", "noext", "", "dir.d/", "dir.d"},
        {"/file", "file", "", "/", "/"},
        {"/", "", "", "/", "/"},
        {"dir/", "", "", "dir/", "dir"},
        {"a//b", "b", "", "a//", "a//"},
        {".hidden", ".hidden", ".hidden", "", ""},
        {"trailing.", "trailing.", ".", "", ""},
        {"", "", "", "", ""},
    };
    // An extension starts at the last dot after the last '/', so ".hidden" is all extension and
    // "report.tar.gz" gives ".gz". The directory drops a trailing '/' but keeps the root "/".
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileName(c.name), c.fileName) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
    }
}

TEST(FileNames, ChangeFileExt)
{
    const struct {
        const char* name;
        const char* ext;
        const char* result;
    } cases[] = {
        {"report.qrp", ".qrs", "report.qrs"},
        {"a.b/report", ".qrp", "a.b/report.qrp"},
        {"x.tar.gz", "", "x.tar"},
        {"noext", ".txt", "noext.txt"},
        {"dir/", ".txt", "dir/.txt"},
        {"", ".txt", ".txt"},
    };
    // ChangeFileExt replaces only the file part's last extension, so a dot in a directory is left
    // alone, and an empty extension removes ".gz".
    for (const auto& c : cases)
        EXPECT_EQ(ChangeFileExt(c.name, c.ext), c.result) << c.name;
}

TEST(FileNames, FileExistsAndDeleteFile)
{
    // The temporary directory and everything in it is removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath("f.txt");
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(DeleteFile(file));
    QFile create(file);
    ASSERT_TRUE(create.open(QIODevice::WriteOnly));
    create.close();
    EXPECT_TRUE(FileExists(file));

    const QString link = dir.filePath("link");
    // ::symlink returns 0 on success; the link refers to the file by name.
    ASSERT_EQ(::symlink(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()), 0);
    EXPECT_TRUE(FileExists(link));

    // A directory exists but is not a file, so both calls refuse it.
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(DeleteFile(dir.path()));
    EXPECT_FALSE(FileExists(""));
    // A NUL must not cut the name short to the real file's name.
    EXPECT_FALSE(FileExists(file + QChar(0) + "x"));
    EXPECT_FALSE(DeleteFile(file + QChar(0) + "x"));
    EXPECT_TRUE(FileExists(file));

    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    // FileExists follows the link, which now leads to a deleted file.
    EXPECT_FALSE(FileExists(link)); // dangling now
}
