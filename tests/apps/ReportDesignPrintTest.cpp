// Printing from the design surface in the kemdesign window: the "PDF file" printer asks
// for its file, and the page the surface shows is the paper the run prints on.
#include "tests/apps/ReportDesignFixture.h"

#include "apps/kemdesign/ReportMenu.h"
#include "report/PSetup.h"
#include "report/QorDest.h"
#include "platform/controls/Buttons.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"

#include <QScopeGuard>

namespace {

class ReportDesignPrint : public ReportDesignTest {
protected:
    void SetUp() override
    {
        ReportDesignTest::SetUp();
        // "PDF file" is the only printer: its paper is A4.
        Printer().SetBackends({std::make_shared<TPdfFileBackend>()});
    }
    void TearDown() override
    {
        SetModalHandler(nullptr);
        TCommonDialog::SetHandler(nullptr);
        Printer().SetBackends(TPrinter::StandardBackends());
        ReportDesignTest::TearDown();
    }

    static QString Port()
    {
        QString device, driver, port;
        TDeviceMode* mode = nullptr;
        Printer().GetPrinter(device, driver, port, mode);
        return port;
    }

    // The example, its form where a new form shows and its database the build's.
    TQorReport* OpenCustomerList()
    {
        OpenExample("customer-list.dfm");
        auto* database = Find<TDatabase>("SampleDb");
        EXPECT_NE(database, nullptr);
        if (database)
            database->SetDatabaseName(QStringLiteral(KEM_SAMPLE_DB));
        return Find<TQorReport>("CustomerReport");
    }

    // The paper of the page's setup in whole points, portrait.
    static QSize PaperPoints(const TQorPage* page)
    {
        const TQorPageSetup* setup = page->PageSetup();
        const int a = qRound(setup->UM()->ToIn(setup->Width(), setup->Units()) * 72);
        const int b = qRound(setup->UM()->ToIn(setup->Height(), setup->Units()) * 72);
        return QSize(std::min(a, b), std::max(a, b));
    }
};

// Run with the right button, Printer in the destination dialog: the "PDF file" printer
// asks for its file through a save dialog that asks before replacing one; the file is
// forgotten after the run, so the next one asks again. The PDF has the footer's page
// count.
TEST_F(ReportDesignPrint, ARunToThePdfFilePrinterAsksForTheFile)
{
    TQorReport* report = OpenCustomerList();
    ASSERT_NE(report, nullptr);
    TSpeedButton* run = TReportMenu::ToolbarButton(*report, QStringLiteral("Run Report"));
    ASSERT_NE(run, nullptr);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("customers.pdf"));
    struct Case {
        const char* name;
        bool chosen; // the file dialog is confirmed
        bool exists; // a file of that name is there before
        int replace; // the answer to the question whether to replace it
        bool printed;
    };
    const Case cases[] = {
        {"cancelled", false, false, 0, false},
        {"a new file", true, false, 0, true},
        {"an existing file kept", true, true, IDNO, false},
        {"an existing file replaced", true, true, IDYES, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdf);
        if (c.exists) {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        int destinations = 0;
        SetModalHandler([&](TCustomForm& form) {
            auto* dialog = dynamic_cast<TQorReportDestination*>(&form);
            ASSERT_NE(dialog, nullptr) << form.ClassName().toStdString();
            ++destinations;
            dialog->goPrinter->SetChecked(true);
            dialog->btnPrint->Click();
        });
        int asked = 0;
        TCommonDialog::SetHandler([&](TCommonDialog& dialog) {
            ++asked;
            auto& files = dynamic_cast<TSaveDialog&>(dialog);
            EXPECT_EQ(files.Filter(), QStringLiteral("PDF File (*.pdf)|*.pdf"));
            EXPECT_EQ(files.FileName(), QStringLiteral("Customer list.pdf")) << "named after the page";
            files.SetFileName(pdf);
            return c.chosen;
        });
        TScriptedDialogs dialogs;
        if (c.exists)
            dialogs.Answer(c.replace);
        Click(report, QPoint(run->Left() + run->Width() / 2, run->Top() + run->Height() / 2), Qt::RightButton);
        DispatchPostedMessages();
        QApplication::processEvents();
        EXPECT_EQ(destinations, 1);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(dialogs.PendingAnswers(), 0);
        for (const TDialogRequest& request : dialogs.Requests())
            EXPECT_TRUE(request.Text.contains(QStringLiteral("already exists"))) << request.Text.toStdString();
        if (c.printed) {
            EXPECT_GT(report->Page()->PagesRecorded(), 0);
            EXPECT_EQ(PdfSheetSizes(pdf).size(), report->Page()->PagesRecorded());
            EXPECT_TRUE(PdfPageText(pdf, 1).contains(QStringLiteral("Customer list")))
                << PdfPageText(pdf, 1).toStdString();
            // The footer's PageOfPages, as kemreport run prints it.
            const int pages = report->Page()->PagesRecorded();
            EXPECT_TRUE(PdfPageText(pdf, pages).contains(QStringLiteral("Page %1 of %1").arg(pages)))
                << PdfPageText(pdf, pages).toStdString();
        } else if (c.exists) {
            QFile kept(pdf);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray("old"));
        } else {
            EXPECT_FALSE(QFile::exists(pdf));
        }
        EXPECT_TRUE(Port().isEmpty()) << "the next run asks again";
        EXPECT_FALSE(report->Printing());
    }
}

