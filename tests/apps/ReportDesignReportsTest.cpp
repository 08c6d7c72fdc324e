// The overview and diagnostic reports pressed for in the kemdesign window: from the
// report's toolbar and from the Report menu, their page files taken from the preview.
#include "tests/apps/ReportDesignFixture.h"

#include "apps/DumpCommand.h"
#include "apps/kemdesign/ReportMenu.h"
#include "designer/PAGEMAN.h"
#include "designer/QorVOpt.h"
#include "output/KemFile.h"
#include "output/KemOut.h"
#include "tests/support/ImageDC.h"

#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// A text a page draws, in the font selected for it.
struct TDrawnText {
    QString Text;
    int X = 0;
    int Y = 0;
    bool Bold = false;
    bool Italic = false;
};

// A rectangle a page fills, with the colour of the brush selected for it.
struct TDrawnFill {
    QRect Rect;
    int Colour = 0;
};

struct TDrawnPage {
    QList<TDrawnText> Texts;
    QList<TDrawnFill> Fills;

    int IndexOf(const QString& text, int from = 0) const
    {
        for (int i = from; i < Texts.size(); ++i)
            if (Texts[i].Text == text)
                return i;
        return -1;
    }
    bool Has(const QString& text) const { return IndexOf(text) >= 0; }
    // The text drawn after the first of text; empty when there is none.
    QString After(const QString& text, int from = 0) const
    {
        const int at = IndexOf(text, from);
        return at >= 0 && at + 1 < Texts.size() ? Texts[at + 1].Text : QString();
    }
};

