/*
 * Drives the kemdesign window through the shared fixture to check the report designer end to end:
 * opening the example forms, dropping reports and labels from the palette, binding properties
 * through the inspector, clicking and dragging on band heads, grab handles, rulers and the drop
 * window, and cutting and pasting labels. Several tests save the form into a QTemporaryDir, pass
 * it to RunReport and read the PDF's text back with PdfText to check what printed. Each test
 * reaches the window's state through Window, Form(), Designer() and Find, and the fixture's
 * Modified counter shows whether the form was changed. Where drawing matters, checks run on a grab
 * of the form rather than on stored geometry alone.
 */
#include "tests/apps/ReportDesignFixture.h"

namespace {

// On the customer list example, each of the five bands must have a 15 pixel head just under it
// with the band's name drawn, and each label must leave ink inside its band. Only the data
// components may show icons, and the rulers must frame the page.
TEST_F(ReportDesignTest, AnExampleShowsItsPageBandsHeadsRulersAndLabels)
{
    ASSERT_TRUE(Window->OpenFile(QStringLiteral(KEM_SOURCE_DIR "/examples/customer-list.dfm")));
    auto* report = Find<TQorReport>("CustomerReport");
    auto* page = Find<TQorPage>("CustomerReportPage");
    ASSERT_NE(report, nullptr);
    ASSERT_NE(page, nullptr);
    // The form keeps its size but moves to a fixed place. Posted messages and Qt events are
    // drained before the page position is read, so the layout has settled.
    Form()->SetBounds(340, 40, Form()->Width(), Form()->Height());
    DispatchPostedMessages();
    QApplication::processEvents();
    EXPECT_EQ(page->Left(), 35);
    EXPECT_EQ(page->Top(), 55);
    auto* design = dynamic_cast<TQorReportDesign*>(report->RepDesign());
    ASSERT_NE(design, nullptr);

    // The grab is converted to one fixed pixel format before DarkInk scans it. It is also saved
    // under DesignScreenshotPath.
    const QImage shot = Form()->GrabImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(DesignScreenshotPath(QStringLiteral("report-design-customer-list.png"))));

    const std::vector<TQorBand*> bands = Bands(page);
    // The band count is asserted first so the loop below runs over exactly five bands.
    // SCOPED_TRACE names the band in any failure inside it.
    ASSERT_EQ(bands.size(), 5u);
    for (TQorBand* band : bands) {
        SCOPED_TRACE(band->Name().toStdString());
        TQorBandHead* head = page->BandHead(band);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->Height(), 15);
        // A head's top equals its band's bottom: a band at Top 40 with Height 30 has its head at
        // 70.
        EXPECT_EQ(head->Top(), band->Top() + band->Height()) << "under its band";
        EXPECT_EQ(head->NameLabel()->Caption(), band->BandName());
        EXPECT_FALSE(band->BandName().isEmpty());
        // ClientOnGrab maps a widget's rectangle into the grab's coordinates. DarkInk's result is
        // empty where nothing dark was drawn there.
        EXPECT_FALSE(DarkInk(shot, ClientOnGrab(head->NameLabel(), Form())).isEmpty()) << "the head's name drawn";
        // Labels() can be null for a band without labels, so it is checked before it is walked.
        if (band->Labels())
            for (TQorLabel* label : *band->Labels()) {
                SCOPED_TRACE(label->Name().toStdString());
                // The label's box is intersected with its band's box, so only ink inside the band
                // counts. A label that runs past its band is judged only on the part inside it.
                const QRect box = ClientOnGrab(label, Form()) & ClientOnGrab(band, Form());
                EXPECT_FALSE(DarkInk(shot, box).isEmpty()) << "the label's ink in its band";
            }
    }
    // The data components show as icons; the page's variables and levels do not.
    for (const char* name : {"SampleDb", "Customers", "CustomersSource"})
        EXPECT_NE(Designer()->IconOf(Form()->FindComponent(QLatin1String(name))), nullptr) << name;
    // Each name is first asserted to exist, so a null IconOf result means the component has no
    // icon rather than that it was not found.
    for (const char* name : {"varCustNo", "DetailLevel", "PageOfPagesVar"}) {
        ASSERT_NE(Form()->FindComponent(QLatin1String(name)), nullptr) << name;
        EXPECT_EQ(Designer()->IconOf(Form()->FindComponent(QLatin1String(name))), nullptr) << name;
    }
    // The rulers: above the page and beside it.
    TQorRuler* top = design->TopRuler();
    // The top ruler ends where the page starts and is as wide as the page. The left ruler ends at
    // the page's left edge and starts level with its top.
    EXPECT_EQ(top->Top() + top->Height(), page->Top());
    EXPECT_EQ(top->Width(), page->Width());
    TQorRulerContainer* left = design->LeftRuler();
    EXPECT_EQ(left->Left() + left->Width(), page->Left());
    EXPECT_EQ(left->Top(), page->Top());
    // The top ruler's whole-inch mark nearest inside the right margin runs its height.
    const double rightMargin = page->PageSetup()->Width() - page->PageSetup()->RightMargin();
    // int() truncates. A page 8.5 wide with a 0.5 right margin gives 8.0, so inch is 8; with a
    // 1.25 margin it gives 7.25, so inch is 7. Multiplying by 96 takes the ruler as drawn at 96
    // pixels to the inch.
    const int inch = int(rightMargin);
    ASSERT_GT(inch, 0);
    const QRect ruler = ClientOnGrab(top, Form());
    // The mark is one pixel wide. It starts at the ruler's vertical middle and ends one pixel
    // above its bottom: a ruler 20 high gives a mark 9 high starting 10 down. DarkInk's height
    // must equal the mark's, so the whole run must be dark.
    const QRect mark(ruler.left() + inch * 96, ruler.top() + ruler.height() / 2, 1, ruler.height() / 2 - 1);
    EXPECT_EQ(DarkInk(shot, mark).height(), mark.height()) << "the inch mark " << inch;
}

