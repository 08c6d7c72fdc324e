// The design host's windows on a real desktop: a virtual X display with a window manager
// that frames them. The outer test starts the display and runs this program's window
// tests on it; run anywhere else, those skip.
#include "tests/apps/ReportDesignFixture.h"

#include "designer/KemDrop.h"
#include "platform/app/Application.h"
#include "platform/controls/WindowPlacement.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>

#include <climits>

namespace {

// Set by the outer test, in the environment of the program it runs, to the virtual display's name.
// A non-empty value marks the inner run, so the window tests run there and the outer test skips.
const char* const DesktopVariable = "KEM_DESKTOP_DISPLAY";
// Milliseconds allowed for each external tool and for the server or the manager to come up.
constexpr int StartMs = 15000;

// Output of a short X tool; empty when it fails or takes too long.
QString ToolOutput(const QString& tool, const QStringList& arguments)
{
    // The tool inherits this process's environment, so it talks to whatever DISPLAY the program
    // runs on; in the inner run that is the virtual display.
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(StartMs) || process.exitCode() != 0) {
        // After a timeout or a failed exit the process is killed and given one more second to end,
        // so it is not left running.
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A virtual X display (a free number that Xvfb picks itself) with openbox running on it;
// both end with the object.
class TVirtualDesktop {
public:
    // On any failure the constructor returns early with FError set, so Ready() is false; when the
    // Xvfb step fails, FDisplay stays empty too.
    TVirtualDesktop()
    {
        // With -displayfd 1, Xvfb writes the display number it chose, followed by a newline, to
        // its standard output. The screen is 1280x1024 at 24 bits, and -nolisten tcp keeps the
        // server off the network.
        FServer.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QString number;
        // Reads until the newline arrives or no more output comes within StartMs, since the number
        // may come in several pieces.
        while (!number.contains(u'\n') && FServer.waitForReadyRead(StartMs))
            number += QString::fromLatin1(FServer.readAllStandardOutput());
        if (number.trimmed().isEmpty()) {
            FError = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(FServer.readAllStandardError());
            return;
        }
        // If Xvfb writes "99\n", the display becomes ":99".
        FDisplay = u':' + number.trimmed();
        // Only openbox gets the new DISPLAY; this process's own environment is left as it was.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), FDisplay);
        FManager.setProcessEnvironment(env);
        FManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        // The manager is up once it names its check window on the root window.
        QElapsedTimer waited;
        waited.start();
        // Polls every 100 ms through Tool, which targets this display, for up to StartMs; on
        // success it returns with FError still empty.
        while (waited.elapsed() < StartMs) {
            if (Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id")))
                return;
            QThread::msleep(100);
        }
        FError = QStringLiteral("openbox did not start on ") + FDisplay;
    }
    ~TVirtualDesktop()
    {
        // The manager is stopped before the server it runs on. Each gets five seconds to end after
        // a terminate before it is killed.
        for (QProcess* p : {&FManager, &FServer}) {
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(1000);
            }
        }
    }
    bool Ready() const { return FError.isEmpty(); }
    const QString& Error() const { return FError; }
    const QString& Display() const { return FDisplay; }
    // Unlike ToolOutput, this points the tool at this desktop's display. It returns whatever
    // standard output there was, whatever the exit code, even after a timeout.
    QString Tool(const QString& tool, const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), FDisplay);
        process.setProcessEnvironment(env);
        process.start(tool, arguments);
        if (!process.waitForFinished(StartMs)) {
            process.kill();
            process.waitForFinished(1000);
        }
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    }

private:
    QProcess FServer;
    QProcess FManager;
    QString FDisplay;
    QString FError;
};

// The window's frame as the X server and the window manager report it: the client area
// from xwininfo grown by the _NET_FRAME_EXTENTS the manager set. Null when unknown.
QRect FrameOnDisplay(const QWidget* window)
{
    const QString id = QString::number(window->winId());
    const QString info = ToolOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString extents
        = ToolOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    // Reads the integer after a label such as "Width:" in the xwininfo output, or INT_MIN when the
    // label is absent.
    auto number = [&](const char* label) {
        const QRegularExpression re(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
        const QRegularExpressionMatch m = re.match(info);
        return m.hasMatch() ? m.captured(1).toInt() : INT_MIN;
    };
    const QRegularExpressionMatch e
        = QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)")).match(extents);
    const int x = number("Absolute upper-left X");
    const int y = number("Absolute upper-left Y");
    // Without the extents or the client's position the frame is unknown, and a null rectangle is
    // returned.
    if (!e.hasMatch() || x == INT_MIN || y == INT_MIN)
        return {};
    const int left = e.captured(1).toInt();
    const int right = e.captured(2).toInt();
    const int top = e.captured(3).toInt();
    const int bottom = e.captured(4).toInt();
    // A client at 4,23 sized 800x600 with extents 4, 4, 23, 4 gives a frame at 0,0 of 808x627.
    return QRect(x - left, y - top, number("Width") + left + right, number("Height") + top + bottom);
}

