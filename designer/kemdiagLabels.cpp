/*
 * Supplies the template's BlankLabels and Misc sections, which both walk the checked page's labels
 * with the same counter scheme. Free helpers turn one label into finding texts. The filters write
 * these into the template variables BlanklabVar, MiscVar and MiscSumVar and set the flags
 * BlankLabError and MiscError, which stay set and decide what the end position and the summaries
 * print. Each section's counter (bl or m) is reset by its DataStart and runs from 0 up to
 * LabelCount() inclusive, so DataSkip finishes the band only after the end position has been
 * filtered.
 */
#include "designer/kemdiag.h"

#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorVar.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Picture.h"
#include "platform/rtl/Encodings.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Streams.h"

namespace {

// The blank-label finding for a variable label; empty when it prints something sound.
QString VarLabelFinding(const TQorvarlabel& label)
{
    const QString& name = label.Name();
    const bool variable = label.Variable() != nullptr;
    const bool caption = !label.Caption().isEmpty();
    const bool lines = label.Lines()->Count() > 0;
    // Of the eight combinations of variable, caption and lines, five give a finding; the three
    // with exactly one of them set (variable only, caption only, lines only) answer empty.
    if (!variable && !caption && !lines)
        return name + QStringLiteral(" has no variable, its lines property is nil, and its")
            + QStringLiteral(" caption is blank. ");
    if (!variable && caption && lines)
        return name + QStringLiteral(" has its caption and its Lines property set. The")
            + QStringLiteral(" Lines property will not be displayed.");
    if (variable && lines && !caption)
        return name + QStringLiteral(" has its lines property and its variable set.")
            + QStringLiteral(" The caption property will not be displayed. ");
    if (variable && caption && !lines)
        return name + QStringLiteral(" has its variable and its caption set.")
            + QStringLiteral(" The caption property will not be displayed. ");
    if (variable && caption && lines)
        return name + QStringLiteral(" has its variable, its caption, and its Lines properties set.")
            + QStringLiteral(" The caption and Lines properties will not be displayed. ");
    return {};
}

QString BlankLabelFinding(const TQorLabel* label)
{
    // The first kind that matches decides the check; a null label, or one of any other kind,
    // answers empty.
    if (const auto* var = dynamic_cast<const TQorvarlabel*>(label))
        return VarLabelFinding(*var);
    if (const auto* check = dynamic_cast<const TQorCheckLabel*>(label))
        return check->Variable()
            ? QString()
            : QStringLiteral("The TQorCheckLabel ") + label->Name() + QStringLiteral(" has no variable");
    if (const auto* barCode = dynamic_cast<const TQorBarCodeLabel*>(label))
        return barCode->Variable()
            ? QString()
            : QStringLiteral("The TQorBarCodeLabel ") + label->Name() + QStringLiteral(" has no variable");
    // An image label passes with either a variable or a loaded graphic.
    if (const auto* image = dynamic_cast<const TQorImageLabel*>(label))
        return image->Variable() || image->Picture()->Graphic() ? QString()
                                                                : QStringLiteral("The TQorImageLabel ") + label->Name()
                + QStringLiteral(" has no variable or picture filled in.");
    // A total-variable label needs only its TotalVariable here; whether its source variable's
    // level matches is checked by the Update section.
    if (const auto* total = dynamic_cast<const TQorTotalvarLabel*>(label))
        return total->TotalVariable() ? QString() : label->Name() + QStringLiteral(" has no variable");
    return {};
}

// The miscellaneous findings of one label, in the order they are checked.
QStringList MiscFindings(const TQorLabel& label)
{
    // Each check is independent, so one label can give several findings; Stretch true and WrapText
    // false on a band without Stretch gives the first and the third text, in that order.
    QStringList found;
    const QString& name = label.Name();
    const TQorBand* band = label.Band();
    if (label.Stretch() && band && !band->Stretch())
        found << QStringLiteral("The label ") + name + QStringLiteral(" has its Stretch property ")
                + QStringLiteral(" set to True, but the Stretch property of its band is false.  ")
                + QStringLiteral(" This may be intentional, but be sure that if ") + name
                + QStringLiteral(" needs to stretch, that ") + band->Name() + QStringLiteral(" is tall enough to allow")
                + QStringLiteral(" it to grow as tall as it needs to be.");
    if (label.WrapText() && !label.Stretch())
        found << QStringLiteral("The label ") + name + QStringLiteral(" has its Stretch property ")
                + QStringLiteral(" set to false, but its WrapText property is set to True. This means that ") + name
                + QStringLiteral(" will wrap text to a new line if necessary, ")
                + QStringLiteral("but it will not grow in height in order to do so. You may have done this ")
                + QStringLiteral("intentionally, but be careful to make sure that either") + name
                + QStringLiteral("'s height is big enough to accomodate any possible caption ")
                + QStringLiteral("it may get, or its Stretch property gets set to True.");
    if (label.Stretch() && !label.WrapText())
        found << QStringLiteral("The label ") + name + QStringLiteral(" has its Stretch property")
                + QStringLiteral(" set to true, but its WrapText property is set to false. This means that ") + name
                + QStringLiteral(" will grow in height if necessary, but it will not wrap text")
                + QStringLiteral(", so it probably won't have a chance to grow in height. This probably is not")
                + QStringLiteral(" the result you planned on. If you want the label to wrap text when necessary, set "
                                 "Stretch to true, and WrapText to true.");
    // The colour check covers only these four label kinds, and any colour other than clWhite
    // counts as changed.
    const bool coloured = dynamic_cast<const TQorvarlabel*>(&label) || dynamic_cast<const TQorTextLabel*>(&label)
        || dynamic_cast<const TQorCheckLabel*>(&label) || dynamic_cast<const TQorBarCodeLabel*>(&label);
    if (coloured && label.Color() != clWhite && label.Transparent())
        found << QStringLiteral("You have changed the color of ") + name
                + QStringLiteral(" from its default, but you have left its transparent property to True.  ")
                + QStringLiteral("Transparent must be set to false in order to change the color of a label, otherwise "
                                 "the label will be the same color as whatever is underneath it.");
    // A memo variable needs both WrapText and Stretch; either one being false gives the finding.
    if (const auto* var = dynamic_cast<const TQorvarlabel*>(&label);
        var && var->Variable() && var->Variable()->DataType() == dtypeMemo && !(label.WrapText() && label.Stretch()))
        found << name + QStringLiteral("'s variable, ") + var->Variable()->Name()
                + QStringLiteral(" is of type dTypeMemo, but ") + name
                + QStringLiteral(" has its WrapText or Stretch property set to false.")
                + QStringLiteral(" Both of these properties should probably be set to true. Otherwise, the label will "
                                 "not wrap or move text down to the ")
                + QStringLiteral(" next line when text goes beyond the end of the label.");
    // Empty when the label raises no suggestion.
    return found;
}

} // namespace

