/*
 * Runs the band manager's diagnostic report on a prepared page and checks the text it shows,
 * section by section: data-source findings, variables on another update level than their band,
 * blank labels and miscellaneous label settings. Each test seeds the page, sends PM_RUNDIAGNOSTIC
 * to the manager and compares the joined texts with all blanks removed, since a word-wrapped
 * finding loses blanks where it breaks. Findings are expected in a fixed section order and once
 * each. A parameterised table covers the edge cases and the values some of the report's variables
 * give while it is shown.
 */
#include "tests/designer/KemOViewFixture.h"

#include "designer/kemdiag.h"
#include "platform/data/DataClasses.h"
#include "platform/graphics/Colors.h"
#include "platform/rtl/Streams.h"

#include <gtest/gtest.h>

namespace {

// The expected texts are kept as the report prints them, spelling and double blanks included; S
// squeezes out the blanks before any comparison.
const QString NilPageSource = QStringLiteral("The TQorGroupPage, Page1, has a nil DataSource and one or both of the "
                                             "OnDataStart and OnDataSkip events are not filled in.");
const QString BlankSummary = QStringLiteral(
    "The above errors were caused by varlabels having both nil variables and nil Lines properties. The new VarLabels "
    "have "
    "both of these properties, and one of the two should not be nil.  The new VarLabels can be used to display their "
    "Lines property much like The old TextLabels used to, or they can also be set to display variables, just like "
    "VarLabels used to. Make sure that either the varlabels get valid variables, or they get a non-nil value for their "
    "lines property before they print.");
const QString MiscSummary
    = QStringLiteral("The above errors effect the appearance of your report, and should probably be fixed.");
const QString AllValid = QStringLiteral("All VarLabels Have valid variables. No errors to report.");
const QString NoMisc = QStringLiteral("No miscellaneous errors to report.");
const QString StretchOnFixedBand = QStringLiteral(
    "The label L has its Stretch property  set to True, but the Stretch property of its band is false.   This may be "
    "intentional, but be sure that if L needs to stretch, that Detail is tall enough to allow it to grow as tall as it "
    "needs to be.");
const QString StretchWithoutWrap = QStringLiteral(
    "The label L has its Stretch property set to true, but its WrapText property is set to false. This means that L "
    "will grow in height if necessary, but it will not wrap text, so it probably won't have a chance to grow in "
    "height. This probably is not the result you planned on. If you want the label to wrap text when necessary, set "
    "Stretch to true, and WrapText to true.");

// Without its blanks: a word-wrapped finding loses the blank where it breaks.
QString S(const QString& text) { return QString(text).remove(u' '); }

// The caller passes text already squeezed, and the wanted text is squeezed here so both sides
// match.
bool Has(const QString& squeezed, const QString& text) { return squeezed.contains(S(text)); }

// Counts occurrences of the squeezed text, so a finding printed twice gives 2 and can be told from
// one printed once.
qsizetype Count(const QString& squeezed, const QString& text) { return squeezed.count(S(text)); }

class KemDiag : public KemReportTest {
protected:
    // The texts of the run, run together, without blanks.
    QString Diagnose(const QString& name = {})
    {
        // The request goes through Perform rather than the message queue; name is passed on to
        // Texts unchanged.
        return S(Flat(Texts([this] { Manager->Perform(PM_RUNDIAGNOSTIC, 0, 0); }, name)));
    }

    // A named handler, as the form designer sees one bound from a form.
    static TNotifyEvent Handler(const char* name)
    {
        // The handler does nothing; only its name matters, since that is what makes the event
        // count as filled in.
        return TNotifyEvent([](TObject*) {}, QString::fromLatin1(name));
    }

