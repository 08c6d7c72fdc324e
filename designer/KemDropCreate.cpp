// The labels of a drop: classes, formats and sizes by the variables' data types.
#include "designer/KemDrop.h"
#include "designer/KemDrop_p.h"

#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

#include "platform/controls/StdCtrls.h"
#include "platform/data/BinaryFields.h"
#include "platform/data/BooleanField.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/DateTimeFields.h"
#include "platform/data/NumericFields.h"
#include "platform/data/StringFields.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/rtl/Parse.h"
#include "platform/rtl/StringList.h"

#include <QScopeGuard>

#include <cstdlib>
#include <memory>

namespace {

// Null when the variable has no data source, and then TMyField finds neither a field nor a
// definition.
TDataSet* DataSetOf(const TQorDBVar* var) { return var->DataSource() ? var->DataSource()->DataSet() : nullptr; }

// The value label's display format, or null for labels without one.
TQorRootFormat* FormatOf(TQorLabel* label)
{
    if (auto* tv = dynamic_cast<TQorTVLabel*>(label))
        return tv->DataFormat();
    if (auto* total = dynamic_cast<TQorTotalvarLabel*>(label))
        return total->DataFormat();
    return nullptr;
}

void SetNumber(TQorRootFormat* format, int digits)
{
    format->SetFloatFormat(ffNumber);
    format->SetDigits(digits);
}

void SetCurrency(TQorRootFormat* format)
{
    format->SetFloatFormat(ffCurrency);
    format->SetCurrencyDecimals(true);
}

int LabelTextWidth(const TQorLabel* label, const QString& text) { return KemDropTextWidth(label->Font(), text); }

int BandFontHeight(const TQorLabel* label)
{
    // The absolute value is taken because font heights may be stored negative. The band's font
    // wins when the label sits in a band, which is the font FormatTextLabel gives captions.
    return label->Band() ? std::abs(label->Band()->Font()->Height()) : std::abs(label->Font()->Height());
}

} // namespace

// Measures on a recording DC made from the screen's device info. The guard deletes the DC on every
// return, and the canvas drops the handle first so it never holds a deleted one.
int KemDropTextWidth(const TFont* font, const QString& text)
{
    HDC dc = GdiCreateRecordingDC(GdiScreenDeviceInfo());
    auto released = qScopeGuard([dc] { DeleteDC(dc); });
    TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Font()->Assign(font);
    const int width = canvas.TextWidth(text);
    canvas.SetHandle(nullptr);
    return width;
}

TMyField::TMyField(const QString& myFieldName, TDataSet* myDataSet) : FieldName(myFieldName), DataSet(myDataSet)
{
    // Resolves the definition and the field at once, so the public pointers are ready once
    // construction ends.
    MakeField();
}

TMyField::~TMyField()
{
    // Frees only a field object that MakeField created; a field taken from the dataset stays with
    // the dataset.
    if (DeleteField && Field)
        DestroyObject(Field);
}

void TMyField::MakeField()
{
    if (!DataSet)
        return;
    // Definitions are refreshed before the lookup. Without a definition, Field stays null even
    // when a field object of that name exists.
    DataSet->UpdateFieldDefs();
    FieldDef = DataSet->FieldDefs()->FindDef(FieldName);
    if (!FieldDef)
        return;
    Field = GetField();
    if (!Field) {
        // A field made from the definition is marked so that the destructor frees it.
        Field = FieldDef->CreateField(DataSet);
        DeleteField = true;
    }
}

TField* TMyField::GetField() const
{
    // An empty name or no dataset gives null; names compare exactly, including case.
    if (FieldName.isEmpty() || !DataSet)
        return nullptr;
    const TFields* fields = DataSet->Fields();
    for (int i = 0; i < fields->Count(); ++i) {
        if (fields->Fields(i)->FieldName() == FieldName)
            return fields->Fields(i);
    }
    return nullptr;
}

TQorDataTypes TMyField::GetDataType() const { return FieldDef ? GetKemDataType(FieldDef->DataType()) : dtypeUnknown; }

