// The File menu of the kemdesign window as a user reaches it: Save As answered in its
// real file dialog, and the menu's keys pressed in the designed form's own window.
#include "tests/apps/ReportDesignFixture.h"
#include "tests/support/FileBytes.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <functional>

namespace {

class ReportDesignFileMenu : public ReportDesignTest {
protected:
    // Runs show, which opens a file dialog and waits for it, and answers the dialog with
    // answer once it runs its own loop; false when no dialog was shown.
    static bool Answered(const std::function<void()>& show, const std::function<void(QFileDialog&)>& answer)
    {
        bool answered = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* files = qobject_cast<QFileDialog*>(w); files && files->isVisible()) {
                    poll.stop();
                    answered = true;
                    answer(*files);
                }
        });
        poll.start(20);
        show();
        return answered;
    }

    // Chooses File > Save As, puts name in the dialog's file name and presses Enter.
    void SaveAsTyped(const QString& name)
    {
        QMenuBar* bar = Window->menuBar();
        QMenu* file = nullptr;
        for (QAction* action : bar->actions())
            if (action->text() == QLatin1String("&File"))
                file = action->menu();
        ASSERT_NE(file, nullptr);
        QAction* saveAs = nullptr;
        for (QAction* action : file->actions())
            if (action->text() == QLatin1String("Save &As..."))
                saveAs = action;
        ASSERT_NE(saveAs, nullptr);
        const bool answered = Answered(
            [&] {
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
                QApplication::processEvents();
                QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(saveAs).center());
                QApplication::processEvents();
            },
            [&](QFileDialog& files) {
                auto* edit = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (!edit) {
                    files.reject();
                    return;
                }
                // Set whole: typed, the name's completion list would take the Enter.
                edit->setText(name);
                QTest::keyClick(edit, Qt::Key_Return);
            });
        EXPECT_TRUE(answered) << "the file dialog was shown";
    }

    // The designed form's window, active as when the user works in it.
    QWidget* ActiveFormWindow() const
    {
        QWidget* window = Form()->Widget();
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
};

TEST_F(ReportDesignFileMenu, SaveAsGivesANameWithoutExtensionTheFormFilesOne)
{
    struct Case {
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {
        {"grouped", "grouped.dfm"},
        {"copy.dfm", "copy.dfm"},
        {"other.form", "other.form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QTemporaryDir dir;
        Window->NewForm();
        Watch();
        ASSERT_NE(DropReport(QPoint(10, 10)), nullptr);
        SaveAsTyped(dir.filePath(QLatin1String(c.typed)));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(u','), QLatin1String(c.saved));
        EXPECT_FALSE(Designer()->IsModified()) << "saved";
        EXPECT_TRUE(Window->windowTitle().contains(QLatin1String(c.saved))) << Window->windowTitle().toStdString();
    }
}

// Ctrl+S, Ctrl+O and Ctrl+N pressed while the form's window is the active one do what
// the File menu's entries do; the keys the designer handles itself still reach it.
TEST_F(ReportDesignFileMenu, TheFileKeysWorkInTheFormsWindow)
{
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("orders.dfm"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KEM_SOURCE_DIR "/examples/orders-by-customer.dfm"), form));
    ASSERT_TRUE(QFile::setPermissions(form, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(Window->OpenFile(form));
    Watch();
    Settle();
    auto* report = Find<TQorReport>("OrderReport");
    ASSERT_NE(report, nullptr);
    Designer()->SelectComponent(report);
    QWidget* window = ActiveFormWindow();
    ASSERT_NE(window, nullptr);
    const int left = report->Left();
    QTest::keyClick(window, Qt::Key_Right);
    Settle();
    ASSERT_EQ(report->Left(), left + 1) << "the arrow key moves the report";
    ASSERT_TRUE(Designer()->IsModified());

    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_FALSE(Designer()->IsModified()) << "Ctrl+S saved the form";
    EXPECT_TRUE(ReadBytes(form).contains(
        QByteArray("object OrderReport: TQorReport\n    Left = ") + QByteArray::number(left + 1) + '\n'));

    QStringList shown;
    EXPECT_TRUE(Answered(
        [&] {
            QTest::keyClick(ActiveFormWindow(), Qt::Key_O, Qt::ControlModifier);
            Settle();
        },
        [&](QFileDialog& files) {
            shown = files.nameFilters();
            files.reject();
        }))
        << "Ctrl+O shows the Open dialog";
    EXPECT_TRUE(shown.contains(QStringLiteral("Form files (*.dfm)"))) << shown.join(u';').toStdString();
    EXPECT_EQ(Window->FileName(), form) << "cancelled: the form stays";

    QTest::keyClick(ActiveFormWindow(), Qt::Key_N, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(Window->FileName().isEmpty()) << "Ctrl+N made a new form";
    EXPECT_EQ(Form()->Name(), QStringLiteral("Form1"));
}

} // namespace