    TDataSource* Source(const char* name)
    {
        // Owned by the form, so the sources made for each case live until the form goes.
        auto* source = new TDataSource(Form);
        source->SetName(QString::fromLatin1(name));
        return source;
    }
};

// Without a data source, a page or sub data band needs both OnDataStart and OnDataSkip. One
// missing, or both, gives one finding for each object, and a data source alone satisfies the
// check.
TEST_F(KemDiag, APageOrSubDataBandWithoutDataSourceNeedsBothDataEvents)
{
    struct Case {
        bool source;
        const char* start;
        const char* skip;
        bool found;
    };
    const Case cases[] = {
        {false, nullptr, nullptr, true},
        {false, "DataStart", nullptr, true},
        {false, nullptr, "DataSkip", true},
        {false, "DataStart", "DataSkip", false},
        {true, nullptr, nullptr, false},
    };
    // A sub data band on Detail, so the page and the band are checked side by side.
    auto* data = Attach<TQorSubDataBand>("Lines", Detail);
    const QString nilBand = QStringLiteral("The TQorSubDataBand, Lines, has a nil DataSource and one or both of the "
                                           "OnDataStart and OnDataSkip events are not filled in.");
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.source << " " << (c.start ? c.start : "-") << " " << (c.skip ? c.skip : "-"));
        // Each case resets the source and both events on page and band, so nothing carries over
        // between cases.
        Page->SetDataSource(c.source ? Source("PageSource") : nullptr);
        Page->SetOnDataStart(c.start ? Handler(c.start) : TNotifyEvent());
        Page->SetOnDataSkip(c.skip ? Handler(c.skip) : TNotifyEvent());
        data->SetDataSource(c.source ? Source("LineSource") : nullptr);
        data->SetOnDataStart(c.start ? Handler(c.start) : TNotifyEvent());
        data->SetOnDataSkip(c.skip ? Handler(c.skip) : TNotifyEvent());
        const QString text = Diagnose();
        EXPECT_EQ(Shown, 1);
        EXPECT_EQ(Count(text, NilPageSource), c.found ? 1 : 0);
        EXPECT_EQ(Count(text, nilBand), c.found ? 1 : 0);
        EXPECT_EQ(Has(text, QStringLiteral(" DataSource Errors")), c.found);
    }
}

