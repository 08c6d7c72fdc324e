// The report designer's own windows in the kemdesign window: the band manager, the data
// control center and the drop window as the mouse reaches them, and what opening them
// leaves on the form.
#include "apps/kemdesign/ReportMenu.h"
#include "designer/PAGEMAN.h"
#include "platform/controls/Menus.h"
#include "tests/apps/ReportDesignFixture.h"

#include <QMenu>
#include <QMenuBar>

namespace {

class ReportDesignWindows : public ReportDesignTest {
protected:
    // Chooses an entry of the window's Report menu as the mouse does.
    void ChooseFromMenu(const QString& caption)
    {
        QMenu* menu = Window->ReportMenu()->Menu();
        QMenuBar* bar = Window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QApplication::processEvents();
        ASSERT_TRUE(menu->isVisible()) << "the menu opens";
        QAction* entry = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == caption)
                entry = action;
        ASSERT_NE(entry, nullptr) << caption.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
        DispatchPostedMessages();
        QApplication::processEvents();
    }
};

// A right click on a row of the band tree makes it the selected band before the menu
// enables its entries, as a left click would.
TEST_F(ReportDesignWindows, ARightClickInTheBandTreeSelectsTheRowUnderThePointer)
{
    OpenExample("customer-list.dfm");
    auto* page = Find<TQorPage>("CustomerReportPage");
    ASSERT_NE(page, nullptr);
    Designer()->SelectComponent(page);
    ChooseFromMenu(QStringLiteral("&Band Manager"));
    auto* manager = dynamic_cast<TQorPageManager*>(page->PageManager());
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->Visible());
    TListBox* list = manager->BandList;
    ASSERT_NE(list->Widget(), nullptr);
    ASSERT_GE(list->Items()->Count(), 3);

    struct Shown {
        int Row = -1;
        bool AddSubBand = false;
        bool Delete = false;
    };
    std::vector<Shown> shown;
    const TPopupMenu::TPopupHandler previous
        = TPopupMenu::SetPopupHandler([&](TPopupMenu& menu, int, int) -> TMenuItem* {
              if (&menu == manager->BandListPopup)
                  shown.push_back({list->ItemIndex(), manager->AddSubBand1->Enabled(), manager->Delete1->Enabled()});
              return nullptr;
          });
    const auto restore = qScopeGuard([&] { TPopupMenu::SetPopupHandler(previous); });
    auto rightClick = [&](int row) {
        const TRect item = list->ItemRect(row);
        Click(list, QPoint(item.left + 20, (item.top + item.bottom) / 2), Qt::RightButton);
    };
    for (const int row : {2, 0, list->Items()->Count() - 1}) {
        SCOPED_TRACE(row);
        shown.clear();
        rightClick(row);
        ASSERT_EQ(shown.size(), 1u) << "the band menu pops up";
        EXPECT_EQ(shown[0].Row, row);
        EXPECT_EQ(list->ItemIndex(), row);
        auto* band = static_cast<TQorBand*>(list->Items()->Objects(row));
        EXPECT_EQ(Designer()->Selection(), std::vector<TPersistent*>{band}) << "the band is selected on the form";
        EXPECT_TRUE(shown[0].AddSubBand) << "a main band takes sub bands";
        EXPECT_FALSE(shown[0].Delete) << "a main band is not deleted";
    }
    // Below the last row: the selection stays.
    shown.clear();
    const int last = list->Items()->Count() - 1;
    const TRect below = list->ItemRect(last);
    ASSERT_LT(below.bottom + 10, list->ClientHeight());
    Click(list, QPoint(below.left + 20, below.bottom + 8), Qt::RightButton);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(list->ItemIndex(), last);
}

// Opening a form changes nothing of it: no example is marked changed by being opened,
// shown or looked at through the designer's windows, and none asks to be saved.
TEST_F(ReportDesignWindows, OpeningAFormAndItsDesignerWindowsLeavesItUnchanged)
{
    for (const char* example :
        {"customer-list.dfm", "customer-notes.dfm", "open-invoices.dfm", "orders-by-customer.dfm"}) {
        SCOPED_TRACE(example);
        ASSERT_TRUE(Window->OpenFile(QStringLiteral(KEM_SOURCE_DIR "/examples/") + QLatin1String(example)));
        Watch();
        Modified = 0;
        for (int i = 0; i < 3; ++i) {
            DispatchPostedMessages();
            QApplication::processEvents();
        }
        EXPECT_FALSE(Designer()->IsModified()) << "opened";
        EXPECT_FALSE(Window->windowTitle().endsWith(QLatin1Char('*'))) << Window->windowTitle().toStdString();
        TQorReport* report = nullptr;
        for (int i = 0; i < Form()->ComponentCount() && !report; ++i)
            report = dynamic_cast<TQorReport*>(Form()->Components(i));
        ASSERT_NE(report, nullptr);
        auto* design = dynamic_cast<TQorReportDesign*>(report->RepDesign());
        ASSERT_NE(design, nullptr);
        Designer()->SelectComponent(report->Page());
        ChooseFromMenu(QStringLiteral("&Data Control"));
        EXPECT_FALSE(Designer()->IsModified()) << "the data control center opened";
        Click(report, QPoint(design->AutoLabelButton()->Left() + 10, design->AutoLabelButton()->Top() + 10));
        DispatchPostedMessages();
        QApplication::processEvents();
        ASSERT_NE(design->DropForm(), nullptr);
        EXPECT_TRUE(design->DropForm()->Visible());
        EXPECT_FALSE(Designer()->IsModified()) << "the drop window opened";
        EXPECT_EQ(Modified, 0);
        TScriptedDialogs dialogs;
        EXPECT_TRUE(Window->CloseQuery());
        EXPECT_TRUE(dialogs.Requests().empty()) << "nothing to save";
    }
}

} // namespace
