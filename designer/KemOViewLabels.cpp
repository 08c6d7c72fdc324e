/*
 * Fills the overview template's label and page-setup variables. LabelsDataStart and LabelsDataSkip
 * move LabelSpot over the labels of the current Band and mark the sub-data band finished when none
 * are left. LabelsAfterDataSkip writes BandLabel's geometry, type, font, border, format and
 * class-specific properties into expression variables. LabelsAfterPrint alternates the row colour.
 * GetPageSetupVars copies a page setup and its preview settings into variables in the same way.
 */
#include "designer/KemOView.h"

#include "report/PSetup.h"
#include "report/QorCtrl.h"
#include "report/QorData.h"
#include "report/QorRep.h"
#include "report/QorVar.h"
#include "platform/classes/TypInfo.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/StringList.h"

namespace {

// The two columns of a label's class-specific properties: names and values, a line
// each, every line ended by a carriage return.
struct TPropertyText {
    // Names and Values stay line-aligned because Add appends to both; an empty name gives a
    // continuation line under the name above it.
    QString Names;
    QString Values;

    void Add(const QString& name, const QString& value)
    {
        Names += name + QChar(13);
        Values += value + QChar(13);
    }
};

// An explicit display format wins; otherwise the float format's enum name, width and digits are
// joined with spaces, so width 10 and digits 2 end in "10 2".
QString FormatText(const TQorRootFormat* format)
{
    if (!format->DisplayFormat().isEmpty())
        return format->DisplayFormat();
    return EnumName(format->FloatFormat()) + QLatin1Char(' ') + QString::number(format->Width()) + QLatin1Char(' ')
        + QString::number(format->Digits());
}

// Caption, display format and lines of a text or variable label.
void AddTextPairs(const TQorTVLabel& label, TPropertyText& text)
{
    if (!label.Caption().isEmpty())
        text.Add(QStringLiteral("Caption"), label.Caption());
    if (!label.DataFormat()->DisplayFormat().isEmpty())
        text.Add(QStringLiteral("DisplayFormat"), label.DataFormat()->DisplayFormat());
    // Only the first line is given the name "Lines"; later lines get an empty name, so they sit
    // under it in the name column.
    const TStrings* lines = label.Lines();
    for (int i = 0; i < lines->Count(); ++i)
        text.Add(i == 0 ? QStringLiteral("Lines") : QString(), lines->Strings(i));
}

} // namespace

void TKemOverview::LabelsDataStart(TObject* sender)
{
    auto* band = static_cast<TQorSubDataBand*>(sender);
    LabelSpot = 0;
    // A missing Band, or one without labels, gives a count of zero; the band is then finished at
    // once and BandLabel is null.
    LabelCount = Band && Band->Labels() ? int(Band->Labels()->size()) : 0;
    band->SetDataIsFinished(LabelCount == 0);
    BandLabel = LabelAt(0);
}

void TKemOverview::LabelsDataSkip(TObject* sender)
{
    ++LabelSpot;
    // Once the count is passed, BandLabel is left on the last label and no further row prints.
    if (LabelSpot >= LabelCount) {
        static_cast<TQorSubDataBand*>(sender)->SetDataIsFinished(true);
        return;
    }
    BandLabel = LabelAt(LabelSpot);
}