TEST_F(ReportDesignTest, AReportFromThePaletteGetsItsPageAndMainBands)
{
    Window->NewForm();
    Watch();
    Form()->SetBounds(340, 40, 900, 700);
    // Dropped on a new form, the first report is named QorReport1 and gets five main bands in
    // print order, each with a head.
    auto* first = DropReport(QPoint(10, 10));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), QStringLiteral("QorReport1"));
    ASSERT_NE(first->Page(), nullptr);
    const std::vector<TQorBand*> bands = Bands(first->Page());
    const QStringList names = {QStringLiteral("ReportHeaderBand"), QStringLiteral("PageHeaderBand"),
        QStringLiteral("DetailBand"), QStringLiteral("PageFooterBand"), QStringLiteral("ReportFooterBand")};
    QStringList made;
    for (TQorBand* band : bands)
        made << band->Name();
    EXPECT_EQ(made, names);
    for (TQorBand* band : bands)
        EXPECT_NE(first->Page()->BandHead(band), nullptr) << band->Name().toStdString();
    // The size guard keeps the check from indexing past a short band list. Detail must be the
    // third band.
    EXPECT_EQ(first->Page()->Detail(), bands.size() > 2 ? bands[2] : nullptr);

    // A second report must not reuse the first's names. Its page gets a different name, and each
    // band the next free one, e.g. DetailBand1.
    auto* second = DropReport(QPoint(20, 450));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), QStringLiteral("QorReport2"));
    ASSERT_NE(second->Page(), nullptr);
    EXPECT_NE(second->Page()->Name(), first->Page()->Name());
    QStringList again;
    for (TQorBand* band : Bands(second->Page()))
        again << band->Name();
    QStringList next;
    // Builds the expected names by adding 1 to each of the first report's band names.
    for (const QString& name : names)
        next << name + QLatin1Char('1');
    EXPECT_EQ(again, next) << "the next free names";
}

