/*
 * Tests TFileStamp, taken from a file's name and the bytes just read from it. Its Changed() tells
 * whether the name now leads to something other than that file with those bytes. Each case writes
 * fresh content, takes a stamp, makes one change and checks the answer. A default stamp reports no
 * change.
 */
#include "platform/rtl/FileStamp.h"

#include "tests/support/FileBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// What another program may do to a file after it was read, and whether the stamp sees
// it. A pipe put there is seen without waiting for a writer.
TEST(FileStamp, SeesAnotherFileALinkOrOtherBytesAtTheName)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("a.dfm"));
    const QString other = dir.filePath(QStringLiteral("other.dfm"));
    const QByteArray path = QFile::encodeName(name);
    // Each case names the change for the trace, makes the change through a lambda, and gives the
    // expected Changed() result.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool changed;
    };
    // Writing the same bytes again keeps the stamp. A renamed file with equal bytes, a link or a
    // pipe counts as changed, and a removed file does not.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"the same bytes written again", [&] { ASSERT_TRUE(WriteFileBytes(name, "form")); }, false},
        {"other bytes written in place", [&] { ASSERT_TRUE(WriteFileBytes(name, "FORM")); }, true},
        {"fewer bytes written in place", [&] { ASSERT_TRUE(WriteFileBytes(name, "for")); }, true},
        {"another file renamed onto it",
            [&] {
                ASSERT_TRUE(WriteFileBytes(other, "form"));
                ASSERT_EQ(::rename(QFile::encodeName(other).constData(), path.constData()), 0);
            },
            true},
        {"a link put in its place",
            [&] {
                ASSERT_TRUE(WriteFileBytes(other, "form"));
                ASSERT_EQ(::unlink(path.constData()), 0);
                ASSERT_EQ(::symlink(QFile::encodeName(other).constData(), path.constData()), 0);
            },
            true},
        {"a pipe put in its place",
            [&] {
                ASSERT_EQ(::unlink(path.constData()), 0);
                ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
            },
            true},
        {"removed", [&] { ASSERT_EQ(::unlink(path.constData()), 0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(path.constData());
        ASSERT_TRUE(WriteFileBytes(name, "form"));
        const TFileStamp stamp = TFileStamp::Of(name, "form");
        EXPECT_EQ(stamp.FileName(), name);
        // An ASSERT inside the lambda only leaves the lambda, so the check below still runs after
        // a failed step.
        c.change();
        EXPECT_EQ(stamp.Changed(), c.changed);
    }
    EXPECT_FALSE(TFileStamp().Changed()) << "no stamp";
}