// A page that keeps the printer's paper (Size psUseCurrent) shows that paper on the
// surface, as new, as read from a form that stored another one, and when chosen in the
// inspector; the PDF that kemreport makes of the saved form is on the same paper.
TEST_F(ReportDesignPrint, TheSurfaceShowsThePaperTheRunPrintsOn)
{
    const QSize a4(595, 842);
    Window->NewForm();
    Watch();
    Form()->SetBounds(340, 40, 900, 700);
    TQorReport* dropped = DropReport(QPoint(10, 10));
    ASSERT_NE(dropped, nullptr);
    ASSERT_NE(dropped->Page(), nullptr);
    EXPECT_EQ(dropped->Page()->PageSetup()->Size(), psUseCurrent);
    EXPECT_EQ(PaperPoints(dropped->Page()), a4) << "a new report";

    // The example as a form designed on a Letter surface stores it: psUseCurrent, 8.5 x 11.
    QTemporaryDir dir;
    QFile example(QStringLiteral(KEM_SOURCE_DIR "/examples/customer-list.dfm"));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    QByteArray text = example.readAll();
    const QByteArray a4Setup = "PageSetup.Size = psA4\n      PageSetup.Height = 11.692913385826772\n"
                               "      PageSetup.Width = 8.267716535433072\n";
    ASSERT_TRUE(text.contains(a4Setup));
    text.replace(a4Setup, "PageSetup.Height = 11.0\n      PageSetup.Width = 8.5\n");
    const QString form = dir.filePath(QStringLiteral("current-paper.dfm"));
    {
        QFile out(form);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    ASSERT_TRUE(Window->OpenFile(form));
    Watch();
    auto* report = Find<TQorReport>("CustomerReport");
    ASSERT_NE(report, nullptr);
    TQorPage* page = report->Page();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PageSetup()->Size(), psUseCurrent);
    EXPECT_EQ(PaperPoints(page), a4) << "a form read";
    // The surface: the dotted line of the printable width where the paper puts it.
    EXPECT_EQ(page->PageWidth(), qRound((8.267716535433072 - 1.0) * page->PixelsPerInch()));

    const QString saved = dir.filePath(QStringLiteral("saved.dfm"));
    ASSERT_TRUE(Window->SaveFile(saved));
    const QString pdf = dir.filePath(QStringLiteral("saved.pdf"));
    const TRunResult run = RunReport(saved, pdf);
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QList<QSize> sheets = PdfSheetSizes(pdf);
    ASSERT_FALSE(sheets.isEmpty());
    for (const QSize& sheet : sheets)
        EXPECT_EQ(sheet, PaperPoints(page)) << "the run prints on the paper the surface shows";

    // Another paper, then back to the printer's through the inspector.
    page->PageSetup()->SetSize(psLetter);
    EXPECT_EQ(PaperPoints(page), QSize(612, 792));
    Designer()->SelectComponent(page);
    QApplication::processEvents();
    Choose(QStringLiteral("PageSetup.Size"), QStringLiteral("psUseCurrent"));
    EXPECT_EQ(PaperPoints(page), a4) << "chosen in the inspector";
}

} // namespace