// One label on the detail band per case; the detail's own level is DetailLevel.
TEST_F(KemDiag, LabelVariablesOnAnotherLevelThanTheirBand)
{
    // PageHead's level is marked as a header; a variable of that level then raises no finding on
    // the Detail band.
    PageHead->Updatelevel()->SetIsHeader(true);
    TQorLevel* other = Foot->Updatelevel();
    auto* detailVar = AddVar("Same", Detail->Updatelevel());
    auto* otherVar = AddVar("Other", other);
    auto* headerVar = AddVar("Heading", PageHead->Updatelevel());
    auto* clock = Make<TQorDateTimeVar>(Page, "Clock");
    clock->SetUpdateLevel(other);
    auto* pageNo = Make<TQorPageVar>(Page, "PageNo");
    pageNo->SetUpdateLevel(other);
    // SameTotal totals a variable of its own level. MixedTotal, on Detail's level, totals Other
    // from the foot's level, which the total-label case reports.
    auto* sameTotal = Make<TQorTotalvar>(Page, "SameTotal");
    sameTotal->SetUpdateLevel(Detail->Updatelevel());
    sameTotal->SetVariable(detailVar);
    auto* mixedTotal = Make<TQorTotalvar>(Page, "MixedTotal");
    mixedTotal->SetUpdateLevel(Detail->Updatelevel());
    mixedTotal->SetVariable(otherVar);
    const QString varFinding
        = QStringLiteral("L's variable, Other, has a different UpdateLevel than L's parent, Detail");
    struct Case {
        const char* name;
        std::function<TQorLabel*()> make;
        QString finding;
    };
    // Var, check, bar-code and image labels are checked for the level of their variable. Text
    // labels, date-time variables and page variables raise nothing, even on another level.
    const std::vector<Case> cases = {
        {"variable label, other level",
            [&] {
                auto* l = AddLabel<TQorvarlabel>(Detail, "L");
                l->SetVariable(otherVar);
                return l;
            },
            varFinding},
        {"variable label, same level",
            [&] {
                auto* l = AddLabel<TQorvarlabel>(Detail, "L");
                l->SetVariable(detailVar);
                return l;
            },
            {}},
        {"variable of a header level",
            [&] {
                auto* l = AddLabel<TQorvarlabel>(Detail, "L");
                l->SetVariable(headerVar);
                return l;
            },
            {}},
        {"header band, variable of another level",
            [&] {
                auto* l = AddLabel<TQorvarlabel>(PageHead, "L");
                l->SetVariable(otherVar);
                return l;
            },
            QStringLiteral("L's variable, Other, has a different UpdateLevel than L's parent, PageHead")},
        {"date-time variable",
            [&] {
                auto* l = AddLabel<TQorvarlabel>(Detail, "L");
                l->SetVariable(clock);
                return l;
            },
            {}},
        {"page variable",
            [&] {
                auto* l = AddLabel<TQorvarlabel>(Detail, "L");
                l->SetVariable(pageNo);
                return l;
            },
            {}},
        {"check label",
            [&] {
                auto* l = AddLabel<TQorCheckLabel>(Detail, "L");
                l->SetVariable(otherVar);
                return l;
            },
            varFinding},
        {"bar-code label",
            [&] {
                auto* l = AddLabel<TQorBarCodeLabel>(Detail, "L");
                l->SetVariable(otherVar);
                return l;
            },
            varFinding},
        {"image label",
            [&] {
                auto* l = AddLabel<TQorImageLabel>(Detail, "L");
                l->SetVariable(otherVar);
                return l;
            },
            varFinding},
        {"text label",
            [&] {
                auto* l = AddLabel<TQorTextLabel>(Detail, "L");
                l->SetVariable(otherVar);
                return l;
            },
            {}},
        {"total of the same level",
            [&] {
                auto* l = AddLabel<TQorTotalvarLabel>(Detail, "L");
                l->SetVariable(sameTotal);
                return l;
            },
            {}},
        {"total of another level",
            [&] {
                auto* l = AddLabel<TQorTotalvarLabel>(Detail, "L");
                l->SetVariable(mixedTotal);
                return l;
            },
            QStringLiteral(
                "L's TotalVariable, MixedTotal, has a different UpdateLevel than L's TotalVariable 's variable's "
                "UpdateLevel. L's TotalVariable's variable is Other")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQorLabel* label = c.make();
        const QString text = Diagnose();
        // The UpdateLevel section's header appears only when a finding exists.
        EXPECT_EQ(Has(text, QStringLiteral(" UpdateLevel Errors")), !c.finding.isEmpty());
        if (!c.finding.isEmpty()) {
            EXPECT_EQ(Count(text, c.finding), 1);
            EXPECT_TRUE(
                Has(text, QStringLiteral("The above errors were caused by variables not having the same updatelevel")));
        }
        // Detached and deleted so the next case's label, also named L, is the only label on the
        // page.
        label->SetParent(nullptr);
        delete label;
    }
}

// A data source guide on the page's source must share Detail's update level; moving it to Foot's
// gives exactly one finding.
TEST_F(KemDiag, TheDataSourceGuideMustShareTheDetailLevel)
{
    const QString finding
        = QStringLiteral("The DataSources updatelevel is different than the Detail bands updatelevel");
    TQorDataSourceGuide* guide = Guide("Customers");
    Page->SetDataSource(guide->DataSource());
    // A label is added because the level checks are skipped on a page without labels.
    AddLabel<TQorTextLabel>(Detail, "Caption")->SetCaption(QStringLiteral("x"));
    guide->SetUpdateLevel(Detail->Updatelevel());
    EXPECT_FALSE(Has(Diagnose(), finding));
    guide->SetUpdateLevel(Foot->Updatelevel());
    EXPECT_EQ(Count(Diagnose(), finding), 1);
}

// The rows of the blank-label table; the first that matches is the only finding.
TEST_F(KemDiag, BlankLabelsAreReportedOnceByTheFirstMatchingRow)
{
    auto* var = AddVar("Amount", Detail->Updatelevel());
    auto* total = Make<TQorTotalvar>(Page, "AmountTotal");
    total->SetUpdateLevel(Detail->Updatelevel());
    total->SetVariable(var);
    struct Case {
        const char* name;
        std::function<TQorLabel*()> make;
        QString finding;
    };
    // Builds a var label with any mix of variable, caption and lines; the caption is set even when
    // empty.
    auto varLabel = [&](bool withVar, const char* caption, bool lines) {
        auto* l = AddLabel<TQorvarlabel>(Detail, "L");
        if (withVar)
            l->SetVariable(var);
        l->SetCaption(QString::fromLatin1(caption));
        if (lines)
            l->Lines()->Add(QStringLiteral("line"));
        return l;
    };
    // A var label with only a variable or only a caption is fine, while combinations name what
    // will not be displayed. Check, bar-code, image and total labels without a variable each have
    // their own wording, and a text label without one has none.
    const std::vector<Case> cases = {
        {"nothing", [&] { return varLabel(false, "", false); },
            QStringLiteral("L has no variable, its lines property is nil, and its caption is blank. ")},
        {"caption and lines", [&] { return varLabel(false, "Cap", true); },
            QStringLiteral("L has its caption and its Lines property set. The Lines property will not be displayed.")},
        {"variable and lines", [&] { return varLabel(true, "", true); },
            QStringLiteral(
                "L has its lines property and its variable set. The caption property will not be displayed. ")},
        {"variable and caption", [&] { return varLabel(true, "Cap", false); },
            QStringLiteral("L has its variable and its caption set. The caption property will not be displayed. ")},
        {"variable, caption and lines", [&] { return varLabel(true, "Cap", true); },
            QStringLiteral("L has its variable, its caption, and its Lines properties set. The caption and Lines "
                           "properties will not be displayed. ")},
        {"variable only", [&] { return varLabel(true, "", false); }, {}},
        {"caption only", [&] { return varLabel(false, "Cap", false); }, {}},
        {"check label", [&] { return AddLabel<TQorCheckLabel>(Detail, "L"); },
            QStringLiteral("The TQorCheckLabel L has no variable")},
        {"bar-code label", [&] { return AddLabel<TQorBarCodeLabel>(Detail, "L"); },
            QStringLiteral("The TQorBarCodeLabel L has no variable")},
        {"image label", [&] { return AddLabel<TQorImageLabel>(Detail, "L"); },
            QStringLiteral("The TQorImageLabel L has no variable or picture filled in.")},
        {"image label with a variable",
            [&] {
                auto* l = AddLabel<TQorImageLabel>(Detail, "L");
                l->SetVariable(var);
                return l;
            },
            {}},
        {"total label", [&] { return AddLabel<TQorTotalvarLabel>(Detail, "L"); }, QStringLiteral("L has no variable")},
        {"total label with a total",
            [&] {
                auto* l = AddLabel<TQorTotalvarLabel>(Detail, "L");
                l->SetVariable(total);
                return l;
            },
            {}},
        {"text label", [&] { return AddLabel<TQorTextLabel>(Detail, "L"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQorLabel* label = c.make();
        const QString text = Diagnose();
        // The section's header and footer print with and without a finding.
        EXPECT_EQ(Count(text, QStringLiteral(" Blank Label Errors")), 1);
        if (!c.finding.isEmpty()) {
            // Where the squeezed finding starts; the assertion stops the case if it is missing.
            const qsizetype at = text.indexOf(S(c.finding));
            ASSERT_GE(at, 0);
            // The finding, then straight away the footer's explanation.
            EXPECT_EQ(text.mid(at + S(c.finding).size(), S(BlankSummary).size()), S(BlankSummary));
        } else {
            // The header, then straight away the footer's "no errors" text.
            EXPECT_TRUE(Has(text, QStringLiteral(" Blank Label Errors") + AllValid));
        }
        label->SetParent(nullptr);
        delete label;
    }
}

TEST_F(KemDiag, MiscellaneousFindingsOfALabelInTheirOrder)
{
    auto* memo = AddVar("Notes", Detail->Updatelevel(), dtypeMemo);
    const QString wrapWithoutStretch = QStringLiteral("The label L has its Stretch property  set to false, but its "
                                                      "WrapText property is set to True. This means that L "
                                                      "will wrap text to a new line if necessary, but it will not grow "
                                                      "in height in order to do so. You may have done "
                                                      "this intentionally, but be careful to make sure that eitherL's "
                                                      "height is big enough to accomodate any possible "
                                                      "caption it may get, or its Stretch property gets set to True.");
    const QString colour = QStringLiteral(
        "You have changed the color of L from its default, but you have left its transparent property to True.  "
        "Transparent must be set to false in order to change the color of a label, otherwise the label will be the "
        "same "
        "color as whatever is underneath it.");
    const QString memoVar = QStringLiteral(
        "L's variable, Notes is of type dTypeMemo, but L has its WrapText or Stretch property set to false. Both of "
        "these "
        "properties should probably be set to true. Otherwise, the label will not wrap or move text down to the  next "
        "line when text goes beyond the end of the label.");
    struct Case {
        const char* name;
        std::function<TQorLabel*()> make;
        bool stretchingBand;
        QString findings;
    };
    // Makes a text label with a caption, so a missing caption never adds a blank-label finding
    // here.
    auto text = [&](bool stretch, bool wrap) {
        auto* l = AddLabel<TQorTextLabel>(Detail, "L");
        l->SetCaption(QStringLiteral("x"));
        // Wrapping text turns stretching on.
        l->SetWrapText(wrap);
        // Set after WrapText, so the case's own Stretch value is the one kept.
        l->SetStretch(stretch);
        return l;
    };
    // The findings print in a fixed order, stretch on a fixed band before stretch without wrap. A
    // stretching band silences the first of these, and a shape's colour is not checked.
    const std::vector<Case> cases = {
        {"stretching on a fixed band", [&] { return text(true, false); }, false,
            StretchOnFixedBand + StretchWithoutWrap},
        {"stretching and wrapping on a fixed band", [&] { return text(true, true); }, false, StretchOnFixedBand},
        {"stretching and wrapping on a stretching band", [&] { return text(true, true); }, true, {}},
        {"wrapping without stretching", [&] { return text(false, true); }, true, wrapWithoutStretch},
        {"coloured and transparent",
            [&] {
                auto* l = text(false, false);
                l->SetColor(clYellow);
                return l;
            },
            true, colour},
        {"coloured and opaque",
            [&] {
                auto* l = text(false, false);
                l->SetColor(clYellow);
                l->SetTransparent(false);
                return l;
            },
            true, {}},
        {"coloured shape",
            [&] {
                auto* l = AddLabel<TQorShape>(Detail, "L");
                l->SetColor(clYellow);
                return l;
            },
            true, {}},
        {"memo variable, not wrapping",
            [&] {
                auto* l = AddLabel<TQorvarlabel>(Detail, "L");
                l->SetVariable(memo);
                return l;
            },
            true, memoVar},
        {"memo variable shown whole, coloured",
            [&] {
                auto* l = AddLabel<TQorvarlabel>(Detail, "L");
                l->SetVariable(memo);
                l->SetStretch(true);
                l->SetWrapText(true);
                l->SetColor(clYellow);
                return l;
            },
            true, colour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The band's Stretch is set before the label is made and checked.
        Detail->SetStretch(c.stretchingBand);
        TQorLabel* label = c.make();
        const QString all = Diagnose();
        EXPECT_EQ(Count(all, QStringLiteral("  Misc Errors")), 1);
        // Misc is the last section, so the text ends either with the findings and the summary or
        // with the header and the no-errors text.
        EXPECT_TRUE(
            all.endsWith(S(c.findings.isEmpty() ? QStringLiteral("  Misc Errors") + NoMisc : c.findings + MiscSummary)))
            << all.toStdString();
        label->SetParent(nullptr);
        delete label;
    }
}

// The findings of one label are kept as UTF-16 text after its byte-order mark.
TEST_F(KemDiag, MiscFindingsAreUtf16TextWithItsByteOrderMark)
{
    // A stretching text label on the fixed Detail band gives the two findings that are compared
    // below.
    auto* label = AddLabel<TQorTextLabel>(Detail, "L");
    label->SetStretch(true);
    QByteArray bytes;
    // While the report is shown, MiscVar on the diagnostic form is read as a memory stream and its
    // bytes are copied out.
    OnShown = [&] {
        for (int i = 0; i < Application->ComponentCount(); ++i)
            if (auto* diag = dynamic_cast<TKemDiagForm*>(Application->Components(i))) {
                auto* var = dynamic_cast<TQorVar*>(diag->FindComponent(QStringLiteral("MiscVar")));
                ASSERT_NE(var, nullptr);
                auto* stream = dynamic_cast<TCustomMemoryStream*>(var->AsStream());
                ASSERT_NE(stream, nullptr);
                bytes = QByteArray(static_cast<const char*>(stream->Memory()), stream->Size());
            }
    };
    const QString text = Diagnose(QStringLiteral("diagnostic-misc"));
    const QString findings = StretchOnFixedBand + StretchWithoutWrap;
    ASSERT_GE(bytes.size(), 2);
    // FF FE is the little-endian UTF-16 byte-order mark. The remaining bytes, two per character,
    // must be the two findings joined with nothing between them.
    EXPECT_EQ(bytes.left(2), QByteArray("\xFF\xFE", 2));
    EXPECT_EQ(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2), findings);
    EXPECT_TRUE(Has(text, findings));
}

// Without labels the label sections say so under their headers, and the level checks,
// the page's own included, are skipped.
TEST_F(KemDiag, APageWithoutLabelsSaysSoAndSkipsTheLevelChecks)
{
    // The guide is on Foot's level, which would be a finding, yet with no labels the level checks
    // do not run.
    TQorDataSourceGuide* guide = Guide("Customers");
    Page->SetDataSource(guide->DataSource());
    guide->SetUpdateLevel(Foot->Updatelevel());
    const QString text = Diagnose(QStringLiteral("diagnostic-no-labels"));
    EXPECT_EQ(Shown, 1);
    const QStringList order
        = {QStringLiteral("Severe Problems"), QStringLiteral("Possible Errors"), QStringLiteral(" Blank Label Errors"),
            QStringLiteral("There are no labels to check."), QStringLiteral("Suggestions and Hints"),
            QStringLiteral("  Misc Errors"), QStringLiteral("There are no Labels to check.")};
    // Each part must lie at or after the previous one; at keeps its largest value, so a missing
    // part's -1 does not move the search back.
    qsizetype at = 0;
    for (const QString& part : order) {
        const qsizetype next = text.indexOf(S(part), at);
        EXPECT_GE(next, at) << part.toStdString();
        at = std::max(at, next);
    }
    EXPECT_TRUE(text.endsWith(S(QStringLiteral("  Misc Errors There are no Labels to check."))))
        << "the rows of the section print nothing";
    // Neither level section nor either no-errors text may appear.
    for (const QString& absent : {QStringLiteral(" DataSource Errors"), QStringLiteral(" UpdateLevel Errors"),
             QStringLiteral("The DataSources updatelevel"), AllValid, NoMisc})
        EXPECT_FALSE(Has(text, absent)) << absent.toStdString();
}

// A page without findings: the label sections print their headers and footers, in which
// the "no errors" texts stand; no row prints between them.
TEST_F(KemDiag, ACleanPageSaysSoInTheLabelSections)
{
    TQorDataSourceGuide* guide = Guide("Customers");
    Page->SetDataSource(guide->DataSource());
    guide->SetUpdateLevel(Detail->Updatelevel());
    AddLabel<TQorvarlabel>(Detail, "Same")->SetVariable(AddVar("SameVar", Detail->Updatelevel()));
    AddLabel<TQorvarlabel>(Detail, "Caption")->SetCaption(QStringLiteral("A caption"));
    const QString text = Diagnose(QStringLiteral("diagnostic-clean"));
    EXPECT_EQ(Shown, 1);
    // Each header with its footer's text right under it.
    EXPECT_EQ(Count(text, QStringLiteral(" Blank Label Errors") + AllValid), 1) << text.toStdString();
    EXPECT_TRUE(text.endsWith(S(QStringLiteral("  Misc Errors") + NoMisc))) << text.toStdString();
    for (const QString& absent :
        {QStringLiteral(" DataSource Errors"), QStringLiteral(" UpdateLevel Errors"), BlankSummary, MiscSummary})
        EXPECT_FALSE(Has(text, absent)) << absent.toStdString();
}

TEST_F(KemDiag, APageWithFindingsInEverySection)
{
    // With no data source and no data events the page gets the nil-source finding; Check's
    // variable from Foot's level, the blank label and the stretching label fill the other
    // sections.
    AddLabel<TQorvarlabel>(Detail, "Blank");
    auto* other = AddVar("Other", Foot->Updatelevel());
    AddLabel<TQorCheckLabel>(Detail, "Check")->SetVariable(other);
    AddLabel<TQorTextLabel>(Detail, "Stretchy")->SetStretch(true);
    const QString text = Diagnose(QStringLiteral("diagnostic-fixture"));
    const QStringList order = {QStringLiteral("Severe Problems"), QStringLiteral(" DataSource Errors"), NilPageSource,
        QStringLiteral(" UpdateLevel Errors"), QStringLiteral("Check's variable, Other"),
        QStringLiteral("Possible Errors"), QStringLiteral(" Blank Label Errors"),
        QStringLiteral("Blank has no variable"), BlankSummary, QStringLiteral("Suggestions and Hints"),
        QStringLiteral("  Misc Errors"), QStringLiteral("The label Stretchy"), MiscSummary};
    // Same ordered search as above: each part must come after the one before it.
    qsizetype at = 0;
    for (const QString& part : order) {
        const qsizetype next = text.indexOf(S(part), at);
        EXPECT_GE(next, at) << part.toStdString();
        at = std::max(at, next);
    }
}

TEST_F(KemDiag, ExampleFormsAreChecked)
{
    // TForm and the data classes are registered so the example forms can be read.
    RegisterClasses({&TForm::StaticClass()});
    RegisterDataClasses();
    for (const char* example : {"customer-list", "orders-by-customer", "open-invoices", "customer-notes"}) {
        SCOPED_TRACE(example);
        const TExampleUnderManager opened = OpenExampleUnderManager(example);
        ASSERT_NE(opened.Page, nullptr);
        const std::unique_ptr<TFormDesigner>& designer = opened.Designer;
        TQorPageManager* manager = opened.Manager;
        const QString text = Flat(Texts([manager] { manager->Perform(PM_RUNDIAGNOSTIC, 0, 0); },
            QStringLiteral("diagnostic-%1").arg(QLatin1String(example))));
        EXPECT_EQ(Shown, 1);
        // The form's name follows "Form:" with the blank between them squeezed out.
        EXPECT_TRUE(Has(text, QStringLiteral("Form:") + designer->Form()->Name()));
        // Every example reads its records from a data source.
        EXPECT_FALSE(Has(text, QStringLiteral(" DataSource Errors")));
    }
}

// The diagnostic's edge cases as one table: each row seeds the fixture's page and
// names the texts the report must show once, those it must not show, and the values
// template variables give when read while it is shown.
class KemDiagEdgeCase : public KemDiag, public testing::WithParamInterface<size_t> {
public:
    // Each text in Shown must appear exactly once and each in NotShown not at all; Values pairs a
    // report variable's name with the string it must give.
    struct TCase {
        const char* Name;
        std::function<void(KemDiagEdgeCase&)> Seed;
        QStringList Shown;
        QStringList NotShown;
        std::vector<std::pair<const char*, QString>> Values = {};
    };
    static const std::vector<TCase>& Cases();

protected:
    // Adds a var label named L; a null var makes it a blank label.
    TQorvarlabel* VarLabel(TQorBand* band, TQorVar* var)
    {
        auto* label = AddLabel<TQorvarlabel>(band, "L");
        label->SetVariable(var);
        return label;
    }
};

const std::vector<KemDiagEdgeCase::TCase>& KemDiagEdgeCase::Cases()
{
    const QString otherLevel = QStringLiteral("has a different UpdateLevel than");
    // Static, so the instantiation below and every test read the same rows by index; the table is
    // built on the first call.
    static const std::vector<TCase> cases = {
        {"PageWithBothDataEvents",
            [](KemDiagEdgeCase& t) {
                // Both events filled in satisfy the check without a data source.
                t.Page->SetOnDataStart(Handler("DataStart"));
                t.Page->SetOnDataSkip(Handler("DataSkip"));
            },
            {}, {NilPageSource, QStringLiteral(" DataSource Errors")}},
        {"PageWithOnlyOnDataStart", [](KemDiagEdgeCase& t) { t.Page->SetOnDataStart(Handler("DataStart")); },
            {NilPageSource}, {}},
        {"PageWithOnlyOnDataSkip", [](KemDiagEdgeCase& t) { t.Page->SetOnDataSkip(Handler("DataSkip")); },
            {NilPageSource}, {}},
        {"VariableOfAHeaderLevelOnAnotherBand",
            [](KemDiagEdgeCase& t) {
                t.PageHead->Updatelevel()->SetIsHeader(true);
                t.VarLabel(t.Detail, t.AddVar("Other", t.PageHead->Updatelevel()));
            },
            {}, {otherLevel, QStringLiteral(" UpdateLevel Errors")}},
        {"DateTimeVariableOfAnotherLevel",
            [](KemDiagEdgeCase& t) {
                auto* clock = t.Make<TQorDateTimeVar>(t.Page, "Clock");
                clock->SetUpdateLevel(t.Foot->Updatelevel());
                t.VarLabel(t.Detail, clock);
            },
            {}, {otherLevel}},
        {"PageVariableOfAnotherLevel",
            [](KemDiagEdgeCase& t) {
                auto* number = t.Make<TQorPageVar>(t.Page, "PageNo");
                number->SetUpdateLevel(t.Foot->Updatelevel());
                t.VarLabel(t.Detail, number);
            },
            {}, {otherLevel}},
        {"VariableCaptionAndLines",
            [](KemDiagEdgeCase& t) {
                // Only the combined finding prints, not the two-part wordings.
                auto* label = t.VarLabel(t.Detail, t.AddVar("Same", t.Detail->Updatelevel()));
                label->SetCaption(QStringLiteral("Cap"));
                label->Lines()->Add(QStringLiteral("line"));
            },
            {QStringLiteral("L has its variable, its caption, and its Lines properties set. The caption and Lines "
                            "properties will not be displayed. ")},
            {QStringLiteral("L has its lines property and its variable set."),
                QStringLiteral("L has its variable and its caption set.")}},
        {"ColouredTransparentMemoLabelShownWhole",
            [](KemDiagEdgeCase& t) {
                // The colour with transparency left on is reported, but the memo finding is not,
                // because the label wraps and stretches.
                t.Detail->SetStretch(true);
                auto* label = t.VarLabel(t.Detail, t.AddVar("Notes", t.Detail->Updatelevel(), dtypeMemo));
                label->SetWrapText(true);
                label->SetStretch(true);
                label->SetColor(clYellow);
            },
            {QStringLiteral("You have changed the color of L from its default, but you have left its transparent "
                            "property to True."),
                MiscSummary},
            {QStringLiteral("is of type dTypeMemo")}},
        {"StretchingLabelOnAFixedBand",
            [](KemDiagEdgeCase& t) {
                // Wrapping and stretching on a fixed band gives only the fixed-band finding, and
                // MiscSumVar reads as the summary.
                auto* label = t.AddLabel<TQorTextLabel>(t.Detail, "L");
                label->SetCaption(QStringLiteral("x"));
                label->SetWrapText(true);
                label->SetStretch(true);
            },
            {StretchOnFixedBand, MiscSummary}, {QStringLiteral("No miscellaneous errors to report.")},
            {{"MiscSumVar", MiscSummary}}},
        {"OneBlankLabel", [](KemDiagEdgeCase& t) { t.VarLabel(t.Detail, nullptr); },
            {QStringLiteral("L has no variable, its lines property is nil, and its caption is blank. "), BlankSummary},
            {QStringLiteral("All VarLabels Have valid variables. No errors to report.")},
            {{"blanklabsum", BlankSummary}}},
        {"NoBlankLabel", [](KemDiagEdgeCase& t) { t.VarLabel(t.Detail, t.AddVar("Same", t.Detail->Updatelevel())); },
            {AllValid, QStringLiteral(" Blank Label Errors")}, {BlankSummary}, {{"blanklabsum", AllValid}}},
    };
    return cases;
}

TEST_P(KemDiagEdgeCase, ShowsItsFindingOrNone)
{
    const TCase& c = Cases()[GetParam()];
    c.Seed(*this);
    std::vector<QString> values;
    // Values are read while the diagnostic form is shown. A name the form does not have records
    // "(no variable)", so the size check and the comparison still line up.
    OnShown = [&] {
        for (int i = 0; i < Application->ComponentCount(); ++i)
            if (auto* diag = dynamic_cast<TKemDiagForm*>(Application->Components(i)))
                for (const auto& [name, value] : c.Values) {
                    auto* var = dynamic_cast<TQorExprVar*>(diag->FindComponent(QLatin1String(name)));
                    if (!var) {
                        values.push_back(QStringLiteral("(no variable)"));
                        continue;
                    }
                    // Read as a label reads it: through its handler, when it has one.
                    if (var->OnGetData())
                        var->OnGetData()(var);
                    values.push_back(var->AsString());
                }
    };
    const QString text = Diagnose();
    EXPECT_EQ(Shown, 1);
    // One value per named variable, in the row's order.
    ASSERT_EQ(values.size(), c.Values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], c.Values[i].second) << c.Values[i].first;
    for (const QString& shown : c.Shown)
        EXPECT_EQ(Count(text, shown), 1) << shown.toStdString();
    for (const QString& absent : c.NotShown)
        EXPECT_FALSE(Has(text, absent)) << absent.toStdString();
}

// One test per row, named by the row's Name; Cases() is called here, which builds the static table
// before any test runs.
INSTANTIATE_TEST_SUITE_P(Rows, KemDiagEdgeCase, testing::Range<size_t>(0, KemDiagEdgeCase::Cases().size()),
    [](const testing::TestParamInfo<size_t>& info) { return std::string(KemDiagEdgeCase::Cases()[info.param].Name); });

} // namespace