// Labels placed from the palette on the Detail band, one bound through the inspector's
// drop-down, saved and run: the new label prints with every record.
TEST_F(ReportDesignTest, LabelsPlacedAndBoundInTheInspectorPrintOnEveryRecord)
{
    ASSERT_TRUE(Window->OpenFile(QStringLiteral(KEM_SOURCE_DIR "/examples/customer-list.dfm")));
    Watch();
    Form()->SetBounds(340, 40, Form()->Width(), Form()->Height());
    DispatchPostedMessages();
    QApplication::processEvents();
    auto* detail = Find<TQorBand>("Detail");
    ASSERT_NE(detail, nullptr);
    // The palette is switched to the KemReporter page before Place is asked for TQorvarlabel.
    ShowPalettePage(QStringLiteral("KemReporter"));

    // Place returns the new component, which must be parented to the band it was dropped on.
    auto* caption = Place<TQorvarlabel>(QStringLiteral("TQorvarlabel"), detail, QPoint(420, 42));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->Parent(), detail);
    // Type enters the Caption value through the inspector for the label just placed.
    Type(QStringLiteral("Caption"), QStringLiteral("Mailed"));

    auto* value = Place<TQorvarlabel>(QStringLiteral("TQorvarlabel"), detail, QPoint(520, 42));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Parent(), detail);
    // Offered lists the inspector drop-down's names for Variable, which must include varCountry.
    // Each name is checked by class: a total variable must not be offered. Names that are not
    // TQorVar pass.
    const QStringList offered = Offered(QStringLiteral("Variable"));
    EXPECT_TRUE(offered.contains(QStringLiteral("varCountry"))) << offered.join(QLatin1Char(' ')).toStdString();
    for (const QString& name : offered) {
        auto* var = dynamic_cast<TQorVar*>(Form()->FindComponent(name));
        EXPECT_FALSE(var && var->InheritsFrom(TQorTotalvar::StaticClass()))
            << "no total variable: " << name.toStdString();
    }
    {
        // TScriptedDialogs captures message dialogs within this scope. Committing an unknown name
        // must fail and show exactly one "Invalid Property" message, leaving the variable unset.
        TScriptedDialogs dialogs;
        QTreeWidgetItem* item = Window->Inspector()->FindItem(QStringLiteral("Variable"));
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(Window->Inspector()->Commit(item, QStringLiteral("varNoSuch")));
        ASSERT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(dialogs.Requests()[0].Text, QStringLiteral("Invalid Property"));
        EXPECT_EQ(value->Variable(), nullptr);
    }
    // Choose picks varCountry from the drop-down, which binds the label to that component.
    Choose(QStringLiteral("Variable"), QStringLiteral("varCountry"));
    ASSERT_NE(value->Variable(), nullptr);
    EXPECT_EQ(value->Variable()->Name(), QStringLiteral("varCountry"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mailed.dfm"));
    ASSERT_TRUE(Window->SaveFile(file));
    const QString pdf = dir.filePath(QStringLiteral("mailed.pdf"));
    // RunReport runs the saved form into a PDF. Code 0 means it succeeded, and Err is printed when
    // it did not.
    const TRunResult run = RunReport(file, pdf);
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QString text = PdfText(pdf);
    // Every record prints its company and, beside it now, the new caption.
    const int records = text.count(QStringLiteral("Mailed"));
    EXPECT_GT(records, 5);
    // The saved file is reopened to reach its query. The database is pointed at KEM_SAMPLE_DB
    // before the query opens, so the rows come from the sample data.
    ASSERT_TRUE(Window->OpenFile(file));
    auto* customers = Find<TQuery>("Customers");
    auto* database = Find<TDatabase>("SampleDb");
    ASSERT_NE(customers, nullptr);
    ASSERT_NE(database, nullptr);
    database->SetDatabaseName(QStringLiteral(KEM_SAMPLE_DB));
    customers->Open();
    int rows = 0;
    // Rows are counted by walking from First until Eof.
    for (customers->First(); !customers->Eof(); customers->Next())
        ++rows;
    customers->Close();
    database->Close();
    EXPECT_EQ(records, rows) << text.toStdString();
}

// The design surface answers the mouse: a head's check box switches its band's flag, a
// band sized by its grab handle moves the bands and heads below it, and the rulers'
// cross-hairs follow the mouse over a band.
TEST_F(ReportDesignTest, HeadsHandlesAndRulersAnswerTheMouse)
{
    OpenExample("customer-list.dfm");
    auto* page = Find<TQorPage>("CustomerReportPage");
    auto* detail = Find<TQorBand>("Detail");
    auto* pageFoot = Find<TQorBand>("PageFoot");
    ASSERT_TRUE(page && detail && pageFoot);
    TQorBandHead* head = page->BandHead(detail);
    ASSERT_NE(head, nullptr);

    // Each case pairs a head's check box getter with the band flag it controls, as member
    // pointers. Every click must flip both and raise the Modified count.
    struct Case {
        const char* name;
        TCheckBox* (TQorBandHead::*check)() const;
        bool (TQorBand::*flag)() const;
    } cases[] = {
        {"Stretch", &TQorBandHead::StretchCheck, &TQorBand::Stretch},
        {"New Page", &TQorBandHead::NewPagecheck, &TQorBand::NewPage},
        {"Visible", &TQorBandHead::VisibleCheck, &TQorBand::Visible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is read before each click and compared as toggled, so the cases do not depend
        // on the values stored in the example.
        const bool before = (detail->*c.flag)();
        const int modified = Modified;
        Click((head->*c.check)(), QPoint(5, 6));
        EXPECT_EQ((detail->*c.flag)(), !before);
        EXPECT_EQ(((head->*c.check)())->Checked(), !before);
        EXPECT_GT(Modified, modified) << "the form is modified";
        EXPECT_TRUE(Designer()->IsModified());
    }

    // The band is selected so that its grab handles show.
    Designer()->SelectComponent(detail);
    QApplication::processEvents();
    // The handle at the middle of the band's bottom edge.
    const QPoint edge = ScreenOf(detail, QPoint(detail->Width() / 2, detail->Height()));
    TGrabHandleWidget* bottom = nullptr;
    for (TGrabHandleWidget* handle : Form()->Widget()->findChildren<TGrabHandleWidget*>())
        if (handle->isVisible() && (handle->mapToGlobal(handle->rect().center()) - edge).manhattanLength() <= 8)
            bottom = handle;
    ASSERT_NE(bottom, nullptr);
    const int height = detail->Height();
    const QPoint from = bottom->mapToGlobal(bottom->rect().center());
    // Press, two moves of 20 pixels and a release 40 pixels down: the band must grow by at least
    // 31 of those 40 pixels.
    SendMouse(bottom, QEvent::MouseButtonPress, from);
    SendMouse(bottom, QEvent::MouseMove, from + QPoint(0, 20));
    SendMouse(bottom, QEvent::MouseMove, from + QPoint(0, 40));
    SendMouse(bottom, QEvent::MouseButtonRelease, from + QPoint(0, 40));
    QApplication::processEvents();
    EXPECT_GT(detail->Height(), height + 30);
    // After the resize, the layout must chain: the Detail's head under the Detail, the page footer
    // under that head, and the footer's own head under the footer.
    EXPECT_EQ(head->Top(), detail->Top() + detail->Height()) << "the head under its band";
    EXPECT_EQ(pageFoot->Top(), head->Top() + head->Height()) << "the next band under the head";
    EXPECT_EQ(page->BandHead(pageFoot)->Top(), pageFoot->Top() + pageFoot->Height());

    auto* design = dynamic_cast<TQorReportDesign*>(Find<TQorReport>("CustomerReport")->RepDesign());
    ASSERT_NE(design, nullptr);
    // Points off the labels: a label takes the mouse itself.
    for (const QPoint at : {QPoint(300, 70), QPoint(650, 72)}) {
        // Qt::NoButton makes these hover moves, not drags.
        SendMouse(detail->Widget(), QEvent::MouseMove, ScreenOf(detail, at), Qt::NoButton);
        EXPECT_EQ(design->TopRuler()->CrossHairPosition(), at.x());
        EXPECT_EQ(design->LeftRuler()->CrossHairPosition(), detail->Top() + at.y());
    }
}

// Cut from one band and pasted on another, a text label comes back whole as a variable
// label; a copy pasted beside its original takes a free name.
TEST_F(ReportDesignTest, ATextLabelCutAndPastedOnAnotherBandStaysWhole)
{
    OpenExample("customer-list.dfm");
    auto* pageHead = Find<TQorBand>("PageHead");
    auto* detail = Find<TQorBand>("Detail");
    auto* title = Find<TQorTextLabel>("Title");
    ASSERT_TRUE(pageHead && detail && title);
    // The exact class name is checked, so the label is a TQorTextLabel itself and not a subclass.
    ASSERT_EQ(title->ClassType().ClassName(), QStringLiteral("TQorTextLabel"));
    const QString caption = title->Caption();
    const int fontHeight = title->Font()->Height();
    const TRect bounds = title->BoundsRect();

    Designer()->SelectComponent(title);
    // After the cut the label is gone from the form. The clipboard text writes it as a
    // TQorvarlabel, the class it is pasted back as.
    Designer()->CutSelection();
    DispatchPostedMessages();
    QApplication::processEvents();
    EXPECT_EQ(Find<TComponent>("Title"), nullptr);
    EXPECT_TRUE(Clipboard().AsText().contains(QStringLiteral("object Title: TQorvarlabel")))
        << Clipboard().AsText().toStdString();

    // Pasting with the Detail band selected puts the label on that band. It keeps the name Title,
    // which the cut left free. Caption, font height and width must survive, and no variable is
    // bound.
    Designer()->SelectComponent(detail);
    Designer()->PasteClipboard();
    DispatchPostedMessages();
    QApplication::processEvents();
    auto* pasted = Find<TQorvarlabel>("Title");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Parent(), detail);
    EXPECT_EQ(pasted->Caption(), caption);
    EXPECT_EQ(pasted->Font()->Height(), fontHeight);
    EXPECT_EQ(pasted->Width(), bounds.right - bounds.left);
    EXPECT_EQ(pasted->Variable(), nullptr);

    auto* phone = Find<TQorTextLabel>("PhoneCaption");
    ASSERT_NE(phone, nullptr);
    Designer()->SelectComponent(phone);
    // A copy leaves the original in place. Pasted onto the page head, the copy is the sole
    // selection and takes a new, non-empty name, since PhoneCaption is taken.
    Designer()->CopySelection();
    DispatchPostedMessages();
    Designer()->SelectComponent(pageHead);
    Designer()->PasteClipboard();
    DispatchPostedMessages();
    QApplication::processEvents();
    EXPECT_EQ(Find<TQorTextLabel>("PhoneCaption"), phone) << "the original stays";
    ASSERT_EQ(Designer()->Selection().size(), 1u);
    auto* copy = dynamic_cast<TQorvarlabel*>(Designer()->Selection().front());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->Name(), QStringLiteral("PhoneCaption"));
    EXPECT_FALSE(copy->Name().isEmpty());
    EXPECT_EQ(copy->Caption(), phone->Caption());
    EXPECT_EQ(copy->Parent(), pageHead);
}

