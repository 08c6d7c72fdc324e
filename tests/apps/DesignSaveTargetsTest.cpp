#include "DesignWindowFixture.h"

#include "platform/controls/StdCtrls.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class DesignSaveTargetsTest : public TDesignWindowFixture {
protected:
    void SetUp() override
    {
        TDesignWindowFixture::SetUp();
        ASSERT_TRUE(Dir.isValid());
    }
    // Ctrl+S in the window, as the user saves.
    void PressSave()
    {
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier);
    }
    static mode_t ModeOf(const QString& name)
    {
        struct stat st {};
        ::lstat(QFile::encodeName(name).constData(), &st);
        return st.st_mode;
    }

    QTemporaryDir Dir;
};

} // namespace

// A form opened through a link is saved to the file the link points to, which keeps its
// mode; the link stays a link, and the next save goes the same way.
TEST_F(DesignSaveTargetsTest, SaveWritesThroughTheLinkTheFormWasOpenedThrough)
{
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("forms")));
    const QString real = Dir.filePath(QStringLiteral("forms/real.dfm"));
    const QString link = Dir.filePath(QStringLiteral("link.dfm"));
    ASSERT_TRUE(Window->SaveFile(real));
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0600), 0);
    ASSERT_EQ(::symlink("forms/real.dfm", QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(Window->OpenFile(link));
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        Designer()->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 30 * save));
        PressSave();
        EXPECT_FALSE(Designer()->IsModified());
        EXPECT_TRUE(S_ISLNK(ModeOf(link)));
        EXPECT_EQ(ReadBytes(real), Designer()->FormText().toUtf8());
        EXPECT_EQ(ModeOf(real) & 07777, 0600u);
    }
    EXPECT_EQ(
        QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("link.dfm")});
}

// A form file the user may not write is refused with the cause, and kept.
TEST_F(DesignSaveTargetsTest, AFormFileTheUserMayNotWriteIsRefused)
{
    const QString file = Dir.filePath(QStringLiteral("form1.dfm"));
    ASSERT_TRUE(WriteFileBytes(file, "earlier"));
    ASSERT_EQ(::chown(QFile::encodeName(Dir.path()).constData(), NobodyUser, NobodyGroup), 0);
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), NobodyUser, NobodyGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    const QString message = AsNobody([&] { return MessageOf([&] { Designer()->SaveToFile(file); }); });
    EXPECT_EQ(message, QStringLiteral("Cannot write \"%1\": Permission denied").arg(file));
    EXPECT_EQ(ReadBytes(file), QByteArray("earlier"));
    EXPECT_EQ(ModeOf(file) & 07777, 0444u);
}
