/*
 * Tests the trace switch and the trace window fed by DebugStatus and DebugTime. Lines go to a
 * TStatList component owned by Application, which makes its form and list box on the first line
 * shown and again after the form is freed. TraceList finds that component and Lines reads its
 * items back. The fixture records the switch, starts each test switched off with the timer reset,
 * and afterwards destroys the window and restores the switch, so no test sees another's lines. The
 * switch's start value comes from KEMDEBUG at load, tested by rerunning this binary as a child
 * process.
 */
#include "output/KemDeb.h"

#include "platform/app/Application.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/Forms.h"
#include "platform/controls/StdCtrls.h"
#include "tests/support/ExceptionMessage.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileFaults.h"
#include "tests/support/QStringPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The trace window the routines made, found among the application's components.
TStatList* TraceList()
{
    // Answers the first TStatList among the application's components, or null when none has been
    // made.
    for (int i = 0; i < Application->ComponentCount(); ++i)
        if (auto* list = dynamic_cast<TStatList*>(Application->Components(i)))
            return list;
    return nullptr;
}

QStringList Lines()
{
    QStringList lines;
    TStatList* list = TraceList();
    // MyList is null once the form has been freed, and that case yields no lines.
    if (list && list->MyList())
        for (int i = 0; i < list->MyList()->Items()->Count(); ++i)
            lines << list->MyList()->Items()->Strings(i);
    return lines;
}

struct TKemDebTest : ::testing::Test {
    void SetUp() override
    {
        WasEnabled = IsDebugEnabled();
        // Starts from off whatever the environment set, so tests that expect no window hold.
        DisableKemDebug();
        ResetTime();
    }
    void TearDown() override
    {
        // Destroying the window makes the next test build a fresh one with no lines.
        if (TStatList* list = TraceList())
            DestroyObject(list);
        WasEnabled ? EnableKemDebug() : DisableKemDebug();
    }
    bool WasEnabled = false;
};

TEST_F(TKemDebTest, SwitchedOffTracesNothing)
{
    DebugStatus(QStringLiteral("unseen"));
    DebugTime(QStringLiteral("unseen"));
    // No window is made while tracing is off.
    EXPECT_EQ(TraceList(), nullptr);
}

TEST_F(TKemDebTest, ToggleInvertsAndAnswersTheNewState)
{
    EXPECT_TRUE(ToggleKemDebug());
    EXPECT_TRUE(IsDebugEnabled());
    EXPECT_FALSE(ToggleKemDebug());
    EXPECT_FALSE(IsDebugEnabled());
    EnableKemDebug();
    // Toggling from enabled answers false, and toggling again answers true.
    EXPECT_FALSE(ToggleKemDebug());
    EXPECT_TRUE(ToggleKemDebug());
}

TEST_F(TKemDebTest, FirstLineOpensTheWindowAndClosingOnlyHidesIt)
{
    EnableKemDebug();
    DebugStatus(QStringLiteral("first"));
    TStatList* list = TraceList();
    ASSERT_NE(list, nullptr);
    TForm* form = list->MyForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Name(), QStringLiteral("KemDebugForm"));
    EXPECT_EQ(list->MyList()->Name(), QStringLiteral("KemDebugList"));
    EXPECT_EQ(list->MyList()->Align(), alClient);
    ASSERT_NE(form->Widget(), nullptr);
    EXPECT_TRUE(form->Widget()->isVisible());
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("first")});

    // Closing only hides the form: the same component stays, and the next line shows it again with
    // both lines.
    form->Close();
    EXPECT_FALSE(form->Visible());
    DebugStatus(QStringLiteral("second"));
    EXPECT_EQ(TraceList(), list);
    EXPECT_TRUE(form->Widget()->isVisible());
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST_F(TKemDebTest, AFreedWindowIsMadeAgain)
{
    EnableKemDebug();
    DebugStatus(QStringLiteral("first"));
    TStatList* list = TraceList();
    ASSERT_NE(list, nullptr);
    // Freeing the form clears the component's pointers to the form and its list. The component
    // stays and rebuilds both on the next line, with the earlier lines gone.
    DestroyObject(list->MyForm());
    EXPECT_EQ(list->MyForm(), nullptr);
    EXPECT_EQ(list->MyList(), nullptr);
    DebugStatus(QStringLiteral("again"));
    ASSERT_NE(list->MyForm(), nullptr);
    EXPECT_TRUE(list->MyForm()->Visible());
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("again")});
}

TEST_F(TKemDebTest, TimeLinesCarryTheElapsedTime)
{
    // Each DebugTime adds an elapsed line, then a clock line of hh:mm:ss:mmm, three spaces and the
    // text.
    const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d   (.*)$"));
    EnableKemDebug();
    DebugTime(QStringLiteral("start"));
    QTest::qWait(1500);
    DebugTime(QStringLiteral("later"));
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("   Elapsed: 00:00:00:000"));
    EXPECT_EQ(stamp.match(lines[1]).captured(1), QStringLiteral("start"));
    // A 1.5 s wait must give between 1.500 and 1.999 s, which leaves room for scheduling delays.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^   Elapsed: 00:00:01:[5-9]\\d\\d$")).match(lines[2]).hasMatch())
        << lines[2].toStdString();
    EXPECT_EQ(stamp.match(lines[3]).captured(1), QStringLiteral("later"));

    // While off the time is still taken: the next line counts from the hidden call.
    DisableKemDebug();
    QTest::qWait(600);
    DebugTime(QStringLiteral("hidden"));
    EnableKemDebug();
    DebugTime(QStringLiteral("after"));
    // The hidden call added no lines, so only the two lines of "after" follow the first four.
    ASSERT_EQ(Lines().size(), 6);
    // Counting from "later" would give at least 0.6 s; the pattern requires under 0.5 s, which
    // proves the hidden call moved the mark.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^   Elapsed: 00:00:00:[0-4]\\d\\d$")).match(Lines()[4]).hasMatch())
        << Lines()[4].toStdString();

    ResetTime();
    DebugTime(QStringLiteral("reset"));
    // Index 6 is the first line after the reset, and its elapsed time is zero.
    EXPECT_EQ(Lines()[6], QStringLiteral("   Elapsed: 00:00:00:000"));
}