// Saved by the window, a report form reads back to the same text and still runs.
TEST_F(ReportDesignTest, ASavedReportFormReadsBackTheSameAndRuns)
{
    OpenExample("orders-by-customer.dfm");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("saved.dfm"));
    ASSERT_TRUE(Window->SaveFile(file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // The file's bytes, read as UTF-8, must equal the designer's form text. After reopening, the
    // form text must equal the file again.
    EXPECT_EQ(text, Designer()->FormText());
    ASSERT_TRUE(Window->OpenFile(file));
    EXPECT_EQ(Designer()->FormText(), text);
    const QString pdf = dir.filePath(QStringLiteral("saved.pdf"));
    const TRunResult run = RunReport(file, pdf);
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    // The PDF must contain the report's title; the full text is printed only on failure.
    EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Orders by customer"))) << PdfText(pdf).toStdString();
}

// The "Fast" button opens the drop window; a row of its list dragged with the mouse
// onto the Detail band becomes a label there, bound to the row's variable.
TEST_F(ReportDesignTest, RowsDraggedFromTheDropWindowBecomeLabelsOnTheBand)
{
    OpenExample("customer-list.dfm");
    auto* report = Find<TQorReport>("CustomerReport");
    auto* detail = Find<TQorBand>("Detail");
    auto* database = Find<TDatabase>("SampleDb");
    ASSERT_TRUE(report && detail && database);
    // The labels of database variables take their fields' formats: the data is reached.
    database->SetDatabaseName(QStringLiteral(KEM_SAMPLE_DB));
    auto* design = dynamic_cast<TQorReportDesign*>(report->RepDesign());
    ASSERT_NE(design, nullptr);
    // The click lands 10 pixels inside the AutoLabelButton's top-left corner, in the report's
    // coordinates, and must open the drop window.
    Click(report, QPoint(design->AutoLabelButton()->Left() + 10, design->AutoLabelButton()->Top() + 10));
    DispatchPostedMessages();
    QApplication::processEvents();
    auto* window = dynamic_cast<TKemDropLabels*>(design->DropForm());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    // Clear of the band the rows are dropped on.
    window->SetBounds(20, ScreenOf(detail, QPoint(10, 64)).y() + 40, window->Width(), window->Height());
    QApplication::processEvents();
    TListBox* list = window->KemVariableList;
    ASSERT_NE(list, nullptr);
    // Each row's Objects entry holds its TQorVar. IndexOf gives -1 for a missing name, hence the
    // assertions.
    const int row = list->Items()->IndexOf(QStringLiteral("varCity"));
    ASSERT_GE(row, 0) << list->Items()->Text().toStdString();
    auto* city = static_cast<TQorVar*>(list->Items()->Objects(row));
    ASSERT_NE(city, nullptr);

    const size_t before = detail->Labels() ? detail->Labels()->size() : 0;
    // rowPoint gives the screen point 10 pixels in from a row's left edge, at its vertical middle.
    auto rowPoint = [list](int index) {
        const TRect item = list->ItemRect(index);
        return ScreenOf(list, QPoint(item.left + 10, (item.top + item.bottom) / 2));
    };
    // The rows are chosen by clicks (the second with Ctrl), then dragged from the first.
    const int second = list->Items()->IndexOf(QStringLiteral("varCountry"));
    ASSERT_GE(second, 0);
    auto* country = static_cast<TQorVar*>(list->Items()->Objects(second));
    // A plain click on varCity, then a Ctrl click on varCountry, leaves both rows selected.
    SendMouse(list->Widget(), QEvent::MouseButtonPress, rowPoint(row));
    SendMouse(list->Widget(), QEvent::MouseButtonRelease, rowPoint(row));
    SendMouse(list->Widget(), QEvent::MouseButtonPress, rowPoint(second), Qt::LeftButton, Qt::ControlModifier);
    SendMouse(list->Widget(), QEvent::MouseButtonRelease, rowPoint(second), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(list->SelCount(), 2);
    const QPoint from = rowPoint(row);
    // Below the band's labels, far enough left that the labels fit the page.
    const QPoint to = ScreenOf(detail, QPoint(10, 64));
    // The drag starts with a press on the first row. It moves in four quarter steps toward the
    // drop point, with events processed after each step.
    SendMouse(list->Widget(), QEvent::MouseButtonPress, from);
    for (int step = 1; step <= 4; ++step) {
        SendMouse(list->Widget(), QEvent::MouseMove, from + (to - from) * step / 4);
        QApplication::processEvents();
    }
    TScriptedDialogs dialogs;
    int asked = 0;
    // Any modal form shown during the drop is counted and cancelled. The previous handler is
    // restored right after the release, and any message dialog captured counts as a failure.
    const TModalHandler previous = SetModalHandler([&asked](TCustomForm& form) {
        ++asked;
        form.SetModalResult(mrCancel);
    });
    SendMouse(list->Widget(), QEvent::MouseButtonRelease, to);
    SetModalHandler(previous);
    EXPECT_EQ(asked, 0) << "the labels fit: no overflow question";
    for (const auto& request : dialogs.Requests())
        ADD_FAILURE() << request.Text.toStdString();
    DispatchPostedMessages();
    QApplication::processEvents();

    ASSERT_NE(detail->Labels(), nullptr);
    ASSERT_GT(detail->Labels()->size(), before);
    TQorLabel* made = nullptr;
    for (TQorLabel* label : *detail->Labels())
        if (auto* value = dynamic_cast<TQorTVLabel*>(label); value && value->Variable() == city && label->Left() == 10)
            made = label;
    ASSERT_NE(made, nullptr) << "a label for varCity where the row was dropped";
    EXPECT_EQ(made->Top(), 64);
    const bool countryToo
        = std::any_of(detail->Labels()->begin(), detail->Labels()->end(), [country](TQorLabel* label) {
              auto* value = dynamic_cast<TQorTVLabel*>(label);
              return value && value->Variable() == country && label->Top() == 64 && label->Left() > 10;
          });
    EXPECT_TRUE(countryToo) << "every selected row makes its label, in a row from the drop point";
    EXPECT_TRUE(Designer()->IsModified());
}

// A report made from nothing in the window: a database, a query and a data source from
// the "Data Access" page, a report from "KemReporter", the page bound to the data source
// and a variable label on the Detail band bound to a database variable, through the
// palette and the inspector; saved and run, it lists the query's rows.
TEST_F(ReportDesignTest, AReportMadeFromNothingListsItsQuerysRows)
{
    Window->NewForm();
    Watch();
    Form()->SetBounds(340, 40, 900, 700);
    QApplication::processEvents();
    ShowPalettePage(QStringLiteral("Data Access"));
    auto* database = Place<TDatabase>(QStringLiteral("TDatabase"), Form(), QPoint(20, 640));
    ASSERT_NE(database, nullptr);
    // The common dialog handler answers the DatabaseName file dialog with the sample database path
    // and returns true. The previous handler is put back once the button is clicked.
    TCommonDialog::THandler previous = TCommonDialog::SetHandler([](TCommonDialog& dialog) {
        dynamic_cast<TOpenDialog&>(dialog).SetFileName(QStringLiteral(KEM_SAMPLE_DB));
        return true;
    });
    ClickDialogButton(QStringLiteral("DatabaseName"));
    TCommonDialog::SetHandler(previous);
    auto* query = Place<TQuery>(QStringLiteral("TQuery"), Form(), QPoint(60, 640));
    ASSERT_NE(query, nullptr);
    // Type sets the query's Database property to the database component's name.
    Type(QStringLiteral("Database"), database->Name());
    // The SQL editor opens as a modal form. The handler fills every memo on it with the query text
    // and closes it with mrOk, and it is reset to nullptr afterwards.
    SetModalHandler([](TCustomForm& form) {
        for (int i = 0; i < form.ComponentCount(); ++i)
            if (auto* memo = dynamic_cast<TMemo*>(form.Components(i)))
                memo->Lines()->SetText(QStringLiteral("SELECT Company FROM customers WHERE Country = 'Germany'"));
        form.SetModalResult(mrOk);
    });
    ClickDialogButton(QStringLiteral("SQL"));
    SetModalHandler(nullptr);
    auto* source = Place<TDataSource>(QStringLiteral("TDataSource"), Form(), QPoint(100, 640));
    ASSERT_NE(source, nullptr);
    Type(QStringLiteral("DataSet"), query->Name());

    auto* report = DropReport(QPoint(10, 10));
    ASSERT_NE(report, nullptr);
    TQorPage* page = report->Page();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->Detail(), nullptr);
    EXPECT_EQ(Bands(page).size(), 5u);
    // The page is selected so that Choose sets the page's DataSource.
    Designer()->SelectComponent(page);
    QApplication::processEvents();
    Choose(QStringLiteral("DataSource"), source->Name());
    ASSERT_EQ(page->DataSource(), source);

    ShowPalettePage(QStringLiteral("KemReporter"));
    auto* label = Place<TQorvarlabel>(QStringLiteral("TQorvarlabel"), page->Detail(), QPoint(10, 2));
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->Parent(), page->Detail());
    // The page's database variables are made by the data control center, which this
    // window does not have yet: one is made for the field as it would make it.
    auto* companyVar = new TQorDBVar(Form());
    // UniqueName gives a free name starting from varCompany. The variable is parented to the page,
    // bound to the Company field of the data source and given the Detail band's update level.
    companyVar->SetName(Designer()->UniqueName(QStringLiteral("varCompany")));
    companyVar->SetParent(page);
    companyVar->SetDataSource(source);
    companyVar->SetDataField(QStringLiteral("Company"));
    companyVar->SetUpdateLevel(page->Detail()->Updatelevel());
    // Designer()->Modified() tells the designer about a component made outside it, before the
    // inspector is asked to offer it.
    Designer()->Modified();
    const QString company = companyVar->Name();
    EXPECT_TRUE(Offered(QStringLiteral("Variable")).contains(company));
    Choose(QStringLiteral("Variable"), company);
    ASSERT_EQ(label->Variable(), companyVar);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("germany.dfm"));
    ASSERT_TRUE(Window->SaveFile(file));
    const QString pdf = dir.filePath(QStringLiteral("germany.pdf"));
    const TRunResult run = RunReport(file, pdf);
    ASSERT_EQ(run.Code, 0) << run.Err.toStdString();
    const QString text = PdfText(pdf);

    // After the run, the query is opened in the test's own process. Every Company it returns must
    // appear in the PDF text, and rows > 0 keeps the check from passing on an empty result.
    query->Open();
    int rows = 0;
    for (query->First(); !query->Eof(); query->Next()) {
        const QString name = query->FieldByName(QStringLiteral("Company"))->AsString();
        EXPECT_TRUE(text.contains(name)) << name.toStdString() << "\n" << text.toStdString();
        ++rows;
    }
    query->Close();
    database->Close();
    EXPECT_GT(rows, 0);
}

} // namespace
