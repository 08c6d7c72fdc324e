// The report designer's own windows in the kemdesign window: the band manager, the data
// control center and the drop window as the mouse reaches them, and what opening them
// leaves on the form.
#include "designer/PAGEMAN.h"
#include "platform/controls/Menus.h"
#include "tests/apps/ReportDesignFixture.h"

namespace {

using ReportDesignWindows = ReportDesignTest;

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

// Opening a form changes nothing of it: no example is marked changed by being opened.
// The data control center and the drop window bring the automatic variables in line
// with the database (a change the first time); on a form saved in line, opening them
// changes nothing, and nothing asks to be saved.
TEST_F(ReportDesignWindows, OpeningAFormAndItsDesignerWindowsLeavesItUnchanged)
{
    QTemporaryDir dir;
    for (const char* example :
        {"customer-list.dfm", "customer-notes.dfm", "open-invoices.dfm", "orders-by-customer.dfm"}) {
        SCOPED_TRACE(example);
        const QString saved = dir.filePath(QLatin1String(example));
        for (const QString& file : {QStringLiteral(KEM_SOURCE_DIR "/examples/") + QLatin1String(example), saved}) {
            const bool inLine = file == saved;
            SCOPED_TRACE(inLine ? "saved in line" : "as shipped");
            ASSERT_TRUE(Window->OpenFile(file));
            Watch();
            Modified = 0;
            Settle();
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
            Click(report, QPoint(design->AutoLabelButton()->Left() + 10, design->AutoLabelButton()->Top() + 10));
            Settle();
            ASSERT_NE(design->DropForm(), nullptr);
            EXPECT_TRUE(design->DropForm()->Visible());
            if (!inLine) {
                ASSERT_TRUE(Window->SaveFile(saved));
                continue;
            }
            EXPECT_FALSE(Designer()->IsModified()) << "the data control center and the drop window opened";
            EXPECT_EQ(Modified, 0);
            TScriptedDialogs dialogs;
            EXPECT_TRUE(Window->CloseQuery());
            EXPECT_TRUE(dialogs.Requests().empty()) << "nothing to save";
        }
    }
}

// Every example shows the structure it prints: on the design surface its bands stand from
// top to bottom, and the band manager lists them, in the order the page prints them: the
// page header, the group headers outermost first, the Detail, the group footers innermost
// first, the page footer and the report footer, each attached band beside its owner.
// Stored forms without a report header (or footer) are no exception.
TEST_F(ReportDesignWindows, TheSurfaceAndTheBandManagerShowTheBandsInPrintingOrder)
{
    const QStringList examples
        = QDir(QStringLiteral(KEM_SOURCE_DIR "/examples")).entryList({QStringLiteral("*.dfm")}, QDir::Files);
    ASSERT_EQ(examples.size(), 4);
    for (const QString& example : examples) {
        SCOPED_TRACE(example.toStdString());
        OpenExample(example.toLatin1().constData());
        TQorPage* page = nullptr;
        for (int i = 0; i < Form()->ComponentCount() && !page; ++i)
            page = dynamic_cast<TQorGrouppage*>(Form()->Components(i));
        ASSERT_NE(page, nullptr);
        std::vector<TQorBand*> main{page->Head(), page->PageHead()};
        const std::vector<TQorGroup*> groups = page->Groups() ? *page->Groups() : std::vector<TQorGroup*>();
        for (const TQorGroup* group : groups)
            main.push_back(group->Header());
        main.push_back(page->Detail());
        for (auto it = groups.rbegin(); it != groups.rend(); ++it)
            main.push_back((*it)->Footer());
        main.push_back(page->PageFoot());
        main.push_back(page->Foot());
        std::erase(main, nullptr);

        const std::vector<TQorBand*> bands = Bands(page);
        std::vector<TQorBand*> shownMain;
        for (TQorBand* band : bands) {
            if (std::find(main.begin(), main.end(), band) != main.end())
                shownMain.push_back(band);
            if (TQorBand* owner = band->Band()) {
                // An attached band stands among its owner's, between the owner and the
                // next main band.
                const auto at = std::find(bands.begin(), bands.end(), band);
                const auto ownerAt = std::find(bands.begin(), bands.end(), owner);
                ASSERT_NE(ownerAt, bands.end()) << band->Name().toStdString();
                for (auto it = std::min(at, ownerAt) + 1; it < std::max(at, ownerAt); ++it)
                    EXPECT_EQ(std::find(main.begin(), main.end(), *it), main.end())
                        << (*it)->Name().toStdString() << " between " << band->Name().toStdString() << " and its owner";
            }
        }
        auto names = [](const std::vector<TQorBand*>& list) {
            QStringList result;
            for (const TQorBand* band : list)
                result << band->Name();
            return result;
        };
        EXPECT_EQ(names(shownMain), names(main)) << "the page's bands";
        for (std::size_t i = 1; i < bands.size(); ++i)
            EXPECT_LT(bands[i - 1]->Top(), bands[i]->Top()) << bands[i - 1]->Name().toStdString() << " above "
                                                            << bands[i]->Name().toStdString() << " on the surface";

        Designer()->SelectComponent(page);
        ChooseFromMenu(QStringLiteral("&Band Manager"));
        auto* manager = dynamic_cast<TQorPageManager*>(page->PageManager());
        ASSERT_NE(manager, nullptr);
        TStrings* rows = manager->BandList->Items();
        std::vector<TQorBand*> listed;
        for (int i = 0; i < rows->Count(); ++i)
            listed.push_back(static_cast<TQorBand*>(rows->Objects(i)));
        EXPECT_EQ(names(listed), names(bands)) << "the band manager's tree";
        manager->Close();
        Settle();
    }
}

} // namespace
