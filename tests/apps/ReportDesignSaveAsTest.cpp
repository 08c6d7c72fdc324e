// File > Save As in the kemdesign window, answered in its real file dialog: a name typed
// without an extension is saved as a form file, which File > Open then lists.
#include "tests/apps/ReportDesignFixture.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace {

class ReportDesignSaveAs : public ReportDesignTest {
protected:
    // Chooses File > Save As, puts name in the dialog's file name and presses Enter.
    void SaveAsTyped(const QString& name)
    {
        // The dialog runs its own loop once the menu entry is clicked: looked for until then.
        bool answered = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* files = qobject_cast<QFileDialog*>(w); files && files->isVisible()) {
                    poll.stop();
                    auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    if (!edit) {
                        files->reject();
                        return;
                    }
                    // Set whole: typed, the name's completion list would take the Enter.
                    edit->setText(name);
                    QTest::keyClick(edit, Qt::Key_Return);
                    answered = true;
                }
        });
        poll.start(20);
        QMenuBar* bar = Window->menuBar();
        QMenu* file = nullptr;
        for (QAction* action : bar->actions())
            if (action->text() == QLatin1String("&File"))
                file = action->menu();
        ASSERT_NE(file, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        QApplication::processEvents();
        QAction* saveAs = nullptr;
        for (QAction* action : file->actions())
            if (action->text() == QLatin1String("Save &As..."))
                saveAs = action;
        ASSERT_NE(saveAs, nullptr);
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(saveAs).center());
        QApplication::processEvents();
        EXPECT_TRUE(answered) << "the file dialog was shown";
    }
};

TEST_F(ReportDesignSaveAs, ANameWithoutExtensionIsSavedAsAFormFile)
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

} // namespace
