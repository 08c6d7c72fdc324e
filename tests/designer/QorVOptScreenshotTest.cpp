/*
 * Opens example reports in a form designer under a page manager, with the printer backend faked
 * and the screen fixed at 1024 pixels and 96 ppi. Open points the sample database at the test
 * database, has the manager build the page's data lists, and then makes a guide for every listed
 * source, as the page itself would. Each test shows the data control center, checks its lists, and
 * then grabs the window in Shot, which saves the image and returns it. The tests count green and
 * navy pixels in regions taken from the window's panels, to confirm that used variables and the
 * selected guide row were really painted.
 */
#include "tests/designer/PAGEMANFixture.h"
#include "designer/PAGEMAN.h"
#include "designer/QorVOpt.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/data/DataClasses.h"
#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/ide/FormDesigner.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"
#include "tests/output/FakePrinterFixture.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/DesignScreenshots.h"

#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Green needs a green channel of at least 100 that beats red by more than 60, with red and blue
// within 16 of each other; (0,128,0) passes. Navy needs blue of at least 100 and red and green
// both under 30; (0,0,128) passes.
bool Green(QRgb p) { return qGreen(p) >= 100 && qGreen(p) - qRed(p) > 60 && std::abs(qRed(p) - qBlue(p)) < 16; }
bool Navy(QRgb p) { return qBlue(p) >= 100 && qRed(p) < 30 && qGreen(p) < 30; }

// The ink of pixels that pass the test inside area.
template <class F>
int Ink(const QImage& image, const QRect& area, F ink)
{
    int count = 0;
    // Both bounds are inclusive, because QRect's bottom() and right() name the last row and
    // column, not one past them.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += ink(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// The data control center over an example report's page, its datasets on the sample
// database, shown and kept as a picture in build/tests/design-screenshots.
class QorVOptScreenshotTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        // Printing goes to the fake backend only. The screen settings give the center its 700 by
        // 500 size and its default font.
        Printer().SetBackends({Fake});
        Screen->SetPixelsPerInch(96);
        Screen->SetWidth(1024);
        // Forms and data classes must be registered so the example reports' components can be
        // created when they are opened.
        RegisterClasses({&TForm::StaticClass()});
        RegisterDataClasses();
    }
    void TearDown() override
    {
        if (Manager && Manager->DataControl())
            Manager->DataControl()->Hide();
        // The designer is released here, after the center is hidden and before the screen values
        // are reset and the base fixture tears down.
        Designer.reset();
        Screen->SetPixelsPerInch(0);
        Screen->SetWidth(0);
        FakePrinterTest::TearDown();
    }

    void Open(const char* example)
    {
        TExampleUnderManager opened = OpenExampleUnderManager(example);
        Designer = std::move(opened.Designer);
        Page = opened.Page;
        Manager = opened.Manager;
        ASSERT_NE(Page, nullptr);
        // Only examples that contain a database named SampleDb are redirected to the test
        // database. Other examples are left as they are.
        if (auto* db = dynamic_cast<TDatabase*>(Designer->Form()->FindComponent(QStringLiteral("SampleDb"))))
            db->SetDatabaseName(QStringLiteral(KEM_SAMPLE_DB));
        // The guides below read the page's full source list, so it has to be filled by this
        // message first.
        Manager->Perform(PM_SETDATALISTS);
        // A guide for every data source the page sees, as the page makes them.
        for (int i = 0; i < Page->FullDSList()->Count(); ++i) {
            auto* guide = new TQorDataSourceGuide(Designer->Form());
            guide->SetName(Page->FullDSNames()->Strings(i) + QStringLiteral("Guide"));
            guide->SetParent(Page);
            // FullDSList and FullDSNames run in parallel, so index i gives both a source and its
            // name. Each item is taken to be a TDataSource.
            guide->SetDataSource(static_cast<TDataSource*>(Page->FullDSList()->Items(i)));
            guide->SetUpdateLevel(Page->Detail()->Updatelevel());
        }
    }

    QImage Shot(const char* name)
    {
        TQorDSVariableOptions* center = Manager->DataControl();
        // Invalidating every list and waiting 20 ms lets the pending paints run, so the grab shows
        // the current contents.
        for (TWinControl* list : std::initializer_list<TWinControl*>{center->DataSourceList, center->ExprVarList,
                 center->TotalVarList, center->DBVarList, center->flist, center->clist})
            list->Invalidate();
        QTest::qWait(20);
        // Converting to RGB32 gives pixel() one known format for Green and Navy to read.
        const QImage shot = center->GrabImage().convertToFormat(QImage::Format_RGB32);
        // The file is named data-control-<name>.png. A failed save fails the test but still
        // returns the image.
        EXPECT_TRUE(shot.save(DesignScreenshotPath(QStringLiteral("data-control-%1.png").arg(QLatin1String(name)))));
        return shot;
    }

    std::unique_ptr<TFormDesigner> Designer;
    TQorGrouppage* Page = nullptr;
    TQorPageManager* Manager = nullptr;
};