// --- "BlankLabels": labels that print nothing or not what they hold ---

// Both label sections walk one position past the last label: the filter passes it only
// when the section found nothing, so that its header and its footer's "no findings"
// text print; the row band itself does not print there.

bool TKemDiagForm::AtSectionEnd(int position) const { return position >= LabelCount(); }

// The band is not finished here even without labels, so the end position 0 is still filtered and
// the header and footer can print.
void TKemDiagForm::BlankLabelsDataStart(TObject* sender)
{
    bl = 0;
    static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(false);
}

void TKemDiagForm::BlankLabelsDataSkip(TObject* sender)
{
    ++bl;
    // Finishes only once bl passes LabelCount(); with three labels, positions 0, 1 and 2 are
    // labels, 3 is the end position, and the skip to 4 finishes.
    if (bl > LabelCount())
        static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(true);
}

void TKemDiagForm::BlankLabelsDataFilter(TObject*, bool& found)
{
    // At the end position the record passes only when no blank-label finding has been made.
    if (AtSectionEnd(bl)) {
        found = !BlankLabError;
        return;
    }
    // The end position was handled above, so LabelAt answers a real label here.
    const QString finding = BlankLabelFinding(LabelAt(bl));
    found = !finding.isEmpty();
    if (!found)
        return;
    Var("BlanklabVar").SetAsString(finding);
    // Stays set for the rest of the run; the end-position filter and blanklabsumGetData both read
    // it.
    BlankLabError = true;
}