void TMyField::FormatFieldLabel(TQorLabel* label) const
{
    auto* var = dynamic_cast<TQorvarlabel*>(label);
    if (!var)
        return;
    TQorFormat* format = var->DataFormat();
    // When a field object exists it decides the formats and the alignment, and the definition is
    // not consulted. Field classes are tested in order, and boolean fields change only the
    // alignment.
    if (Field) {
        if (auto* s = dynamic_cast<TStringField*>(Field)) {
            format->SetDisplayFormat(s->EditMask());
        } else if (auto* i = dynamic_cast<TIntegerField*>(Field)) {
            format->SetDisplayFormat(i->DisplayFormat());
        } else if (auto* f = dynamic_cast<TFloatField*>(Field)) {
            // Currency fields are float fields: this branch takes them too.
            format->SetDisplayFormat(f->DisplayFormat());
            format->SetWidth(f->Precision());
            if (f->Currency())
                SetCurrency(format);
            else
                SetNumber(format, 2);
        } else if (dynamic_cast<TBooleanField*>(Field)) {
        } else if (auto* d = dynamic_cast<TDateTimeField*>(Field)) {
            format->SetDisplayFormat(d->DisplayFormat());
        } else if (dynamic_cast<TMemoField*>(Field)) {
            var->SetWrapText(true);
            var->SetStretch(true);
        }
        // Alignments other than these three leave the label's alignment unchanged.
        switch (Field->Alignment()) {
        case taLeftJustify: var->SetAlignHorizontal(laLeft); break;
        case taRightJustify: var->SetAlignHorizontal(laRight); break;
        case taCenter: var->SetAlignHorizontal(laCenter); break;
        }
        return;
    }
    if (!FieldDef)
        return;
    // Without a field object the definition's type decides. Integer types align right, and float
    // types also get a currency format or a two-digit number format. Date and time types get fixed
    // display formats, and memos wrap and stretch.
    switch (FieldDef->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord: var->SetAlignHorizontal(laRight); break;
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftFMTBcd:
    case ftExtended:
        var->SetAlignHorizontal(laRight);
        if (FieldDef->DataType() == ftCurrency)
            SetCurrency(format);
        else
            SetNumber(format, 2);
        break;
    case ftDate: format->SetDisplayFormat(QStringLiteral("dddd")); break;
    case ftTime: format->SetDisplayFormat(QStringLiteral("tttt")); break;
    case ftDateTime: format->SetDisplayFormat(QStringLiteral("ddddtttt")); break;
    case ftMemo:
        var->SetWrapText(true);
        var->SetStretch(true);
        break;
    default: break;
    }
}

void TKemDropLabels::CreateLabels()
{
    VarLabelList.clear();
    TextLabelList.clear();
    VarDivList.clear();
    TextDivList.clear();
    for (int i = 0; i < SelectedList->Count(); ++i) {
        // Each selected entry is a row index into the variable list, and an index outside that
        // list is skipped without a label.
        const int row = StrToInt(SelectedList->Strings(i));
        if (row < 0 || row >= KemVariableList->Items()->Count())
            continue;
        auto* var = static_cast<TQorVar*>(KemVariableList->Items()->Objects(row));
        // The caption is added in the same step as its value, so both lists stay index-aligned
        // whenever a caption band exists; the arrange code relies on this.
        if (TextLabelBand) {
            auto* caption = new TQorvarlabel(FPage->Owner());
            Place(caption, TextLabelBand);
            FormatTextLabel(caption, var);
            TextLabelList.push_back(caption);
        }
        VarLabelList.push_back(CreateVarLabel(var, VarLabelBand));
    }
}

void TKemDropLabels::FormatTextLabel(TQorLabel* label, TQorVar* var)
{
    // The caption comes first from the field's display label, then from the data field name, then
    // from the variable's name.
    if (auto* db = dynamic_cast<TQorDBVar*>(var)) {
        const TMyField view(db->DataField(), DataSetOf(db));
        if (view.Field)
            label->SetCaption(view.Field->DisplayLabel());
        if (label->Caption().isEmpty())
            label->SetCaption(db->DataField());
    }
    if (TQorBand* band = label->Band())
        label->SetFont(band->Font());
    // Example: a band font height of -13 gives a caption 19 high; the width adds 15 to the
    // measured caption text.
    label->SetHeight(BandFontHeight(label) + 6);
    if (label->Caption().isEmpty())
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): every row holds its variable (AddRow).
        label->SetCaption(var->Name());
    label->SetWidth(LabelTextWidth(label, label->Caption()) + 15);
}

