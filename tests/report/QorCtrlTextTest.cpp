/*
 * Tests which text a text or variable label draws when printed and when painted, and how a bound
 * variable's value is formatted and released. Further tests cover suppressed repeats, the wrap
 * height range, autosizing in the designer, and streaming labels to and from the text form. The
 * print fixture records drawing calls on a device context. PrintedTexts and PaintedTexts clear
 * that record, draw one label and keep only the quoted strings of its text calls. The streaming
 * fixture writes forms to text, reads them back and compares the results, and it watches the
 * messages a band is posted while the form is written.
 */
#include "tests/report/QorPrintFixture.h"

#include "platform/app/Messages.h"
#include "platform/classes/Streaming.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/StringList.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The text of every text call, in order.
QStringList TextsOf(const QStringList& calls)
{
    // Captures the first double-quoted string and keeps backslash escapes such as \" inside it; a
    // call with no quoted string gives an empty capture.
    static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    QStringList texts;
    // Any recorded call other than TextOutW or ExtTextOutW is skipped.
    for (const QString& call : calls)
        if (call.startsWith(QLatin1String("TextOutW(")) || call.startsWith(QLatin1String("ExtTextOutW(")))
            texts << quoted.match(call).captured(1);
    return texts;
}

class QorCtrlText : public QorPrintTest {
protected:
    // A string variable of the detail level holding "value", its last value "before".
    TQorVar* MakeVar(bool initialized = true)
    {
        // Owned by the form and placed on the page under the name "Var1", which the tests use to
        // look it up.
        auto* var = Make<TQorVar>(Form.get(), Page, QStringLiteral("Var1"));
        var->SetUpdateLevel(Parts.Detail->Updatelevel());
        var->SetDataType(dtypeString);
        if (initialized) {
            var->Initialize();
            // The now and last values differ, so a label that suppresses repeats still prints
            // "value" unless a test overwrites the last value.
            var->DataNow()->SetAsString(QStringLiteral("value"));
            var->DataLast()->SetAsString(QStringLiteral("before"));
        }
        return var;
    }

    template <class T>
    T* MakeTextLabel(const QString& name)
    {
        T* label = MakeLabel<T>(Parts.Detail, name, 10, 5, 120, 17);
        // The caption is cleared so that each test sets only the text sources it checks.
        label->SetCaption(QString());
        return label;
    }

    QStringList PrintedTexts(TQorLabel* label)
    {
        // Clearing first keeps only the calls made by this one print.
        Dc.Clear();
        label->Print(Page, 100);
        return TextsOf(Dc.Calls());
    }

    QStringList PaintedTexts(TQorLabel* label)
    {
        Dc.Clear();
        label->PaintTo(Dc.DC);
        return TextsOf(Dc.Calls());
    }
};