// True only in the inner run, where the outer test has set DesktopVariable.
bool UnderWindowManager() { return !qEnvironmentVariableIsEmpty(DesktopVariable); }

// The report designer's windows under the window manager of the outer test.
class DesktopWindowsOnDisplay : public ReportDesignTest {
protected:
    void SetUp() override
    {
        // Skipping before the base SetUp means no designer is built when the test is not on the
        // virtual display.
        if (!UnderWindowManager())
            GTEST_SKIP() << "runs on the display that DesktopWindows.EveryWindowIsWhollyOnTheScreen starts";
        ReportDesignTest::SetUp();
    }
    // Waits (bounded) until every shown window has been framed and placed.
    static void WaitPlaced()
    {
        // Polls for up to 5000 ms and dispatches posted messages on each poll, so pending
        // placement work can run before WindowPlaced is asked again.
        const bool placed = QTest::qWaitFor(
            [] {
                DispatchPostedMessages();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->isVisible() && !WindowPlaced(w))
                        return false;
                return true;
            },
            5000);
        EXPECT_TRUE(placed) << "every window placed in time";
        // A further 200 ms and one more dispatch let the events that follow placement arrive
        // before any frame is measured.
        QTest::qWait(200);
        DispatchPostedMessages();
    }
    // Every shown window's frame is wholly on the screen's free area.
    static void ExpectFramesOnScreen(const char* step)
    {
        SCOPED_TRACE(step);
        // The available geometry leaves out what the window manager reserves, so each frame must
        // lie inside the area windows may use.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Popups and tooltips are left out of the check and of the count.
            if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
                continue;
            ++shown;
            const QRect frame = FrameOnDisplay(w);
            EXPECT_FALSE(frame.isNull()) << w->windowTitle().toStdString() << ": framed by the manager";
            EXPECT_TRUE(area.contains(frame)) << w->windowTitle().toStdString() << " frame " << frame.x() << ","
                                              << frame.y() << " " << frame.width() << "x" << frame.height();
        }
        // Fails when no window was checked, so a screen with no windows cannot pass.
        EXPECT_GT(shown, 0);
    }
    // A real click of the X server's pointer at a client point of a control.
    void RealClick(TControl* control, QPoint client) const
    {
        // The client point is mapped to the screen by the control itself. xdotool then moves the X
        // pointer there and presses button 1, so the click reaches the program through the server
        // as a real pointer event.
        const TPoint at = control->ClientToScreen(Point(client.x(), client.y()));
        ToolOutput(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QString::number(at.x), QString::number(at.y), QStringLiteral("click"),
                QStringLiteral("1")});
        // 300 ms lets the click reach the program before posted messages and Qt events are
        // processed.
        QTest::qWait(300);
        DispatchPostedMessages();
        QApplication::processEvents();
    }
    TQorReport* Report() const { return Find<TQorReport>("OrderReport"); }
    static TKemDropLabels* DropWindow()
    {
        // Returns the first TKemDropLabels among the application's components that is showing, or
        // null when none is.
        for (int i = 0; i < Application->ComponentCount(); ++i)
            if (auto* drop = dynamic_cast<TKemDropLabels*>(Application->Components(i)); drop && drop->Showing())
                return drop;
        return nullptr;
    }
};

