#include "DesignWindowFixture.h"

#include "platform/app/ScriptedDialogs.h"
#include "platform/controls/StdCtrls.h"

#include "tests/support/FileBytes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <unistd.h>

namespace {

class DesignWindowSaveTest : public TDesignWindowFixture {
protected:
    // Ctrl+S in the window, as the user saves.
    void PressSave()
    {
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
        QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier);
    }
};

} // namespace

// Save asks before it overwrites a form file that another program changed since it was
// read or saved: No keeps that program's file (and a link it put there, with what the
// link points at), Yes saves the form in its place. An unchanged file is saved without
// a question.
TEST_F(DesignWindowSaveTest, SaveAsksBeforeOverwritingAFileChangedOnDisk)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString file = dir.filePath(QStringLiteral("form1.dfm"));
    const QString other = dir.filePath(QStringLiteral("other.dfm"));
    const QString theirs = elsewhere.filePath(QStringLiteral("theirs.dfm"));
    const QByteArray path = QFile::encodeName(file);
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"rewritten in place", [&] { ASSERT_TRUE(WriteFileBytes(file, "theirs")); }},
        {"another file renamed onto it",
            [&] {
                ASSERT_TRUE(WriteFileBytes(other, "theirs"));
                ASSERT_EQ(::rename(QFile::encodeName(other).constData(), path.constData()), 0);
            }},
        {"a link put in its place",
            [&] {
                ASSERT_TRUE(WriteFileBytes(theirs, "theirs"));
                ASSERT_EQ(::unlink(path.constData()), 0);
                ASSERT_EQ(::symlink(QFile::encodeName(theirs).constData(), path.constData()), 0);
            }},
    };
    ASSERT_TRUE(Window->SaveFile(file));
    int buttons = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedDialogs dialogs;
        Designer()->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 30 * buttons++));
        PressSave();
        EXPECT_TRUE(dialogs.Requests().empty()) << "unchanged: saved without a question";
        EXPECT_FALSE(Designer()->IsModified());
        const QByteArray saved = ReadBytes(file);
        ASSERT_EQ(saved, Designer()->FormText().toUtf8());

        Designer()->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 30 * buttons++));
        c.change();
        dialogs.Answer(mrNo);
        PressSave();
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].Text,
            QStringLiteral("form1.dfm was changed by another program since it was read. Save over it?"));
        EXPECT_EQ(ReadBytes(file), QByteArray("theirs")) << "no: their file stays";
        EXPECT_TRUE(Designer()->IsModified());

        dialogs.Answer(mrYes);
        PressSave();
        EXPECT_EQ(dialogs.Requests().size(), 2u);
        EXPECT_FALSE(Designer()->IsModified());
        EXPECT_FALSE(QFileInfo(file).isSymLink()) << "a link is replaced, not written through";
        EXPECT_EQ(ReadBytes(file), Designer()->FormText().toUtf8());
        EXPECT_NE(ReadBytes(file), saved);
        if (QFile::exists(theirs)) {
            EXPECT_EQ(ReadBytes(theirs), QByteArray("theirs"));
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("form1.dfm")});
    }
}

// A form opened from a file is watched as one saved: the question comes after opening
// too, and closing the window with changes asks it before overwriting.
TEST_F(DesignWindowSaveTest, AnOpenedFormChangedOnDiskIsNotOverwrittenOnClose)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("form1.dfm"));
    ASSERT_TRUE(Window->SaveFile(file));
    ASSERT_TRUE(Window->OpenFile(file));
    Watch();
    Designer()->PlaceComponent(TButton::StaticClass(), nullptr, Point(0, 0));
    ASSERT_TRUE(WriteFileBytes(file, "theirs"));
    TScriptedDialogs dialogs;
    dialogs.Answer(mrYes); // save the changes
    dialogs.Answer(mrNo);  // but not over their file
    EXPECT_FALSE(Window->close());
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[0].Text, QStringLiteral("Save changes to form1.dfm?"));
    EXPECT_EQ(dialogs.Requests()[1].Text,
        QStringLiteral("form1.dfm was changed by another program since it was read. Save over it?"));
    EXPECT_EQ(ReadBytes(file), QByteArray("theirs"));
    EXPECT_NE(Designer(), nullptr) << "the window stays with the form";
}