TEST_F(QorCtrlText, TheVariableThenTheCaptionThenTheFirstLineThenTheDisplayTextIsPrinted)
{
    enum TKind { Var, Text };
    struct Case {
        const char* what;
        TKind kind;
        std::function<void(TQorVar*)> variable; // null: no variable bound
        const char* caption;
        QStringList lines;
        QString printed;
        QString painted;
    } cases[] = {
        {"initialized variable", Var, [](TQorVar*) {}, "cap", {"l1"}, "value", "value"},
        // Once initialized, the variable prints whether active or not.
        {"inactive variable", Var, [](TQorVar* v) { v->SetActive(false); }, "cap", {"l1"}, "value", "value"},
        {"inactive variable not initialized", Var,
            [](TQorVar* v) {
                v->SetActive(false);
                v->SetInitialized(false);
            },
            "cap", {"l1"}, "cap", ""},
        {"inactive variable not initialized, nothing else", Var,
            [](TQorVar* v) {
                v->SetActive(false);
                v->SetInitialized(false);
            },
            "", {}, "Var1", ""},
        {"graphic variable", Var, [](TQorVar* v) { v->SetDataType(dtypeGraphic); }, "", {"l1"}, "l1", "l1"},
        {"caption label with a blob variable", Text, [](TQorVar* v) { v->SetDataType(dtypeBlob); }, "cap", {}, "cap",
            "cap"},
        {"caption", Var, nullptr, "cap", {"l1"}, "cap", "cap"},
        {"first line", Var, nullptr, "", {"l1", "l2"}, "l1", "l1"},
        {"nothing", Var, nullptr, "", {}, "", "Fill in variable."},
        {"caption label", Text, nullptr, "cap", {"l1"}, "cap", "cap"},
        {"caption label, first line", Text, nullptr, "", {"l1"}, "l1", "l1"},
        {"caption label, nothing", Text, nullptr, "", {}, "", "Fill in caption."},
        {"caption label with a variable", Text, [](TQorVar*) {}, "", {}, "value", "value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The label is built afresh for each pass, so printing and painting start from the same
        // state; a null variable function leaves the label unbound.
        auto make = [&] {
            TQorTVLabel* label = c.kind == Var ? static_cast<TQorTVLabel*>(MakeTextLabel<TQorvarlabel>("Label1"))
                                               : MakeTextLabel<TQorTextLabel>("Label1");
            label->SetCaption(QString::fromLatin1(c.caption));
            label->Lines()->SetText(c.lines.join(QLatin1Char('\n')));
            if (c.variable) {
                TQorVar* var = MakeVar();
                c.variable(var);
                label->SetVariable(var);
            }
            return label;
        };
        auto clear = [&](TQorTVLabel* label) {
            Free(label);
            // The variable is looked up by name because make created it; it exists only in cases
            // that have a variable function.
            if (auto* var = Find<TQorVar>(Form.get(), "Var1"))
                Free(var);
        };
        TQorTVLabel* label = make();
        // Texts are joined with | so that several strings would all show; an empty string means
        // nothing was drawn.
        EXPECT_EQ(PrintedTexts(label).join(u'|'), c.printed);
        clear(label);
        // Painting initializes the variable first, so that it then shows its fresh value.
        label = make();
        EXPECT_EQ(PaintedTexts(label).join(u'|'), c.painted);
        clear(label);
    }
}

TEST_F(QorCtrlText, TheVariablesValueGoesThroughTheDisplayFormat)
{
    auto* label = MakeTextLabel<TQorvarlabel>("Label1");
    label->SetVariable(MakeVar());
    label->DataFormat()->SetTextCase(tcUpper);
    // DataNow gives the variable's current value after the display format has been applied, here
    // "value" in upper case.
    EXPECT_EQ(label->DataNow(), QStringLiteral("VALUE"));
}

TEST_F(QorCtrlText, AFreedVariableLeavesTheLabel)
{
    auto* label = MakeTextLabel<TQorvarlabel>("Label1");
    TQorVar* var = MakeVar();
    label->SetVariable(var);
    // The display text shows the bound variable's name, not its value.
    EXPECT_EQ(label->DisplayText(), QStringLiteral("Var1"));
    Free(var);
    // Freeing the variable clears the label's reference, and DataNow then yields an empty string.
    EXPECT_EQ(label->Variable(), nullptr);
    EXPECT_EQ(label->DataNow(), QString());
}

TEST_F(QorCtrlText, SuppressedRepeatsDrawNothingAtAll)
{
    struct Case {
        const char* what;
        bool suppress;
        const char* last;
        bool prints;
    } cases[] = {
        {"repeat suppressed", true, "value", false},
        {"new value", true, "before", true},
        {"repeat not suppressed", false, "value", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case turns on whether the last value equals the current "value": equal values with
        // suppression on draw nothing.
        auto* label = MakeTextLabel<TQorvarlabel>("Label1");
        TQorVar* var = MakeVar();
        var->DataLast()->SetAsString(QString::fromLatin1(c.last));
        label->SetVariable(var);
        label->SetSuppressRepeats(c.suppress);
        // An opaque red background and a single border give bars to count, which shows that a
        // suppressed repeat skips them too.
        label->SetColor(clRed);
        label->SetTransparent(false);
        label->SetBorderType(btSingle);
        EXPECT_EQ(PrintedTexts(label), c.prints ? QStringList{"value"} : QStringList());
        // Background and four border bars, or nothing.
        EXPECT_EQ(Bars().size(), c.prints ? 5 : 0);
        Free(label);
        Free(var);
    }
}

TEST_F(QorCtrlText, WrapHeightPercentOutsideItsRangeIsRefused)
{
    auto* label = MakeTextLabel<TQorvarlabel>("Label1");
    // 24 and 301 lie just outside the accepted 25 to 300 and 0 lies well below it; both ends are
    // set successfully after the loop.
    for (int bad : {0, 24, 301}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(label->SetWrapHeightPercent(bad), EPropertyError);
        // A refused value leaves the default of 100 in place.
        EXPECT_EQ(label->WrapHeightPercent(), 100);
    }
    label->SetWrapHeightPercent(25);
    label->SetWrapHeightPercent(300);
    EXPECT_EQ(label->WrapHeightPercent(), 300);
}

TEST_F(QorCtrlText, AutoSizeFitsTheCaptionInTheDesignerOnly)
{
    struct Case {
        const char* what;
        bool designing;
        bool printing;
        bool fits;
    } cases[] = {
        {"designer", true, false, true},
        {"run time", false, false, false},
        {"designer while the page prints", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh form, in design mode or not, with its own report.
        TFormPtr form = NewForm(c.designing);
        TReportParts r = MakeReport(form.get());
        r.Page->SetPrinting(c.printing);
        auto* label = Make<TQorTextLabel>(form.get(), r.Detail, QStringLiteral("Label1"));
        label->SetBounds(10, 5, 300, 100);
        label->SetCaption(QStringLiteral("Short"));
        label->SetAutoSize(true);
        const TSize fitted{label->Width(), label->Height()};
        // A fitted caption changes at least one side of the 300 by 100 bounds.
        EXPECT_EQ(fitted.cx != 300 || fitted.cy != 100, c.fits);
        label->SetCaption(QStringLiteral("A longer caption"));
        // A longer caption widens the label only when the label fits itself again.
        EXPECT_EQ(label->Width() > fitted.cx, c.fits);
        const int width = label->Width();
        label->SetBorderMargin(5);
        // A border margin of 5 adds 6 pixels to each fitted side, while unfitted labels keep 300
        // by 100.
        EXPECT_EQ(label->Width(), c.fits ? width + 6 : 300);
        EXPECT_EQ(label->Height(), c.fits ? fitted.cy + 6 : 100);
        const int height = label->Height();
        // Doubling the font size refits the height as well.
        label->Font()->SetSize(label->Font()->Size() * 2);
        EXPECT_EQ(label->Height() > height, c.fits);
        // Fitting resizes from the top-left corner, which stays at 10, 5.
        EXPECT_EQ(label->Left(), 10);
        EXPECT_EQ(label->Top(), 5);
        // The page is left not printing before the next case.
        r.Page->SetPrinting(false);
    }
}

// --- streaming ---

class QorCtrlTextStream : public QorRepTest {
protected:
    // Builds one label of each kind with properties away from their defaults, along with the
    // variable and total variable they refer to, spread over the detail, page head and foot bands.
    TFormPtr BuildForm()
    {
        TFormPtr form = NewForm();
        TReportParts r = MakeReport(form.get());
        auto* var = Make<TQorVar>(form.get(), r.Page, "Var1");
        var->SetUpdateLevel(r.Detail->Updatelevel());
        auto* total = Make<TQorTotalvar>(form.get(), r.Page, "Total1");
        total->SetUpdateLevel(r.Detail->Updatelevel());
        total->SetVariable(var);

        auto* varLabel = Make<TQorvarlabel>(form.get(), r.Detail, "VarLabel");
        varLabel->SetVariable(var);
        varLabel->SetCaption(QStringLiteral("cap"));
        varLabel->SetSuppressRepeats(true);
        varLabel->SetUseDisplayText(true);
        varLabel->DataFormat()->SetTextCase(tcUpper);
        varLabel->Lines()->SetText(QStringLiteral("one\ntwo"));
        varLabel->SetWrapText(true);
        varLabel->SetWrapHeightPercent(150);
        varLabel->SetJustifyMemo(true);
        varLabel->SetSuppressWhiteSpace(true);
        varLabel->SetAlignVertical(laTop);
        varLabel->SetShade(spLight);
        varLabel->SetRow(2);

        auto* textLabel = Make<TQorTextLabel>(form.get(), r.PageHead, "TextLabel");
        textLabel->SetCaption(QStringLiteral("Title"));
        textLabel->SetAutoSize(true);
        textLabel->SetBorderType(btSmall);

        auto* totalLabel = Make<TQorTotalvarLabel>(form.get(), r.Foot, "TotalLabel");
        totalLabel->SetVariable(total);
        totalLabel->SetAutoLevel(false);
        // With AutoLevel off, the level set here is written out, as Level = DetailLevel.
        totalLabel->SetLevel(r.Detail->Updatelevel());
        totalLabel->SetTotalType(ttAverage);
        totalLabel->DataFormat()->SetDigits(1);
        return form;
    }
};

TEST_F(QorCtrlTextStream, LabelsWriteReadAndWriteTheSameText)
{
    TFormPtr form = BuildForm();
    const QString text = WriteComponentText(form.get());
    // Each non-default setting must appear in the text, with references written as component
    // names.
    for (const char* line : {"Variable = Var1", "Caption = 'cap'", "SuppressRepeats = True", "UseDisplayText = True",
             "DataFormat.TextCase = tcUpper", "WrapHeightPercent = 150", "JustifyMemo = True",
             "SuppressWhiteSpace = True", "AlignVertical = laTop", "Shade = spLight", "Transparent = False",
             "AutoSize = True", "BorderType = btSmall", "TotalVariable = Total1", "AutoLevel = False",
             "Level = DetailLevel", "TotalType = ttAverage", "DataFormat.Digits = 1"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << qPrintable(text);
    TFormPtr read = ReadForm(text);
    // Writing the read form must give the same text, so a round trip neither loses nor adds
    // anything.
    EXPECT_EQ(WriteComponentText(read.get()), text);
    auto* varLabel = Find<TQorvarlabel>(read.get(), "VarLabel");
    ASSERT_NE(varLabel, nullptr);
    EXPECT_EQ(varLabel->Variable(), Find<TQorVar>(read.get(), "Var1"));
    // The lines come back with CR LF breaks and a trailing break, although they were set with a
    // bare \n.
    EXPECT_EQ(varLabel->Lines()->Text(), QStringLiteral("one\r\ntwo\r\n"));
    EXPECT_TRUE(varLabel->WrapText());
    auto* totalLabel = Find<TQorTotalvarLabel>(read.get(), "TotalLabel");
    ASSERT_NE(totalLabel, nullptr);
    EXPECT_EQ(totalLabel->Level(), Find<TQorLevel>(read.get(), "DetailLevel"));
    EXPECT_EQ(totalLabel->TotalVariable(), Find<TQorTotalvar>(read.get(), "Total1"));
}

TEST_F(QorCtrlTextStream, DefaultsAreNotWritten)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    Make<TQorvarlabel>(form.get(), r.Detail, "VarLabel");
    Make<TQorTextLabel>(form.get(), r.Detail, "TextLabel");
    Make<TQorTotalvarLabel>(form.get(), r.Detail, "TotalLabel");
    const QString text = WriteComponentText(form.get());
    // Only the three label objects are checked: the slice runs from the first label to the level
    // object written after them.
    const qsizetype from = text.indexOf(QLatin1String("object VarLabel"));
    const QString labels = text.mid(from, text.indexOf(QLatin1String("object DetailLevel")) - from);
    for (const char* property : {"ParentColor", "Transparent", "AlignHorizontal", "AlignVertical", "ClipType",
             "BorderType", "RotateFont", "Shade", "BorderMargin", "WrapText", "Stretch", "WrapHeightPercent",
             "AutoSize", "AutoLevel", "TotalType", "SuppressRepeats", "Caption", "DataFormat"})
        EXPECT_FALSE(labels.contains(QString::fromLatin1(property))) << property << "\n" << qPrintable(labels);
}

TEST_F(QorCtrlTextStream, TheLegacyAutoSizeValueIsReadAndDropped)
{
    struct Case {
        const char* className;
        bool kept;
    } cases[] = {{"TQorvarlabel", false}, {"TQorTotalvarLabel", false}, {"TQorTextLabel", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // A minimal form in text, with the class of Label1 filled in for %1 and AutoSize set to
        // True on it.
        TFormPtr form = ReadForm(QStringLiteral("object Form1: TForm\n"
                                                "  object Report1: TQorReport\n"
                                                "    object Page1: TQorGrouppage\n"
                                                "      object Detail: TQorBand\n"
                                                "        object Label1: %1\n"
                                                "          AutoSize = True\n"
                                                "        end\n"
                                                "      end\n"
                                                "    end\n"
                                                "  end\n"
                                                "end\n")
                                     .arg(QLatin1String(c.className)));
        auto* label = Find<TQorLabel>(form.get(), "Label1");
        ASSERT_NE(label, nullptr);
        // Only the text label keeps the value; the other two read it without failing the load and
        // drop it, so it is not written again.
        EXPECT_EQ(label->AutoSize(), c.kept);
        EXPECT_EQ(WriteComponentText(form.get()).contains(QStringLiteral("AutoSize")), c.kept);
    }
}

// Counts the label messages it is posted.
class TWatchedBand : public TQorBand {
public:
    explicit TWatchedBand(TComponent* owner) : TQorBand(owner) {}

    void WndProc(TMessage& message) override
    {
        if (message.Msg == BDM_MODIFYLABEL)
            Posted.push_back({message.WParam, message.LParam});
        // The message still reaches the band's own handler, so watching it changes nothing else.
        TQorBand::WndProc(message);
    }

    // The WParam and LParam of each BDM_MODIFYLABEL, in order of arrival.
    std::vector<std::pair<WPARAM, LPARAM>> Posted;
};

TEST_F(QorCtrlTextStream, AStreamedCaptionLabelTellsItsBand)
{
    TFormPtr form = NewForm();
    TReportParts r = MakeReport(form.get());
    auto* band = Make<TWatchedBand>(form.get(), r.Page, "Watched");
    auto* textLabel = Make<TQorTextLabel>(form.get(), band, "TextLabel");
    Make<TQorvarlabel>(form.get(), band, "VarLabel");
    // Messages posted while the labels were created are dispatched first, so only those caused by
    // writing are counted.
    DispatchPostedMessages();
    WriteComponentText(form.get());
    EXPECT_TRUE(band->Posted.empty()) << "posted, not sent";
    DispatchPostedMessages();
    // Only the text label posts; the variable label on the same band posts nothing.
    ASSERT_EQ(band->Posted.size(), 1u);
    EXPECT_EQ(band->Posted[0].first, WPARAM(0));
    // The label's message handle: never reused, so a label freed meanwhile is never reached.
    EXPECT_EQ(band->Posted[0].second, LPARAM(textLabel->MessageHandle()));
}

} // namespace
