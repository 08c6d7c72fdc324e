// The kemdesign window with the report designer registered, and the mouse driven as a
// user drives it: what the report designer tests in the design host share.
#pragma once

#include "apps/kemdesign/ComponentPalette.h"
#include "apps/kemdesign/DesignWindow.h"
#include "apps/kemdesign/PropertyList.h"
#include "apps/kemdesign/ReportMenu.h"
#include "apps/kemdesign/StandardControls.h"

#include "designer/KemDrop.h"
#include "output/KemFile.h"
#include "output/KemOut.h"
#include "designer/QORREG.h"
#include "designer/Qorrepds.h"
#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorUtil.h"
#include "report/QorVar.h"
#include "tests/support/PdfTools.h"
#include "tests/apps/DesignWindowFixture.h"
#include "tests/support/DesignScreenshots.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/QStringPrinter.h"

#include "platform/app/Messages.h"
#include "platform/app/Screen.h"
#include "platform/app/ScriptedDialogs.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/Clipbrd.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/ide/DesignRegistry.h"
#include "platform/ide/FormDesigner.h"
#include "platform/ide/GrabHandles_p.h"
#include "platform/rtl/StringList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

// Where a client point of any control shows on a grab of the windowed control grabbed.
inline QPoint OnGrab(const TControl* control, QPoint client, const TWinControl* grabbed)
{
    const TPoint screen = control->ClientToScreen(Point(client.x(), client.y()));
    const TPoint origin = grabbed->ClientToScreen(Point(0, 0));
    return QPoint(screen.x - origin.x + grabbed->ClientOrigin().x, screen.y - origin.y + grabbed->ClientOrigin().y);
}

inline QRect ClientOnGrab(const TControl* control, const TWinControl* grabbed)
{
    return QRect(OnGrab(control, QPoint(0, 0), grabbed), QSize(control->Width(), control->Height()));
}

// The bounding box of the dark pixels (text, lines) of a part of an image.
inline QRect DarkInk(const QImage& image, const QRect& part)
{
    QRect box;
    const QRect inside = part & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 80)
                box |= QRect(x, y, 1, 1);
    return box;
}

struct TRunResult {
    int Code = -1;
    QString Out;
    QString Err;
};

// Runs kemreport with the arguments in the folder ("": the current one).
inline TRunResult KemreportRun(const QStringList& arguments, const QString& folder = QString())
{
    QProcess program;
    if (!folder.isEmpty())
        program.setWorkingDirectory(folder);
    program.start(QStringLiteral(KEM_KEMREPORT), arguments);
    TRunResult result;
    if (!program.waitForFinished(120000))
        return result;
    result.Code = program.exitCode();
    result.Out = QString::fromLocal8Bit(program.readAllStandardOutput());
    result.Err = QString::fromLocal8Bit(program.readAllStandardError());
    return result;
}

inline TRunResult RunReport(const QString& form, const QString& pdf)
{
    return KemreportRun({QStringLiteral("run"), form, QStringLiteral("--to=pdf"), QStringLiteral("--output=") + pdf,
                            QStringLiteral("--database=") + QStringLiteral(KEM_SAMPLE_DB)},
        QFileInfo(pdf).path());
}