TEST_F(DesktopWindowsOnDisplay, EveryWindowIsPlacedByItsFrame)
{
    // The main window's frame, title bar included, must sit at the top left of the free area, so
    // its placement is judged by the frame and not by the client area.
    WaitPlaced();
    EXPECT_EQ(FrameOnDisplay(Window.get()).topLeft(), QGuiApplication::primaryScreen()->availableGeometry().topLeft())
        << "the main window's title bar at the top left";
    EXPECT_FALSE(Designer()->IsModified()) << "a new form placed by the window system is unchanged";
    ExpectFramesOnScreen("a new form");

    OpenExample("orders-by-customer.dfm");
    WaitPlaced();
    EXPECT_FALSE(Designer()->IsModified()) << "an opened form placed by the window system is unchanged";
    ExpectFramesOnScreen("an example");

    ChooseFromMenu(QStringLiteral("&Band Manager"));
    WaitPlaced();
    ExpectFramesOnScreen("the band manager");

    TQorReport* report = Report();
    ASSERT_NE(report, nullptr);
    TSpeedButton* fast = TReportMenu::ToolbarButton(*report, QStringLiteral("Fast Label Placement"));
    ASSERT_NE(fast, nullptr);
    // A real click, so the label window opens as it would for a user under the window manager.
    RealClick(fast, QPoint(fast->Width() / 2, fast->Height() / 2));
    WaitPlaced();
    TKemDropLabels* drop = DropWindow();
    ASSERT_NE(drop, nullptr) << "Fast opens the label window";
    ExpectFramesOnScreen("the label window");
    const QRect dropFrame = FrameOnDisplay(drop->Widget());
    // Only the report's unowned speed buttons are checked: none of them may lie under the label
    // window's frame.
    for (int i = 0; i < report->ControlCount(); ++i) {
        auto* button = dynamic_cast<TSpeedButton*>(report->Controls(i));
        if (!button || button->Owner())
            continue;
        const TPoint at = button->ClientToScreen(Point(0, 0));
        EXPECT_FALSE(dropFrame.intersects(QRect(at.x, at.y, button->Width(), button->Height())))
            << button->Hint().toStdString() << " stays in sight";
    }
    // Kept so the test can check that opening the data control center neither closes nor resizes
    // the label window.
    const int dropHeight = drop->Height();

    ChooseFromMenu(QStringLiteral("&Data Control"));
    WaitPlaced();
    ExpectFramesOnScreen("the data control center");
    ASSERT_EQ(DropWindow(), drop) << "the label window stays open";
    EXPECT_EQ(drop->Height(), dropHeight) << "and keeps its size";
    // Both the control's height and its widget's height must stay as they were.
    EXPECT_EQ(drop->Widget()->height(), dropHeight);

    // A dialog form and the viewer: checked while they are up, then closed.
    int checked = 0;
    // Runs for each form shown while the handler is set. It measures the frames while the form is
    // up, then cancels the form if it is modal or closes it otherwise, so the flow can go on.
    SetModalHandler([&](TCustomForm& form) {
        WaitPlaced();
        ExpectFramesOnScreen(form.ClassName().toUtf8().constData());
        ++checked;
        if (form.Modal())
            form.SetModalResult(mrCancel);
        else
            form.Close();
    });
    // Orders is selected first, so that clicking SQL opens the lines editor the handler checks.
    Designer()->SelectComponent(Find<TComponent>("Orders"));
    ClickDialogButton(QStringLiteral("SQL"));
    TSpeedButton* run = TReportMenu::ToolbarButton(*report, QStringLiteral("Run Report"));
    ASSERT_NE(run, nullptr);
    // This click is synthesized in the report's client coordinates, at the centre of the Run
    // Report button.
    Click(report, QPoint(run->Left() + run->Width() / 2, run->Top() + run->Height() / 2));
    DispatchPostedMessages();
    QApplication::processEvents();
    // Cleared before the viewer is measured, so no later form is closed by the handler.
    SetModalHandler(nullptr);
    EXPECT_GE(checked, 1) << "the lines editor";
    // The viewer the run shows.
    WaitPlaced();
    ExpectFramesOnScreen("the viewer");
}

} // namespace

TEST(DesktopWindows, EveryWindowIsWhollyOnTheScreen)
{
    // The inner run skips here, since it is already on the display.
    if (UnderWindowManager())
        GTEST_SKIP() << "this is the run on the display";
    // Each tool the test needs must be found on the PATH, or the whole test skips.
    for (const char* tool : {"Xvfb", "openbox", "xwininfo", "xprop", "xdotool"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (scripts/setup installs it): no window manager to test under";
    TVirtualDesktop desktop;
    // A display or manager that fails to start fails the test with its error.
    ASSERT_TRUE(desktop.Ready()) << desktop.Error().toStdString();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), desktop.Display());
    // The xcb platform makes the inner run use the X display rather than whatever platform the
    // outer run uses.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QLatin1String(DesktopVariable), desktop.Display());
    run.setProcessEnvironment(env);
    // Merged channels keep the inner run's errors in the output that is shown on failure.
    run.setProcessChannelMode(QProcess::MergedChannels);
    // Reruns this same test program with only the window tests selected.
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DesktopWindowsOnDisplay.*")});
    // Five minutes for the whole inner run; past that the run is killed and the test fails with
    // what it printed.
    const bool finished = run.waitForFinished(300000);
    if (!finished) {
        run.kill();
        run.waitForFinished(5000);
    }
    const QString output = QString::fromLocal8Bit(run.readAll());
    ASSERT_TRUE(finished) << "the window tests did not finish:\n" << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    // The filter selects one test, and a skipped test would not print this line, so the check
    // shows the window test really ran and passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