TQorLabel* TKemDropLabels::CreateVarLabel(TQorVar* var, TQorBand* band)
{
    auto* db = dynamic_cast<TQorDBVar*>(var);
    // A total over a database variable is looked up through that variable, so its label is typed
    // and formatted by the field.
    if (auto* total = dynamic_cast<TQorTotalvar*>(var); total && !db)
        db = dynamic_cast<TQorDBVar*>(total->Variable());
    if (!db) {
        // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage): every row holds its variable (AddRow).
        const TQorDataTypes type = var->DataType();
        // Without a database variable, the type and formats come from the variable itself. Place
        // runs before the format steps, which read the label's band for the height.
        TQorLabel* label = CreateLabel(var, type);
        Place(label, band);
        FormatVarLabel(label, var, type);
        FormatLabelHW(label, var, nullptr);
        return label;
    }
    const TMyField view(db->DataField(), DataSetOf(db));
    TQorLabel* label = CreateLabel(var, view.GetDataType());
    Place(label, band);
    view.FormatFieldLabel(label);
    FormatLabelHW(label, var, &view);
    return label;
}

TQorLabel* TKemDropLabels::CreateLabel(TQorVar* var, TQorDataTypes dataType)
{
    TComponent* owner = FPage->Owner();
    // Totals always get a total label whatever their data type. Booleans get a bordered check
    // label, blobs and graphics an image label, and any other type a plain variable label, each
    // owned by the page's owner.
    if (auto* total = dynamic_cast<TQorTotalvar*>(var)) {
        auto* label = new TQorTotalvarLabel(owner);
        label->SetVariable(total);
        return label;
    }
    switch (dataType) {
    case dtypeBoolean: {
        auto* label = new TQorCheckLabel(owner);
        label->SetVariable(var);
        label->SetBorderType(btSingle);
        return label;
    }
    case dtypeBlob:
    case dtypeGraphic: {
        auto* label = new TQorImageLabel(owner);
        label->SetVariable(var);
        return label;
    }
    default: {
        auto* label = new TQorvarlabel(owner);
        label->SetVariable(var);
        return label;
    }
    }
}

void TKemDropLabels::FormatVarLabel(TQorLabel* label, TQorVar* var, TQorDataTypes dataType)
{
    // Null for labels without a format; only alignment and wrapping are set on those.
    TQorRootFormat* format = FormatOf(label);
    // Totals get a two-digit number format and keep their alignment.
    if (dynamic_cast<TQorTotalvar*>(var)) {
        if (format)
            SetNumber(format, 2);
        return;
    }
    switch (dataType) {
    case dtypeFloat:
        if (format)
            SetNumber(format, 2);
        label->SetAlignHorizontal(laRight);
        break;
    case dtypeInteger:
        if (format)
            format->SetFloatFormat(ffNumber);
        label->SetAlignHorizontal(laRight);
        break;
    case dtypeDateTime:
        if (format)
            format->SetDisplayFormat(QStringLiteral("ddddd"));
        break;
    case dtypeMemo:
        label->SetWrapText(true);
        label->SetStretch(true);
        break;
    default: break;
    }
}

void TKemDropLabels::FormatLabelHW(TQorLabel* label, TQorVar* var, const TMyField* view)
{
    const int ppi = PPI();
    // The height is set first for every label. The width then follows the first case that matches:
    // wrapping text is twice PPI(), images are a PPI() square, check labels are 12 by 12, and
    // field objects use their DisplayWidth in characters.
    label->SetHeight(BandFontHeight(label) + 6);
    const int cw = LabelTextWidth(label, QStringLiteral("X"));
    auto* text = dynamic_cast<TQorvarlabel*>(label);
    if (text && text->WrapText()) {
        label->SetWidth(2 * ppi);
        return;
    }
    if (dynamic_cast<TQorImageLabel*>(label)) {
        label->SetBounds(label->Left(), label->Top(), ppi, ppi);
        return;
    }
    if (dynamic_cast<TQorCheckLabel*>(label)) {
        label->SetBounds(label->Left(), label->Top(), 12, 12);
        return;
    }
    if (view && view->Field) {
        // Example: a DisplayWidth of 10 with an "X" 8 wide gives 80.
        label->SetWidth(view->Field->DisplayWidth() * cw);
        return;
    }
    if (text) {
        const TQorDataTypes type = var->DataType();
        if (type == dtypeString || type == dtypeFloat || type == dtypeInteger || type == dtypeBoolean) {
            // Measured with Font() rather than the label's font; this only widens the label and
            // never narrows it.
            const int width = KemDropTextWidth(Font(), label->DataNow());
            if (width > label->Width())
                label->SetWidth(width);
        }
        return;
    }
    label->SetWidth(ppi);
}
