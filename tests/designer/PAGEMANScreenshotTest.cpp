#include "tests/designer/PAGEMANFixture.h"
#include "designer/PAGEMAN.h"
#include "report/QorRep.h"

#include "platform/app/Application.h"
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Menus.h"
#include "platform/data/DataClasses.h"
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

// The bounding box of pixels that pass the test.
template <class F>
QRect InkOf(const QImage& image, F ink)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool Red(QRgb p) { return qRed(p) >= 230 && qRed(p) - qGreen(p) > 80 && std::abs(qGreen(p) - qBlue(p)) < 16; }
bool Green(QRgb p) { return qGreen(p) >= 100 && qGreen(p) - qRed(p) > 60 && std::abs(qRed(p) - qBlue(p)) < 16; }
bool Blue(QRgb p) { return qBlue(p) >= 230 && qBlue(p) - qRed(p) > 80 && std::abs(qRed(p) - qGreen(p)) < 16; }

// The band manager of an example report's page, read as the design host reads it,
// shown and kept as a picture in build/tests/design-screenshots.
class PageManScreenshotTest : public FakePrinterTest {
protected:
    void SetUp() override
    {
        Printer().SetBackends({Fake});
        Screen->SetPixelsPerInch(96);
        RegisterClasses({&TForm::StaticClass()});
        RegisterDataClasses();
    }
    void TearDown() override
    {
        Designer.reset();
        Screen->SetPixelsPerInch(0);
        FakePrinterTest::TearDown();
    }

    void Open(const char* example)
    {
        TExampleUnderManager opened = OpenExampleUnderManager(example);
        Designer = std::move(opened.Designer);
        Page = opened.Page;
        Manager = opened.Manager;
        ASSERT_NE(Page, nullptr);
        Manager->Perform(PM_SETDATALISTS);
        Manager->Show();
    }

    void Select(const QString& bandName)
    {
        Manager->UpdateLists();
        const TStrings* items = Manager->BandList->Items();
        for (int i = 0; i < items->Count(); ++i)
            if (static_cast<TQorBand*>(items->Objects(i))->Name() == bandName) {
                Manager->BandList->SetItemIndex(i);
                return;
            }
        ADD_FAILURE() << "no band " << bandName.toStdString();
    }

    QImage Shot(const char* name)
    {
        Manager->BandList->Invalidate();
        Manager->grouplist->Invalidate();
        QTest::qWait(20);
        const QImage shot = Manager->GrabImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(shot.save(DesignScreenshotPath(QStringLiteral("band-manager-%1.png").arg(QLatin1String(name)))));
        return shot;
    }

    std::unique_ptr<TFormDesigner> Designer;
    TQorGrouppage* Page = nullptr;
    TQorPageManager* Manager = nullptr;
};

TEST_F(PageManScreenshotTest, OpenInvoicesWithItsDataBandAndAddedBands)
{
    Open("open-invoices");
    ASSERT_GE(Page->FullDSNames()->Count(), 2);
    EXPECT_GE(Page->FullDSNames()->IndexOf(QStringLiteral("LinesSource")), 0);

    // The example names no band and has no report header, so that its bands keep the
    // order they were read in; what a user does in the inspector mends both.
    auto* head = new TQorBand(Designer->Form());
    head->SetName(QStringLiteral("ReportHead"));
    head->SetParent(Page);
    Page->SetHead(head);
    for (TQorBand* band : std::vector<TQorBand*>(Page->Bands()->begin(), Page->Bands()->end()))
        if (band->BandName().isEmpty())
            band->SetBandName(band->Name());
    if (!Page->Foot()) {
        auto* foot = new TQorBand(Designer->Form());
        foot->SetName(QStringLiteral("ReportFoot"));
        foot->SetBandName(foot->Name());
        foot->SetParent(Page);
        Page->SetFoot(foot);
    }
    head->SetBandName(head->Name());
    Page->OrderBands();
    ASSERT_EQ(Page->Bands()->front(), head);

    // Bands added through the manager itself: sub bands above the Detail and below the
    // invoice lines, an overlay, and a group.
    TQorBand* detail = Page->Detail();
    ASSERT_NE(detail, nullptr);
    Select(detail->Name());
    Manager->addbandClick(Manager->Above1);
    Select(QStringLiteral("LineBand"));
    Manager->addbandClick(Manager->Below1);
    Manager->AddOverLayClick(Manager->PrintFirst1);
    Manager->GroupAddClick(nullptr);
    Manager->UpdateLists();
    EXPECT_EQ(Manager->grouplist->Items()->Count(), 1);

    const QImage shot = Shot("open-invoices");
    ASSERT_FALSE(shot.isNull());
    const QRect list = QRect(QPoint(0, 0), QSize(shot.width(), shot.height() - 151));
    // Main bands blue, group and data head/foot bands green, the unmatched data
    // source of the invoice lines red.
    EXPECT_TRUE(list.contains(InkOf(shot, Blue)));
    EXPECT_FALSE(InkOf(shot, Blue).isNull());
    EXPECT_FALSE(InkOf(shot, Green).isNull());
    const QRect red = InkOf(shot, Red);
    ASSERT_FALSE(red.isNull());
    EXPECT_GT(red.left(), shot.width() / 2);
    EXPECT_TRUE(Manager->Caption().startsWith(QStringLiteral("* Band Manager for ")));
    Manager->Hide();
}

TEST_F(PageManScreenshotTest, OrdersByCustomerWithItsGroup)
{
    Open("orders-by-customer");
    Manager->UpdateLists();
    ASSERT_EQ(Manager->grouplist->Items()->Count(), 1);
    EXPECT_EQ(Manager->grouplist->Items()->Strings(0), QStringLiteral("CustomerGroup"));
    const QImage shot = Shot("orders-by-customer");
    ASSERT_FALSE(shot.isNull());
    // The group's header and footer rows are green, in the band tree.
    const QRect green = InkOf(shot, Green);
    ASSERT_FALSE(green.isNull());
    EXPECT_LT(green.bottom(), shot.height() - 151);
    // The group row's texts are dark, in the group list.
    const QRect groupArea(0, shot.height() - 120, shot.width(), 100);
    int dark = 0;
    for (int y = groupArea.top(); y < groupArea.bottom(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 80 ? 1 : 0;
    EXPECT_GT(dark, 50);
    Manager->Hide();
}

} // namespace