// A quoted text as the dump writes it, unescaped.
QString Unquoted(const QString& quoted)
{
    QString text;
    for (int i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != u'\\') {
            text += quoted[i];
            continue;
        }
        const QChar c = quoted[++i];
        if (c == u'n')
            text += u'\n';
        else if (c == u'r')
            text += u'\r';
        else if (c == u't')
            text += u'\t';
        else if (c == u'x') {
            text += QChar(quoted.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else
            text += c;
    }
    return text;
}

// The text and fill records of every page of a page file, read from what `kemreport
// dump` lists: its object table gives the fonts and brushes the records select.
QList<TDrawnPage> DrawnPages(const QString& file)
{
    QString listing;
    QString errors;
    {
        QTextStream out(&listing);
        QTextStream err(&errors);
        EXPECT_EQ(DumpCommand({file}, out, err), 0) << errors.toStdString();
    }
    static const QRegularExpression font(
        QStringLiteral(R"(^object (\d+) font ".*" size -?\d+ colour -?\d+ weight (\d+) italic (\d+) )"));
    static const QRegularExpression brush(QStringLiteral(R"(^object (\d+) brush colour (-?\d+) )"));
    static const QRegularExpression select(QStringLiteral(R"(^\d+ \d+ select (\d+) (font|brush|pen)$)"));
    static const QRegularExpression texts[] = {
        QRegularExpression(QStringLiteral(R"(^\d+ \d+ (?:character )?text out (-?\d+) (-?\d+) (".*")$)")),
        QRegularExpression(
            QStringLiteral(R"(^\d+ \d+ extended text out (-?\d+) (-?\d+) options \d+ \([^)]*\) (".*")$)")),
        QRegularExpression(QStringLiteral(R"(^\d+ \d+ text rect \([^)]*\) (-?\d+) (-?\d+) (".*")$)")),
        QRegularExpression(QStringLiteral(R"(^\d+ \d+ justified text \([^)]*\) (-?\d+) (-?\d+) (".*") natural )")),
    };
    static const QRegularExpression fill(
        QStringLiteral(R"(^\d+ \d+ (?:fill rect \(|rectangle )(-?\d+),? ?(-?\d+),? ?(-?\d+),? ?(-?\d+)\)?$)"));
    QMap<int, std::pair<bool, bool>> fonts;
    QMap<int, int> brushes;
    QList<TDrawnPage> pages;
    std::pair<bool, bool> currentFont{false, false};
    int currentBrush = 0xFFFFFF;
    for (const QString& line : listing.split(u'\n')) {
        if (const auto m = font.match(line); m.hasMatch()) {
            fonts[m.captured(1).toInt()] = {m.captured(2).toInt() >= 700, m.captured(3).toInt() != 0};
            continue;
        }
        if (const auto m = brush.match(line); m.hasMatch()) {
            brushes[m.captured(1).toInt()] = m.captured(2).toInt();
            continue;
        }
        if (line.endsWith(QLatin1String(" page start"))) {
            pages.append(TDrawnPage());
            continue;
        }
        if (pages.isEmpty())
            continue;
        if (const auto m = select.match(line); m.hasMatch()) {
            const int index = m.captured(1).toInt();
            if (m.captured(2) == QLatin1String("font"))
                currentFont = fonts.value(index);
            else if (m.captured(2) == QLatin1String("brush"))
                currentBrush = brushes.value(index);
            continue;
        }
        for (const QRegularExpression& text : texts)
            if (const auto m = text.match(line); m.hasMatch()) {
                pages.last().Texts.append({Unquoted(m.captured(3)), m.captured(1).toInt(), m.captured(2).toInt(),
                    currentFont.first, currentFont.second});
                break;
            }
        if (const auto m = fill.match(line); m.hasMatch())
            pages.last().Fills.append({QRect(QPoint(m.captured(1).toInt(), m.captured(2).toInt()),
                                           QPoint(m.captured(3).toInt() - 1, m.captured(4).toInt() - 1)),
                currentBrush});
    }
    return pages;
}

// Every text of every page run together without blanks: word-wrapped labels draw their
// lines piece by piece and lose the blank where they break.
QString Squeezed(const QList<TDrawnPage>& pages)
{
    QString all;
    for (const TDrawnPage& page : pages)
        for (const TDrawnText& text : page.Texts)
            all += text.Text;
    return all.remove(u' ');
}

QString Squeezed(const QString& text) { return QString(text).remove(u' '); }

std::vector<TQorBand*> BandsOf(const TQorPage* page)
{
    return page->Bands() ? *page->Bands() : std::vector<TQorBand*>();
}

int LabelCount(const TQorBand* band) { return band->Labels() ? int(band->Labels()->size()) : 0; }

const QString BlankSummary = QStringLiteral(
    "The above errors were caused by varlabels having both nil variables and nil Lines properties. The new VarLabels "
    "have both of these properties, and one of the two should not be nil.  The new VarLabels can be used to display "
    "their Lines property much like The old TextLabels used to, or they can also be set to display variables, just "
    "like VarLabels used to. Make sure that either the varlabels get valid variables, or they get a non-nil value for "
    "their lines property before they print.");
const QString MiscSummary
    = QStringLiteral("The above errors effect the appearance of your report, and should probably be fixed.");
const QString AllValid = QStringLiteral("All VarLabels Have valid variables. No errors to report.");
const QString NoMisc = QStringLiteral("No miscellaneous errors to report.");
const QString LevelFooter = QStringLiteral("The above errors were caused by variables not having the same updatelevel "
                                           "as the bands on which they were used.");

class ReportDesignReports : public ReportDesignPreviewTest {
protected:
    static TQorReport* FirstReport(TCustomForm* form)
    {
        for (int i = 0; i < form->ComponentCount(); ++i)
            if (auto* report = dynamic_cast<TQorReport*>(form->Components(i)))
                return report;
        return nullptr;
    }

    // A left click on the report's toolbar button with that hint.
    void ClickToolbar(TQorReport* report, const char* hint)
    {
        TSpeedButton* button = TReportMenu::ToolbarButton(*report, QLatin1String(hint));
        ASSERT_NE(button, nullptr) << hint;
        Click(report, QPoint(button->Left() + button->Width() / 2, button->Top() + button->Height() / 2));
        Settle();
    }

    // The one page file that press made, saved under design-screenshots as name.kem and
    // read back through the dump.
    QList<TDrawnPage> Previewed1(const std::function<void()>& press, const QString& name)
    {
        Previewed.clear();
        press();
        EXPECT_EQ(Previewed.size(), 1u) << name.toStdString();
        if (Previewed.size() != 1 || !Previewed.front())
            return {};
        const QString file = DesignScreenshotPath(name + QStringLiteral(".kem"));
        Previewed.front()->SaveToFile(file);
        return DrawnPages(file);
    }

    // Page 1 of the last page file, as an image saved under design-screenshots.
    QImage PageImage(const QString& name)
    {
        EXPECT_FALSE(Previewed.empty());
        if (Previewed.empty())
            return {};
        TImageDC image(816, 1056);
        Previewed.back()->PlayPage(image.DC, 1);
        const QImage shot = image.Image();
        EXPECT_TRUE(shot.save(DesignScreenshotPath(name + QStringLiteral(".png"))));
        return shot;
    }

    // What the overview of page must show.
    static void CheckOverview(const QList<TDrawnPage>& pages, const TQorPage* page)
    {
        ASSERT_FALSE(pages.isEmpty());
        const std::vector<TQorBand*> bands = BandsOf(page);
        for (int p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(testing::Message() << "page " << p + 1);
            const int title = pages[p].IndexOf(QStringLiteral("Report Overview Documentation"));
            ASSERT_GE(title, 0);
            EXPECT_TRUE(pages[p].Texts[title].Bold && pages[p].Texts[title].Italic);
            EXPECT_EQ(pages[p].After(QStringLiteral("Form")), page->Owner()->Name());
            // The setup and the band tree only on the first page.
            for (const char* block : {"Page Setup Information", "PreviewSettings", "Band Tree"})
                EXPECT_EQ(pages[p].Has(QLatin1String(block)), p == 0) << block;
        }
        // The tree: one bold italic row per band, in the page's order, between its
        // heading and the first band's record.
        const TDrawnPage& first = pages[0];
        const int tree = first.IndexOf(QStringLiteral("Band Tree"));
        const int record = first.IndexOf(QStringLiteral("Band Name"));
        ASSERT_GE(tree, 0);
        ASSERT_GT(record, tree);
        QStringList rows;
        for (int i = tree + 1; i < record; ++i) {
            rows << first.Texts[i].Text;
            EXPECT_TRUE(first.Texts[i].Bold && first.Texts[i].Italic) << first.Texts[i].Text.toStdString();
        }
        QStringList bandNames;
        QStringList names;
        QStringList labelCounts;
        for (TQorBand* band : bands) {
            bandNames << band->BandName();
            names << band->Name();
            labelCounts << QString::number(LabelCount(band));
        }
        EXPECT_EQ(rows, bandNames);
        // One record per band with its name in bold italic and its label count; a
        // record continued on the next page names its band again.
        QStringList recorded;
        QStringList counted;
        int labelRows = 0;
        for (const TDrawnPage& drawn : pages)
            for (int i = 0; i + 1 < drawn.Texts.size(); ++i) {
                const QString& text = drawn.Texts[i].Text;
                if (text == QLatin1String("Band Name")) {
                    const TDrawnText& name = drawn.Texts[i + 1];
                    EXPECT_TRUE(name.Bold && name.Italic) << name.Text.toStdString();
                    if (recorded.isEmpty() || recorded.last() != name.Text)
                        recorded << name.Text;
                } else if (text == QLatin1String("Label Count"))
                    counted << drawn.Texts[i + 1].Text;
                else if (text.startsWith(QLatin1String("TQor")))
                    ++labelRows;
            }
        EXPECT_EQ(recorded, names);
        EXPECT_EQ(counted, labelCounts);
        int labels = 0;
        for (TQorBand* band : bands)
            labels += LabelCount(band);
        EXPECT_EQ(labelRows, labels) << "one row per label, its class named";
        // Label rows alternate white (no fill) and silver, starting white for each band.
        for (int p = 0; p < pages.size(); ++p) {
            QString band;
            int row = 0;
            for (int i = 0; i + 1 < pages[p].Texts.size(); ++i) {
                const TDrawnText& text = pages[p].Texts[i];
                if (text.Text == QLatin1String("Band Name")) {
                    if (pages[p].Texts[i + 1].Text != band)
                        row = 0;
                    band = pages[p].Texts[i + 1].Text;
                } else if (text.Text.startsWith(QLatin1String("TQor"))) {
                    const bool silver
                        = std::any_of(pages[p].Fills.begin(), pages[p].Fills.end(), [&](const TDrawnFill& fill) {
                              return fill.Colour == 0xC0C0C0 && fill.Rect.height() > 2
                                  && fill.Rect.contains(text.X, text.Y);
                          });
                    EXPECT_EQ(silver, row % 2 == 1) << "page " << p + 1 << " " << band.toStdString() << " row " << row;
                    ++row;
                }
            }
        }
        // A record continued on a new page names its band again only above its label
        // rows there.
        for (int p = 1; p < pages.size(); ++p) {
            const int continued = pages[p].IndexOf(QStringLiteral("(Continued)"));
            if (continued < 0)
                continue;
            bool rowFollows = false;
            for (int i = continued + 1; i < pages[p].Texts.size(); ++i)
                rowFollows |= pages[p].Texts[i].Text.startsWith(QLatin1String("TQor"));
            EXPECT_TRUE(rowFollows) << "page " << p + 1 << " opens with a lone continuation";
        }
        // The report footer counts the bands.
        EXPECT_EQ(pages.last().After(QStringLiteral("Band Count")), QString::number(bands.size()));
    }

    // What the diagnostic of page must show whatever it finds.
    static void CheckDiagnostic(const QList<TDrawnPage>& pages, const TQorPage* page)
    {
        ASSERT_FALSE(pages.isEmpty());
        const TDrawnPage& first = pages[0];
        const int title = first.IndexOf(QStringLiteral("Diagnostic Report"));
        ASSERT_GE(title, 0);
        EXPECT_TRUE(first.Texts[title].Bold && first.Texts[title].Italic);
        EXPECT_EQ(first.After(QStringLiteral("Form:")), page->Owner()->Name());
        const QString all = Squeezed(pages);
        qsizetype at = 0;
        for (const char* section : {"Severe Problems", "Possible Errors", "Suggestions and Hints"}) {
            const qsizetype next = all.indexOf(Squeezed(QLatin1String(section)), at);
            EXPECT_GE(next, at) << section << ", in this order";
            at = std::max(at, next);
            bool bold = false;
            for (const TDrawnPage& drawn : pages)
                for (const TDrawnText& text : drawn.Texts)
                    bold |= text.Text == QLatin1String(section) && text.Bold;
            EXPECT_TRUE(bold) << section;
        }
        // The level section prints its header and footer only over findings.
        const qsizetype levels = all.indexOf(Squeezed(QStringLiteral(" UpdateLevel Errors")));
        EXPECT_EQ(all.indexOf(Squeezed(LevelFooter)) > levels, levels >= 0);
        // The label sections print theirs always: the footer sums up the findings, or
        // says that there were none or no labels.
        const std::pair<const char*, QStringList> footers[]
            = {{" Blank Label Errors", {BlankSummary, AllValid, QStringLiteral("There are no labels to check.")}},
                {"  Misc Errors", {MiscSummary, NoMisc, QStringLiteral("There are no Labels to check.")}}};
        for (const auto& [header, texts] : footers) {
            const qsizetype found = all.indexOf(Squeezed(QLatin1String(header)));
            ASSERT_GE(found, 0) << header;
            int shown = 0;
            for (const QString& text : texts)
                shown += all.indexOf(Squeezed(text), found) > found ? 1 : 0;
            EXPECT_EQ(shown, 1) << header;
        }
    }
};

// Each example, documented and checked by its report's toolbar buttons clicked in the
// window; page 1 of its overview is kept as an image and shows the band tree drawn.
TEST_F(ReportDesignReports, TheToolbarDocumentsAndChecksEveryExample)
{
    bool continued = false;
    const QStringList examples
        = QDir(QStringLiteral(KEM_SOURCE_DIR "/examples")).entryList({QStringLiteral("*.dfm")}, QDir::Files);
    ASSERT_FALSE(examples.isEmpty());
    for (const QString& file : examples) {
        SCOPED_TRACE(file.toStdString());
        const QString example = QFileInfo(file).completeBaseName();
        OpenExample(file.toLatin1().constData());
        TQorReport* report = FirstReport(Form());
        ASSERT_NE(report, nullptr);
        TQorPage* page = report->Page();
        ASSERT_NE(page, nullptr);

        const QList<TDrawnPage> overview = Previewed1(
            [&] { ClickToolbar(report, "Run Overview Report"); }, QStringLiteral("overview-%1").arg(example));
        CheckOverview(overview, page);
        continued |= overview.size() > 1;
        const QImage shot = PageImage(QStringLiteral("overview-%1").arg(example));
        ASSERT_FALSE(shot.isNull());
        // Every tree row shows its name and, for the Detail (one level in), the
        // connector tick left of it.
        const TDrawnPage& first = overview[0];
        const int tree = first.IndexOf(QStringLiteral("Band Tree"));
        for (TQorBand* band : BandsOf(page)) {
            const int row = first.IndexOf(band->BandName(), tree);
            ASSERT_GT(row, tree) << band->BandName().toStdString();
            const TDrawnText& name = first.Texts[row];
            EXPECT_FALSE(DarkInk(shot, QRect(name.X, name.Y, 120, 18)).isEmpty()) << name.Text.toStdString();
            if (band == page->Detail()) {
                EXPECT_FALSE(DarkInk(shot, QRect(name.X - 8, name.Y, 6, 18)).isEmpty()) << "the Detail's tick";
            }
        }

        const QList<TDrawnPage> diagnostic = Previewed1(
            [&] { ClickToolbar(report, "Run Diagnostic Report"); }, QStringLiteral("diagnostic-%1").arg(example));
        CheckDiagnostic(diagnostic, page);
        // Every example reads its records from a data source, and is designed as a new
        // user may copy it: each label's variable at its band's level, no finding at all.
        const QString found = Squeezed(diagnostic);
        EXPECT_FALSE(found.contains(Squeezed(QStringLiteral(" DataSource Errors"))));
        EXPECT_FALSE(found.contains(Squeezed(QStringLiteral(" UpdateLevel Errors")))) << found.toStdString();
        EXPECT_TRUE(found.contains(Squeezed(AllValid)));
        EXPECT_TRUE(found.contains(Squeezed(NoMisc)));
    }
    EXPECT_TRUE(continued) << "some overview runs past its first page";
}

// The diagnostic of a form seeded with one problem of each kind shows each finding
// with its text, in its section, once, and the footers that go with them; its
// overview documents it as any other.
TEST_F(ReportDesignReports, TheDiagnosticOfASeededFormShowsEachFinding)
{
    ASSERT_TRUE(Window->OpenFile(QStringLiteral(KEM_TEST_DATA_DIR "/seeded-problems.dfm")));
    Watch();
    Form()->SetBounds(340, 40, Form()->Width(), Form()->Height());
    Settle();
    TQorReport* report = FirstReport(Form());
    ASSERT_NE(report, nullptr);
    CheckOverview(Previewed1([&] { ClickToolbar(report, "Run Overview Report"); }, QStringLiteral("overview-seeded")),
        report->Page());
    const QList<TDrawnPage> pages
        = Previewed1([&] { ClickToolbar(report, "Run Diagnostic Report"); }, QStringLiteral("diagnostic-seeded"));
    CheckDiagnostic(pages, report->Page());
    const QString all = Squeezed(pages);
    const QStringList expected = {
        QStringLiteral("Severe Problems"),
        QStringLiteral(" DataSource Errors"),
        QStringLiteral("The TQorGroupPage, SeededPage, has a nil DataSource and one or both of the OnDataStart and "
                       "OnDataSkip events are not filled in."),
        QStringLiteral("The TQorSubDataBand, Lines, has a nil DataSource and one or both of the OnDataStart and "
                       "OnDataSkip events are not filled in."),
        QStringLiteral(" UpdateLevel Errors"),
        QStringLiteral("Amount's variable, FootVar, has a different UpdateLevel than Amount's parent, Detail"),
        QStringLiteral("Sum's TotalVariable, MixedTotal, has a different UpdateLevel than Sum's TotalVariable 's "
                       "variable's UpdateLevel. Sum's TotalVariable's variable is FootVar"),
        LevelFooter,
        QStringLiteral("Possible Errors"),
        QStringLiteral(" Blank Label Errors"),
        QStringLiteral("Blank has no variable, its lines property is nil, and its caption is blank. "),
        QStringLiteral("The TQorCheckLabel Tick has no variable"),
        QStringLiteral("NoTotal has no variable"),
        BlankSummary,
        QStringLiteral("Suggestions and Hints"),
        QStringLiteral("  Misc Errors"),
        QStringLiteral("The label Stretchy has its Stretch property  set to True, but the Stretch property of its "
                       "band is false.   This may be intentional, but be sure that if Stretchy needs to stretch, "
                       "that Detail is tall enough to allow it to grow as tall as it needs to be."),
        QStringLiteral("The label Stretchy has its Stretch property set to true, but its WrapText property is set to "
                       "false. This means that Stretchy will grow in height if necessary, but it will not wrap "
                       "text, so it probably won't have a chance to grow in height. This probably is not the "
                       "result you planned on. If you want the label to wrap text when necessary, set Stretch to "
                       "true, and WrapText to true."),
        QStringLiteral("You have changed the color of Tinted from its default, but you have left its transparent "
                       "property to True.  Transparent must be set to false in order to change the color of a "
                       "label, otherwise the label will be the same color as whatever is underneath it."),
        MiscSummary,
    };
    qsizetype at = 0;
    for (const QString& part : expected) {
        SCOPED_TRACE(part.toStdString());
        EXPECT_EQ(all.count(Squeezed(part)), 1);
        const qsizetype next = all.indexOf(Squeezed(part), at);
        EXPECT_GE(next, at) << "in this order";
        at = std::max(at, next);
    }
}

// A report without findings, first without labels, then with a text label placed and
// captioned in the window: its diagnostic's label sections say so, read from the page
// file the run made.
TEST_F(ReportDesignReports, TheDiagnosticOfACleanReportSaysSoInItsLabelSections)
{
    Window->NewForm();
    Watch();
    Form()->SetBounds(340, 40, 900, 700);
    TQorReport* report = DropReport(QPoint(10, 10));
    ASSERT_TRUE(report && report->Page() && report->Page()->Detail());
    struct Case {
        const char* name;
        QString blank;
        QString misc;
    };
    const Case cases[] = {
        {"no labels", QStringLiteral("There are no labels to check."), QStringLiteral("There are no Labels to check.")},
        {"a text label", AllValid, NoMisc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.blank == AllValid) {
            ShowPalettePage(QStringLiteral("KemReporter"));
            auto* label = Place<TQorvarlabel>(QStringLiteral("TQorvarlabel"), report->Page()->Detail(), QPoint(40, 4));
            ASSERT_NE(label, nullptr);
            Type(QStringLiteral("Caption"), QStringLiteral("Hello"));
        }
        const QList<TDrawnPage> pages = Previewed1([&] { ClickToolbar(report, "Run Diagnostic Report"); },
            QStringLiteral("diagnostic-clean-%1").arg(QString::fromLatin1(c.name).replace(u' ', u'-')));
        ASSERT_EQ(pages.size(), 1);
        CheckDiagnostic(pages, report->Page());
        // Each header with its footer's text right under it: no row between them.
        const QString all = Squeezed(pages);
        EXPECT_TRUE(all.contains(Squeezed(QStringLiteral(" Blank Label Errors") + c.blank))) << all.toStdString();
        EXPECT_TRUE(all.endsWith(Squeezed(QStringLiteral("  Misc Errors") + c.misc))) << all.toStdString();
        EXPECT_FALSE(all.contains(Squeezed(QStringLiteral(" UpdateLevel Errors"))));
    }
}

// The Report menu presses the toolbar of the report holding the selection, else of the
// form's first report; without a report its entries are disabled.
TEST_F(ReportDesignReports, TheReportMenuActsOnTheSelectedReportOrTheFirst)
{
    Window->NewForm();
    Watch();
    Form()->SetBounds(340, 40, 900, 900);
    const QStringList captions = {QStringLiteral("&Band Manager"), QStringLiteral("&Data Control"),
        QStringLiteral("Run &Overview Report"), QStringLiteral("Run D&iagnostic Report")};
    for (const QString& caption : captions) {
        ASSERT_NE(Entry(caption), nullptr) << caption.toStdString();
        EXPECT_FALSE(Entry(caption)->isEnabled()) << "no report: " << caption.toStdString();
    }
    TQorReport* first = DropReport(QPoint(10, 10));
    TQorReport* second = DropReport(QPoint(10, 450));
    ASSERT_TRUE(first && second && first->Page() && second->Page());
    for (const QString& caption : captions)
        EXPECT_TRUE(Entry(caption)->isEnabled()) << caption.toStdString();
    {
        // The open menu as the window shows it, kept as an image.
        QMenu* menu = Window->ReportMenu()->Menu();
        QMenuBar* bar = Window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        QApplication::processEvents();
        ASSERT_TRUE(menu->isVisible());
        QImage shot = Window->Screenshot();
        const QPoint origin = Window->frameGeometry().united(Form()->Widget()->geometry()).topLeft();
        QPainter(&shot).drawPixmap(menu->geometry().topLeft() - origin, menu->grab());
        EXPECT_TRUE(shot.save(DesignScreenshotPath(QStringLiteral("report-menu.png"))));
        EXPECT_FALSE(DarkInk(menu->grab().toImage(), menu->actionGeometry(Entry(captions[2]))).isEmpty())
            << "the entry's caption drawn";
        menu->hide();
        QApplication::processEvents();
    }

    // A band of the second report selected: its overview.
    TQorBand* band = second->Page()->Detail();
    ASSERT_NE(band, nullptr);
    Designer()->SelectComponent(band);
    Settle();
    EXPECT_EQ(Window->ReportMenu()->Target(), second);
    const QList<TDrawnPage> overview
        = Previewed1([&] { ChooseFromMenu(QStringLiteral("Run &Overview Report")); }, QStringLiteral("menu-overview"));
    CheckOverview(overview, second->Page());

    // Nothing selected: the first report's diagnostic, which names its page.
    Designer()->SelectComponent(nullptr);
    Settle();
    EXPECT_EQ(Window->ReportMenu()->Target(), first);
    const QList<TDrawnPage> diagnostic = Previewed1(
        [&] { ChooseFromMenu(QStringLiteral("Run D&iagnostic Report")); }, QStringLiteral("menu-diagnostic"));
    CheckDiagnostic(diagnostic, first->Page());
    EXPECT_TRUE(Squeezed(diagnostic)
                    .contains(Squeezed(
                        QStringLiteral("The TQorGroupPage, %1, has a nil DataSource").arg(first->Page()->Name()))));

    ChooseFromMenu(QStringLiteral("&Band Manager"));
    auto* manager = dynamic_cast<TQorPageManager*>(first->Page()->PageManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->Visible());
    EXPECT_EQ(manager->Page(), first->Page());
    ChooseFromMenu(QStringLiteral("&Data Control"));
    ASSERT_NE(manager->DataControl(), nullptr);
    EXPECT_TRUE(manager->DataControl()->Visible());
}

} // namespace