void TKemDiagForm::BlankLabelsPrintWhen(TQorBand*, bool& print) { print = !AtSectionEnd(bl); }

// Chooses the summary in this priority: any blank-label finding, then an empty label list, then
// the all-clear text.
void TKemDiagForm::blanklabsumGetData(TQorVar* var)
{
    // Evaluated with every record of its band, after that record's check.
    if (BlankLabError)
        var->SetAsString(
            QStringLiteral(
                "The above errors were caused by varlabels having both nil variables and nil Lines properties. The new "
                "VarLabels have both of these properties, and one of the two should not be nil.")
            + QStringLiteral(
                "  The new VarLabels can be used to display their Lines property much like The old TextLabels used to, "
                "or they can also be set to display variables, just like VarLabels used to. Make sure that either the")
            + QStringLiteral(" varlabels get valid variables, or they get a non-nil value for their lines property "
                             "before they print."));
    else if (LabelCount() == 0)
        var->SetAsString(QStringLiteral("There are no labels to check."));
    else
        var->SetAsString(QStringLiteral("All VarLabels Have valid variables. No errors to report."));
}

// --- "Misc": suggestions on stretching, wrapping and colours ---

void TKemDiagForm::MiscDataStart(TObject* sender)
{
    m = 0;
    static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(false);
    // With no labels the only position is the end one, whose filter returns before writing
    // MiscSumVar, so the summary is set here.
    if (LabelCount() == 0)
        Var("MiscSumVar").SetAsString(QStringLiteral("There are no Labels to check."));
}

void TKemDiagForm::MiscDataSkip(TObject* sender)
{
    ++m;
    // Same scheme as the BlankLabels walk: positions 0..LabelCount(), then finished.
    if (m > LabelCount())
        static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(true);
}

void TKemDiagForm::MiscDataFilter(TObject*, bool& found)
{
    // The end position passes only when no label has had a misc finding.
    if (AtSectionEnd(m)) {
        found = !MiscError;
        return;
    }
    // Stays false for a label without findings, so its record does not print.
    found = false;
    if (const TQorLabel* label = LabelAt(m)) {
        TMemoryStream text;
        // The stream begins with the preamble of TEncoding::Unicode, and each finding is appended
        // in that encoding.
        const QByteArray bom = EncodingPreamble(TEncoding::Unicode);
        text.WriteBuffer(bom.constData(), bom.size());
        for (const QString& finding : MiscFindings(*label)) {
            const QByteArray units = EncodeText(finding, TEncoding::Unicode);
            text.WriteBuffer(units.constData(), units.size());
            // Rewinds before handing the stream to MiscVar and then seeks back to the end, so each
            // call gives MiscVar every finding of this label so far, from position 0, and the next
            // finding is appended after them.
            text.SetPosition(0);
            Var("MiscVar").SetAsStream(&text);
            text.Seek(0, soEnd);
            MiscError = true;
            found = true;
        }
    }
    // Written at every label position, so the summary follows whether any label up to this one had
    // a finding.
    Var("MiscSumVar")
        .SetAsString(MiscError
                ? QStringLiteral("The above errors effect the appearance of your report, and should probably be fixed.")
                : QStringLiteral("No miscellaneous errors to report."));
}

void TKemDiagForm::MiscPrintWhen(TQorBand*, bool& print) { print = !AtSectionEnd(m); }