TEST_F(TKemDebTest, DoubleClickSavesTheLinesToTheChosenFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("trace.log"));
    EnableKemDebug();
    DebugStatus(QStringLiteral("one"));
    DebugStatus(QStringLiteral("two"));
    TListBox* list = TraceList()->MyList();

    // A handler answering false acts as a cancelled dialog, so nothing is written; the old handler
    // is kept to restore later.
    TCommonDialog::THandler old = TCommonDialog::SetHandler([](TCommonDialog&) { return false; });
    list->DblClick();
    EXPECT_FALSE(QFile::exists(path));

    TCommonDialog::SetHandler([&](TCommonDialog& d) {
        static_cast<TSaveDialog&>(d).SetFileName(path);
        return true;
    });
    // A real double click on the widget reaches the same save as DblClick.
    QTest::mouseDClick(list->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
    TCommonDialog::SetHandler(old);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Line ends may be CRLF or LF, and empty pieces are dropped.
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts),
        (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

// The lines are saved as every output is: a write that fails keeps the earlier file,
// and a link at the name is replaced, never written through.
TEST_F(TKemDebTest, SavingTheLinesReplacesTheFileWholeOrNotAtAll)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString path = dir.filePath(QStringLiteral("trace.log"));
    const QString theirs = elsewhere.filePath(QStringLiteral("theirs"));
    ASSERT_TRUE(WriteFileBytes(path, "earlier"));
    ASSERT_TRUE(WriteFileBytes(theirs, "theirs"));
    EnableKemDebug();
    DebugStatus(QStringLiteral("one"));
    TListBox* list = TraceList()->MyList();
    TCommonDialog::THandler old = TCommonDialog::SetHandler([&](TCommonDialog& d) {
        static_cast<TSaveDialog&>(d).SetFileName(path);
        return true;
    });
    {
        // Writes under dir fail with ENOSPC while full is in scope. The save raises an exception
        // whose message names the path and the system's error text.
        TFileFault full(TFileFault::Write, ENOSPC, dir.path());
        EXPECT_EQ(MessageOf([&] { list->DblClick(); }),
            QStringLiteral("Cannot write \"%1\": %2").arg(path, QString::fromLocal8Bit(std::strerror(ENOSPC))));
        // Confirms the fault was actually reached, so the kept content proves something.
        EXPECT_GT(full.Hits(), 0);
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("earlier"));
    ASSERT_TRUE(QFile::remove(path));
    // A symlink at the chosen name points at a file in another directory.
    ASSERT_TRUE(QFile::link(theirs, path));
    list->DblClick();
    TCommonDialog::SetHandler(old);
    // The link is replaced by a regular file holding the lines, and the link's target keeps its
    // bytes.
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(ReadBytes(path).startsWith("one"));
    EXPECT_EQ(ReadBytes(theirs), QByteArray("theirs"));
}

// Run in a child process, where the library is loaded with KEMDEBUG as the parent set it.
TEST(KemDebLoad, Child)
{
    // The variable is set only by the parent test, so a direct run skips.
    const QByteArray expect = qgetenv("KEM_DEB_CHILD_EXPECT");
    if (expect.isEmpty())
        GTEST_SKIP() << "only run as the child of SwitchFollowsTheEnvironmentAtLoad";
    // Any value other than "on" means the switch is expected off.
    const bool on = expect == "on";
    EXPECT_EQ(IsDebugEnabled(), on);
    DebugStatus(QStringLiteral("loaded"));
    EXPECT_EQ(TraceList() != nullptr, on);
    if (on) {
        EXPECT_EQ(Lines(), QStringList{QStringLiteral("loaded")});
    }
}

TEST(KemDebLoad, SwitchFollowsTheEnvironmentAtLoad)
{
    struct Case {
        const char* Value; // null: unset
        bool On;
    };
    // Only YES in any letter case turns tracing on; a trailing space, another word or no variable
    // at all leaves it off.
    const Case cases[] = {
        {nullptr, false},
        {"no", false},
        {"yes ", false},
        {"YES", true},
        {"yEs", true},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The inherited KEMDEBUG is removed so that the unset case really is unset.
        env.remove(QStringLiteral("KEMDEBUG"));
        if (c.Value)
            env.insert(QStringLiteral("KEMDEBUG"), QString::fromLatin1(c.Value));
        env.insert(QStringLiteral("KEM_DEB_CHILD_EXPECT"), c.On ? QStringLiteral("on") : QStringLiteral("off"));
        // Offscreen lets the child make widgets without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess child;
        child.setProcessEnvironment(env);
        // Reruns this test binary with only the Child test selected.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KemDebLoad.Child")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
        EXPECT_EQ(child.exitCode(), 0) << (c.Value ? c.Value : "(unset)") << "\n" << output.toStdString();
        // A skipped child also exits with 0; the "1 test" line proves Child actually ran and
        // passed.
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

} // namespace
