/*
 * Checks the label drop window against a stored example form read from its file and bound to the
 * sample database, instead of a page built in code. The fixture reads the form through the form
 * designer and points its database at the sample file. It then finds the report page, asks for its
 * component editor and records the orders source in the page's two data source lists. Only after
 * that does it create the window for the page and fill its combo boxes.
 */
#include "QORREGTest.h"

#include "designer/KemDrop.h"

#include "platform/app/Application.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/controls/StdCtrls.h"
#include "platform/data/DataClasses.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/ide/ComponentEditors.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/StringList.h"
#include "tests/support/DesignScreenshots.h"

#include <QDir>
#include <QImage>

namespace {

// Dark pixels inside control's bounds in image.
int DarkPixels(const QImage& image, const TControl* control)
{
    int dark = 0;
    // Both loops stop at the image's edge as well as the control's, so a control reaching past the
    // grabbed image is counted only where it overlaps it.
    for (int y = control->Top(); y < control->Top() + control->Height() && y < image.height(); ++y)
        for (int x = control->Left(); x < control->Left() + control->Width() && x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

// The orders example opened as the design host opens it, over the sample database.
class KemDropExampleTest : public QorRegTest {
protected:
    void SetUp() override
    {
        QorRegTest::SetUp();
        // Registration comes first so that the classes named in the form file can be found when it
        // is read.
        RegisterClasses({&TForm::StaticClass()});
        RegisterDataClasses();
        Example = TFormDesigner::FromFile(QStringLiteral(KEM_SOURCE_DIR "/examples/orders-by-customer.dfm"));
        TComponent* form = Example->Form();
        static_cast<TDatabase*>(form->FindComponent(QStringLiteral("SampleDb")))
            ->SetDatabaseName(QStringLiteral(KEM_SAMPLE_DB));
        Page = static_cast<TQorPage*>(form->FindComponent(QStringLiteral("OrderReportPage")));
        ASSERT_NE(Page, nullptr);
        GetComponentEditor(Page, Example.get());
        // What the data control center keeps for the page.
        Page->FullDSList()->Add(form->FindComponent(QStringLiteral("OrdersSource")));
        // The two lists are filled in step: one data source, and its name qualified by the form's
        // name.
        Page->FullDSNames()->Add(QStringLiteral("OrdersByCustomer.OrdersSource"));
        // The window is made only after the page's lists hold the source, since filling the combo
        // boxes builds the categories from them.
        Window.reset(new TKemDropLabels(Application));
        Window->SetPage(Page);
        Window->FillComboBoxes();
    }

    void TearDown() override
    {
        // The window goes before the designer that holds the example form, then the base class
        // tears down.
        Window.reset();
        Example.reset();
        QorRegTest::TearDown();
    }

    std::unique_ptr<TFormDesigner> Example;
    TQorPage* Page = nullptr;
    TObjectPtr<TKemDropLabels> Window;
};

} // namespace

TEST_F(KemDropExampleTest, TheWindowListsTheExamplesVariablesAndBands)
{
    TListBox* list = Window->KemVariableList;
    ASSERT_GT(list->Items()->Count(), 5);
    EXPECT_EQ(list->Items()->Strings(0), QStringLiteral("varCustNo"));
    // Index 0 of the band box is the no-caption entry, so each band must be found at 1 or later.
    EXPECT_GE(Window->TextBand->Items()->IndexOf(QStringLiteral("Detail")), 1);
    EXPECT_GE(Window->TextBand->Items()->IndexOf(QStringLiteral("PageHead")), 1);
    for (int row : {0, 3, 4})
        list->SetSelected(row, true);
    // One click after three selections adds all three together in row order.
    Window->KemVariableListClick(list);
    Window->Show();
    const QImage image = Window->GrabImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(DesignScreenshotPath(QStringLiteral("drop-window.png"))));
    // The rows and the tool bar's glyphs are drawn.
    EXPECT_GT(DarkPixels(image, list), 200);
    EXPECT_GT(DarkPixels(image, Window->ToolPanel), 50);
}

// Columns of the example's query: the labels follow the SQL column types, the captions
// the field names, all on the example's own bands.
TEST_F(KemDropExampleTest, ADropOnTheExamplesDetailBandUsesItsColumns)
{
    TListBox* list = Window->KemVariableList;
    Window->TextBand->SetItemIndex(Window->TextBand->Items()->IndexOf(QStringLiteral("PageHead")));
    for (const char* name : {"varOrderDate", "varCompany"}) {
        list->SetSelected(list->Items()->IndexOf(QLatin1String(name)), true);
        Window->KemVariableListClick(list);
    }
    auto* detail = static_cast<TQorBand*>(Example->Form()->FindComponent(QStringLiteral("Detail")));
    auto* head = static_cast<TQorBand*>(Example->Form()->FindComponent(QStringLiteral("PageHead")));
    // Labels already on the example page are counted so that the new ones can be indexed after
    // them.
    const int labels = int(Page->Labels()->size());
    Window->DropLabels(detail, 20, 30);
    // Each variable gives a caption on PageHead followed by its value on Detail, so the four new
    // labels alternate caption, value, caption, value.
    ASSERT_EQ(int(Page->Labels()->size()), labels + 4);
    const auto& all = *Page->Labels();
    auto* date = dynamic_cast<TQorvarlabel*>(all[size_t(labels + 1)]);
    auto* company = dynamic_cast<TQorvarlabel*>(all[size_t(labels + 3)]);
    ASSERT_NE(date, nullptr);
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(date->Parent(), detail);
    EXPECT_EQ(date->Variable()->Name(), QStringLiteral("varOrderDate"));
    EXPECT_EQ(company->Variable()->Name(), QStringLiteral("varCompany"));
    EXPECT_EQ(all[size_t(labels)]->Parent(), head);
    EXPECT_EQ(all[size_t(labels)]->Caption(), QStringLiteral("OrderDate"));
    EXPECT_EQ(all[size_t(labels + 2)]->Caption(), QStringLiteral("Company"));
    EXPECT_EQ(date->Left(), 20);
    EXPECT_EQ(date->Top(), 30);
    // Horizontal layout is the default, so the second pair starts after the wider of the first
    // value and its caption, plus a gap of 10: widths 80 and 70 put the company label at 20 + 80 +
    // 10 = 110.
    EXPECT_EQ(company->Left(), 20 + std::max(date->Width(), all[size_t(labels)]->Width()) + 10);
    // Detail must be tall enough for a label dropped at y 30.
    EXPECT_GE(detail->Height(), 30 + date->Height());
}