// All the pages' text of a PDF.
inline QString PdfText(const QString& file)
{
    return PdfToolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

// The kemdesign window with the standard controls and the report designer registered
// as their packages' Register calls do.
class ReportDesignTest : public TDesignWindowFixture {
protected:
    void RegisterPackages() override { Register(); }
    template <class T>
    T* Find(const char* name) const
    {
        return dynamic_cast<T*>(Form()->FindComponent(QLatin1String(name)));
    }
    void ShowPalettePage(const QString& page)
    {
        QTabWidget* palette = Window->Palette();
        for (int i = 0; i < palette->count(); ++i)
            if (palette->tabText(i) == page)
                palette->setCurrentIndex(i);
        ASSERT_EQ(palette->tabText(palette->currentIndex()), page);
    }
    // Places a component of the palette with a click at a client point of on.
    template <class T>
    T* Place(const QString& className, TWinControl* on, QPoint at)
    {
        QToolButton* button = Window->Palette()->Button(className);
        EXPECT_NE(button, nullptr) << className.toStdString();
        if (!button)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        Click(on, at);
        DispatchPostedMessages();
        QApplication::processEvents();
        EXPECT_FALSE(Designer()->Selection().empty());
        return Designer()->Selection().empty() ? nullptr : dynamic_cast<T*>(Designer()->Selection().front());
    }
    // The values the drop-down of a row offers.
    QStringList Offered(const QString& path)
    {
        QTreeWidgetItem* item = Window->Inspector()->FindItem(path);
        if (!item)
            return {QStringLiteral("(no row)")};
        QWidget* editor = Window->Inspector()->BeginEdit(item);
        auto* combo = editor ? editor->findChild<QComboBox*>() : nullptr;
        if (!combo)
            return {QStringLiteral("(no list)")};
        QStringList values;
        for (int i = 0; i < combo->count(); ++i)
            values.append(combo->itemText(i));
        return values;
    }
    // Picks a value from a row's drop-down as the user does.
    void Choose(const QString& path, const QString& value)
    {
        SCOPED_TRACE(path.toStdString());
        QTreeWidgetItem* item = Window->Inspector()->FindItem(path);
        ASSERT_NE(item, nullptr);
        QWidget* editor = Window->Inspector()->BeginEdit(item);
        ASSERT_NE(editor, nullptr);
        auto* combo = editor->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr);
        const int index = combo->findText(value);
        ASSERT_GE(index, 0) << value.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QApplication::processEvents();
        QTreeWidgetItem* chosen = Window->Inspector()->FindItem(path);
        ASSERT_NE(chosen, nullptr) << Window->Inspector()->Components()->currentText().toStdString() << " "
                                   << Designer()->Selection().size();
        EXPECT_EQ(chosen->text(1), value);
    }
    // Clicks the "..." button of a row's editor.
    void ClickDialogButton(const QString& path)
    {
        QTreeWidgetItem* item = Window->Inspector()->FindItem(path);
        ASSERT_NE(item, nullptr) << path.toStdString();
        QWidget* editor = Window->Inspector()->BeginEdit(item);
        ASSERT_NE(editor, nullptr);
        auto* more = editor->findChild<QToolButton*>(QStringLiteral("ValueDialog"));
        ASSERT_NE(more, nullptr) << path.toStdString() << " has no dialog";
        QTest::mouseClick(more, Qt::LeftButton);
    }
    // A report dropped from the palette on the form at a point, its page and bands made.
    TQorReport* DropReport(QPoint at)
    {
        ShowPalettePage(QStringLiteral("KemReporter"));
        auto* report = Place<TQorReport>(QStringLiteral("TQorReport"), Form(), at);
        for (int i = 0; i < 3; ++i) {
            DispatchPostedMessages();
            QApplication::processEvents();
        }
        return report;
    }
    // Opens an example; the window shows its form beside itself, where a new form shows.
    void OpenExample(const char* name)
    {
        ASSERT_TRUE(Window->OpenFile(QStringLiteral(KEM_SOURCE_DIR "/examples/") + QLatin1String(name)));
        Watch();
        DispatchPostedMessages();
        QApplication::processEvents();
    }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            DispatchPostedMessages();
            QApplication::processEvents();
        }
    }

    // Opens the window's Report menu and clicks the entry, with the mouse.
    void ChooseFromMenu(const QString& caption)
    {
        QMenu* menu = Window->ReportMenu()->Menu();
        QMenuBar* bar = Window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QApplication::processEvents();
        ASSERT_TRUE(menu->isVisible()) << "the menu opens";
        QAction* entry = Entry(caption);
        ASSERT_NE(entry, nullptr) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        Settle();
    }

    QAction* Entry(const QString& caption) const
    {
        for (QAction* action : Window->ReportMenu()->Menu()->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    }

    static std::vector<TQorBand*> Bands(const TQorPage* page)
    {
        return page->Bands() ? *page->Bands() : std::vector<TQorBand*>();
    }
};

// The kemdesign window whose reports' page files are taken from the preview as the
// report engine hands them over, instead of being shown.
class ReportDesignPreviewTest : public ReportDesignTest {
protected:
    void SetUp() override
    {
        ReportDesignTest::SetUp();
        CustomPreview = [this](TQorPage* page) { Previewed.emplace_back(page->PrintTo()->KemFile()); };
    }
    void TearDown() override
    {
        CustomPreview = nullptr;
        Previewed.clear();
        ReportDesignTest::TearDown();
    }

    std::vector<std::unique_ptr<TKemKemFile>> Previewed;
};