TEST_F(QorVOptScreenshotTest, OrdersByCustomerWithItsVariables)
{
    Open("orders-by-customer");
    Manager->Perform(PM_DATACONTROL);
    TQorDSVariableOptions* center = Manager->DataControl();
    ASSERT_NE(center, nullptr);
    ASSERT_TRUE(center->Visible());
    ASSERT_EQ(center->DsgList().size(), 1u);
    EXPECT_EQ(center->DsgList()[0]->DataSourceName, QStringLiteral("OrdersSource"));
    // Every field of the orders query has its automatic variable, none left available.
    EXPECT_GT(center->clist->Items()->Count(), 3);
    EXPECT_EQ(center->flist->Items()->Count(), 0);
    // The example's own variables: manual DB variables shown by labels, a total.
    EXPECT_GT(center->DBVarList->Items()->Count(), 3);
    ASSERT_EQ(center->TotalVarList->Items()->Count(), 1);
    EXPECT_TRUE(center->TotalList()[0]->Used);
    // Selecting the first DB variable and calling the click handler directly gives the same result
    // as a user's click.
    center->DBVarList->SetItemIndex(0);
    center->DBVarListClick(center->DBVarList);

    const QImage shot = Shot("orders-by-customer");
    ASSERT_FALSE(shot.isNull());
    ASSERT_EQ(shot.width(), center->ClientWidth());
    // The used total and DB variables are green, in the left column below the guides;
    // the guide row is selected (navy) at the top.
    const int leftWidth = center->DataSourcePanel->Width();
    // The region spans the left column from the total panel's top to the bottom of the image, so
    // it covers the total and DB variable lists.
    const QRect lists(0, center->totalpanel->Top(), leftWidth, shot.height() - center->totalpanel->Top());
    EXPECT_GT(Ink(shot, lists, Green), 50);
    // The top of the left column, as high as the data source panel, holds the selected guide row.
    EXPECT_GT(Ink(shot, QRect(0, 0, leftWidth, center->DataSourcePanel->Height()), Navy), 200);
    // The legend's green mark sits in the button panel.
    const TRect legend = center->ButtonPanel->BoundsRect();
    // The legend is sought only in the top 40 pixels of the button panel.
    EXPECT_GT(Ink(shot, QRect(legend.left, legend.top, legend.right - legend.left, 40), Green), 10);
}

TEST_F(QorVOptScreenshotTest, OpenInvoicesZoomedOnTheDefinedFields)
{
    Open("open-invoices");
    Manager->Perform(PM_DATACONTROL);
    TQorDSVariableOptions* center = Manager->DataControl();
    ASSERT_NE(center, nullptr);
    // The example gives the page two sources, so there are two guides.
    ASSERT_EQ(center->DsgList().size(), 2u);
    center->DataSourceList->SetRow(1);
    // Moving to the second row and calling the click handler loads that guide's defined fields:
    // six of them.
    center->DataSourceListClick(center->DataSourceList);
    EXPECT_EQ(center->clist->Items()->Count(), 6);
    // Zooming both variable panes leaves VarPanel more than five times as tall as FieldsPanel.
    center->VarZoom->Click();
    center->DbVarZoom->Click();
    EXPECT_GT(center->VarPanel->Height(), center->FieldsPanel->Height() * 5);
    const QImage shot = Shot("open-invoices");
    ASSERT_FALSE(shot.isNull());
}

} // namespace