void TKemOverview::LabelsAfterDataSkip(TQorSubDataBand*)
{
    TQorLabel* label = BandLabel;
    // With no label, every variable keeps the value it had for the previous row.
    if (!label)
        return;
    Var("LabelTop").SetAsInteger(label->Top());
    Var("LabelLeft").SetAsInteger(label->Left());
    Var("LabelHeight").SetAsInteger(label->Height());
    Var("LabelWidth").SetAsInteger(label->Width());
    Var("LabelName").SetAsString(label->Name());
    Var("LabelColor").SetAsString(ColorToString(label->Color()));
    // These start empty and stay empty for label kinds that do not set them, so a shape row clears
    // the font, border and format of the row before it.
    QString font;
    QString border;
    QString format;
    Var("LabelType").SetAsString(label->ClassName());

    TPropertyText text;
    // These checks are not exclusive: a label matching several classes collects each set of pairs,
    // in this order.
    if (const auto* shape = dynamic_cast<const TQorShape*>(label))
        text.Add(QStringLiteral("ShapeType"), EnumName(shape->ShapeType()));
    if (const auto* line = dynamic_cast<const TQorLine*>(label))
        text.Add(QStringLiteral("LineType"), EnumName(line->LineType()));
    if (const auto* barCode = dynamic_cast<const TQorBarCodeLabel*>(label)) {
        text.Add(QStringLiteral("BarCodeType"), EnumName(barCode->BarCodeType()));
        text.Add(QStringLiteral("Variable"), NameOr(barCode->Variable(), QStringLiteral("Not assigned")));
    }
    if (const auto* image = dynamic_cast<const TQorImageLabel*>(label))
        text.Add(QStringLiteral("Variable"), NameOr(image->Variable(), QStringLiteral("Not assigned")));
    if (const auto* check = dynamic_cast<const TQorCheckLabel*>(label)) {
        text.Add(QStringLiteral("CheckStyle"), EnumName(check->CheckStyle()));
        text.Add(QStringLiteral("Variable"), NameOr(check->Variable(), QStringLiteral("Not assigned")));
    }
    if (const auto* var = dynamic_cast<const TQorvarlabel*>(label)) {
        AddTextPairs(*var, text);
        // Unlike the bar-code, image and check labels, a variable label shows no Variable line
        // when none is assigned.
        if (var->Variable())
            text.Add(QStringLiteral("Variable"), var->Variable()->Name());
        format = FormatText(var->DataFormat());
    }
    if (const auto* caption = dynamic_cast<const TQorTextLabel*>(label))
        AddTextPairs(*caption, text);
    if (const auto* total = dynamic_cast<const TQorTotalvarLabel*>(label)) {
        // AutoLevel takes precedence, so Level is shown only when it is off.
        text.Add(QStringLiteral("Level"),
            total->AutoLevel() ? QStringLiteral("AutoLevel") : NameOr(total->Level(), QStringLiteral("Undefined")));
        text.Add(QStringLiteral("Total Variable"), NameOr(total->TotalVariable(), QStringLiteral("Undefined")));
        text.Add(QStringLiteral("TotalType"), EnumName(total->TotalType()));
        format = FormatText(total->DataFormat());
    }
    // Font and border are read only for text, variable and total labels.
    if (dynamic_cast<const TQorTVLabel*>(label) || dynamic_cast<const TQorTotalvarLabel*>(label)) {
        font = label->Font()->Name();
        border = EnumName(label->BorderType());
    }
    Var("LabelFont").SetAsString(font);
    Var("LabelBorder").SetAsString(border);
    Var("LabelFormat").SetAsString(format);
    Var("PropertyList").SetAsString(text.Names);
    Var("ValueList").SetAsString(text.Values);
}

// White turns to silver and any other colour turns to white, so printed rows alternate in stripes.
void TKemOverview::LabelsAfterPrint(TQorBand* band) { band->SetColor(band->Color() == clWhite ? clSilver : clWhite); }

void TKemOverview::GetPageSetupVars(const TQorPageSetup* setup)
{
    Var("MarginLeft").SetAsFloat(setup->LeftMargin());
    Var("MarginRight").SetAsFloat(setup->RightMargin());
    Var("MarginTop").SetAsFloat(setup->TopMargin());
    Var("MarginBottom").SetAsFloat(setup->BottomMargin());
    Var("PaperSource").SetAsString(EnumName(setup->Source()));
    Var("PaperSize").SetAsString(EnumName(setup->Size()));
    Var("PrintDest").SetAsString(EnumName(setup->Destination()));
    Var("PrintDuplex").SetAsString(EnumName(setup->Duplex()));
    Var("PrintCopies").SetAsInteger(setup->Copies());
    Var("PaperHeight").SetAsFloat(setup->Height());
    Var("PaperWidth").SetAsFloat(setup->Width());
    Var("PrintQuality").SetAsString(EnumName(setup->PrintQuality()));
    Var("PrintTextComp").SetAsBoolean(setup->TextDriverCompatibility());
    // Units is read by property name through RTTI as an enum name, not through a typed getter.
    Var("PrintUnits").SetAsString(GetEnumProp(setup, QStringLiteral("Units")));
    Var("PrintTTOption").SetAsString(EnumName(setup->TrueTypeOption()));
    Var("PrintAdjMargins").SetAsBoolean(setup->AdjustMargin());
    Var("PrintCollated").SetAsBoolean(setup->CollatedCopies());
    Var("PrintColor").SetAsBoolean(setup->Color());
    Var("PrintDirect").SetAsBoolean(setup->DirectPrinter());
    Var("PrintOrientation").SetAsString(EnumName(setup->Orientation()));
    Var("PrintFormName").SetAsString(setup->FormName());
    Var("PrintRangeStart").SetAsInteger(setup->RangeStart());
    Var("PrintRangeEnd").SetAsInteger(setup->RangeEnd());
    const TQorPreviewSettings* preview = setup->PreviewSettings();
    Var("PreviewFormStyle").SetAsString(EnumName(preview->FormStyle()));
    Var("PreviewModal").SetAsString(EnumName(preview->ModalPreview()));
    Var("PreviewOwner").SetAsString(EnumName(preview->PreviewOwner()));
    Var("PreviewState").SetAsString(EnumName(preview->WindowState()));
    Var("PreviewZoom").SetAsString(EnumName(preview->Zoom()));
}
