/*
 * Checks the labels a drop makes for single variables. A label's class, display format, alignment,
 * wrapping and size follow the variable's data type or, for a DB variable, its field definition
 * and field object. Further tests cover caption text, font, size and names, and text labels
 * widening to their value. The fixture builds an in-memory dataset with nine column definitions,
 * field objects with their own settings for three of them, and a data source over it. DropOne
 * drops one variable vertically on Detail, and ExpectLabel compares the result with a TExpected
 * record that defaults to a plain label.
 */
#include "KemDropTest.h"

#include "designer/KemDrop_p.h"

#include "platform/data/DataSource.h"
#include "platform/data/DateTimeFields.h"
#include "platform/data/MemDataSet.h"
#include "platform/data/NumericFields.h"
#include "platform/data/StringFields.h"
#include "platform/graphics/Canvas.h"

namespace {

// Orders, with field objects for some of its columns: the others are made for the drop.
class KemDropLabelTest : public KemDropTest {
protected:
    void SetUp() override
    {
        KemDropTest::SetUp();
        Orders = Make<TMemDataSet>(nullptr, "Orders");
        TFieldDefs* defs = Orders->FieldDefs();
        defs->Add(QStringLiteral("Name"), ftString, 20);
        defs->Add(QStringLiteral("Qty"), ftInteger);
        defs->Add(QStringLiteral("Price"), ftFloat);
        defs->Add(QStringLiteral("Weight"), ftFloat);
        defs->Add(QStringLiteral("Cost"), ftCurrency);
        defs->Add(QStringLiteral("Paid"), ftBoolean);
        defs->Add(QStringLiteral("Shipped"), ftDate);
        defs->Add(QStringLiteral("Notes"), ftMemo);
        defs->Add(QStringLiteral("Photo"), ftGraphic);
        // Only Name, Price and Shipped get field objects, owned by the form; the drop has to make
        // its own field for the other columns.
        auto* name = static_cast<TStringField*>(defs->Find(QStringLiteral("Name"))->CreateField(Form));
        // The edit mask is expected back unchanged as the label's display format.
        name->SetEditMask(QStringLiteral("!>L<llll;1;_"));
        name->SetDisplayLabel(QStringLiteral("Customer name"));
        // Field alignments carry over to labels: taRightJustify gives laRight here, and taCenter
        // gives laCenter for Price.
        name->SetAlignment(taRightJustify);
        auto* price = static_cast<TFloatField*>(defs->Find(QStringLiteral("Price"))->CreateField(Form));
        price->SetCurrency(true);
        // Precision 7 is expected as the format width of Price's label, where other text labels
        // get 15.
        price->SetPrecision(7);
        price->SetDisplayFormat(QStringLiteral("#,##0.00"));
        price->SetAlignment(taCenter);
        auto* shipped = static_cast<TDateField*>(defs->Find(QStringLiteral("Shipped"))->CreateField(Form));
        shipped->SetDisplayFormat(QStringLiteral("dd.mm.yyyy"));
        Source = Make<TDataSource>(nullptr, "OrdersSource");
        Source->SetDataSet(Orders);
    }

    TQorDBVar* DBVar(const char* name, const char* field, TDataSource* source)
    {
        auto* var = Make<TQorDBVar>(Page, name);
        var->SetDataSource(source);
        var->SetDataField(QString::fromLatin1(field));
        return var;
    }

    // Drops the one variable vertically on Detail and answers its label.
    TQorLabel* DropOne(const QString& name)
    {
        // With no names Select only refills the window, so the variable made just before appears
        // as a row.
        Select({});
        TListBox* list = Window->KemVariableList;
        list->SetSelected(list->Items()->IndexOf(name), true);
        Window->KemVariableListClick(list);
        Window->sbVert->SetDown(true);
        Window->DropLabels(Detail, 8, 4);
        const auto labels = ValueLabels(Detail);
        // The last value label is the one just dropped; null means the drop made none.
        return labels.empty() ? nullptr : labels.back();
    }

    // Width of one "X" in the label's own font, the unit in which DB label widths are counted.
    static int CharWidth(const TQorLabel* label) { return KemDropTextWidth(label->Font(), QStringLiteral("X")); }

    // The display width of a column: its field object's, or that of one made for it.
    int DisplayWidth(const char* column) const
    {
        const QString name = QString::fromLatin1(column);
        if (TField* field = Orders->FindField(name))
            return field->DisplayWidth();
        // A column without a field object gets a field made with no owner only to read its width,
        // freed at once.
        TField* made = Orders->FieldDefs()->Find(name)->CreateField(nullptr);
        const int width = made->DisplayWidth();
        DestroyObject(made);
        return width;
    }

    TMemDataSet* Orders = nullptr;
    TDataSource* Source = nullptr;
};

// Defaults describe a plain label with no special format, so a case can give only the class name
// and let the later members default in declaration order.
struct TExpected {
    const char* ClassName;
    TFloatFormat FloatFormat = ffGeneral;
    int Digits = 0;
    bool CurrencyDecimals = false;
    const char* DisplayFormat = "";
    TQorHorizontalAlign Align = laLeft;
    bool Memo = false;
};

// The display format of a value label, whichever class it is.
const TQorRootFormat* FormatOf(const TQorLabel* label)
{
    if (auto* text = dynamic_cast<const TQorTVLabel*>(label))
        return text->DataFormat();
    if (auto* total = dynamic_cast<const TQorTotalvarLabel*>(label))
        return total->DataFormat();
    // Check and image labels have no display format, so ExpectLabel skips the format checks for
    // them.
    return nullptr;
}

void ExpectLabel(const TQorLabel* label, const TExpected& e)
{
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->ClassName(), QLatin1String(e.ClassName));
    if (const TQorRootFormat* format = FormatOf(label)) {
        EXPECT_EQ(format->FloatFormat(), e.FloatFormat);
        EXPECT_EQ(format->Digits(), e.Digits);
        EXPECT_EQ(format->UseCurrencyDecimals(), e.CurrencyDecimals);
        EXPECT_EQ(format->DisplayFormat(), QLatin1String(e.DisplayFormat));
    }
    EXPECT_EQ(label->AlignHorizontal(), e.Align);
    // One memo flag stands for both wrapping and stretching.
    EXPECT_EQ(label->WrapText(), e.Memo);
    EXPECT_EQ(label->Stretch(), e.Memo);
}

} // namespace

// Variables that are not DB variables: the class and format follow the data type.
TEST_F(KemDropLabelTest, AValueLabelsClassAndFormatFollowTheVariablesType)
{
    // Fixed sizes are counted in pixels per inch: at 96 the memo label is 192 wide and image
    // labels are 96 square, while text labels are the band font's height plus 6 high.
    const int p = Window->PixelsPerInch();
    const int h = BandFontHeight() + 6;
    const struct {
        TQorDataTypes Type;
        TExpected Expected;
        int Width;
        int Height;
    } cases[] = {
        {dtypeFloat, {"TQorvarlabel", ffNumber, 2, false, "", laRight}, -1, h},
        {dtypeInteger, {"TQorvarlabel", ffNumber, 0, false, "", laRight}, -1, h},
        {dtypeDateTime, {"TQorvarlabel", ffGeneral, 0, false, "ddddd"}, -1, h},
        {dtypeMemo, {"TQorvarlabel", ffGeneral, 0, false, "", laLeft, true}, 2 * p, h},
        {dtypeBoolean, {"TQorCheckLabel"}, 12, 12},
        {dtypeBlob, {"TQorImageLabel"}, p, p},
        {dtypeGraphic, {"TQorImageLabel"}, p, p},
        {dtypeCurrency, {"TQorvarlabel"}, -1, h},
        {dtypeString, {"TQorvarlabel"}, -1, h},
    };
    // A new label's default width, the least a text label may have.
    const int plainWidth = TQorvarlabel(nullptr).Width();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        auto* var = Var("V", c.Type);
        TQorLabel* label = DropOne(QStringLiteral("V"));
        ExpectLabel(label, c.Expected);
        EXPECT_EQ(label->Height(), c.Height);
        if (c.Width >= 0) {
            EXPECT_EQ(label->Width(), c.Width);
        } else {
            EXPECT_GE(label->Width(), plainWidth) << "text labels only ever widen to their value";
        }
        if (auto* check = dynamic_cast<TQorCheckLabel*>(label)) {
            EXPECT_EQ(check->BorderType(), btSingle);
            EXPECT_EQ(check->Variable(), var);
        }
        if (auto* image = dynamic_cast<TQorImageLabel*>(label)) {
            EXPECT_EQ(image->Variable(), var);
        }
        if (auto* text = dynamic_cast<TQorTVLabel*>(label)) {
            EXPECT_EQ(text->Variable(), var);
        }
        EXPECT_EQ(label->Owner(), Form);
        EXPECT_EQ(label->Parent(), Detail);
        // Label and variable go each round, so the next "V" is the only variable of that name.
        DestroyObject(label);
        DestroyObject(var);
    }
}

TEST_F(KemDropLabelTest, ATotalGetsATotalLabelWithTwoDigits)
{
    auto* total = Make<TQorTotalvar>(Page, "SumAmount");
    total->SetVariable(Var("Amount", dtypeFloat));
    auto* label = dynamic_cast<TQorTotalvarLabel*>(DropOne(QStringLiteral("SumAmount")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->TotalVariable(), total);
    EXPECT_EQ(label->DataFormat()->FloatFormat(), ffNumber);
    EXPECT_EQ(label->DataFormat()->Digits(), 2);
    EXPECT_EQ(label->Width(), Window->PixelsPerInch()) << "a label of another class is an inch wide";
    // The name is the class name without its TQor prefix, with no number as the first label of its
    // class.
    EXPECT_EQ(label->Name(), QStringLiteral("TotalvarLabel"));
}

// DB variables: the class follows the field definition's type, the format the field
// object's class and settings; the width is the field's display width in "X"s.
TEST_F(KemDropLabelTest, ADBVariablesLabelFollowsItsField)
{
    const int p = Window->PixelsPerInch();
    const struct {
        const char* Field;
        TExpected Expected;
        int Width;  // -1: display width in "X"s
        int Height; // -1: band font + 6
        int FormatWidth;
    } cases[] = {
        {"Name", {"TQorvarlabel", ffGeneral, 0, false, "!>L<llll;1;_", laRight}, -1, -1, 15},
        {"Qty", {"TQorvarlabel", ffGeneral, 0, false, "", laRight}, -1, -1, 15},
        {"Price", {"TQorvarlabel", ffCurrency, 0, true, "#,##0.00", laCenter}, -1, -1, 7},
        {"Weight", {"TQorvarlabel", ffNumber, 2, false, "", laRight}, -1, -1, 15},
        {"Cost", {"TQorvarlabel", ffCurrency, 0, true, "", laRight}, -1, -1, 15},
        {"Shipped", {"TQorvarlabel", ffGeneral, 0, false, "dd.mm.yyyy"}, -1, -1, 15},
        {"Notes", {"TQorvarlabel", ffGeneral, 0, false, "", laLeft, true}, 2 * p, -1, 15},
        {"Paid", {"TQorCheckLabel"}, 12, 12, 0},
        {"Photo", {"TQorImageLabel"}, p, p, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        const int fields = Orders->FieldCount();
        auto* var = DBVar("V", c.Field, Source);
        TQorLabel* label = DropOne(QStringLiteral("V"));
        ExpectLabel(label, c.Expected);
        EXPECT_EQ(Orders->FieldCount(), fields) << "a field made for the drop is freed with it";
        // A display width of 20 and an X 7 pixels wide, for example, give a label 140 wide.
        const int width = c.Width >= 0 ? c.Width : DisplayWidth(c.Field) * CharWidth(label);
        EXPECT_EQ(label->Width(), width);
        EXPECT_EQ(label->Height(), c.Height >= 0 ? c.Height : BandFontHeight() + 6);
        if (auto* text = dynamic_cast<TQorvarlabel*>(label)) {
            EXPECT_EQ(text->DataFormat()->Width(), c.FormatWidth);
        }
        DestroyObject(label);
        DestroyObject(var);
    }
}

TEST_F(KemDropLabelTest, ATotalOfADBVariableIsSizedByTheField)
{
    auto* total = Make<TQorTotalvar>(Page, "SumQty");
    total->SetVariable(DBVar("Qty", "Qty", Source));
    auto* label = dynamic_cast<TQorTotalvarLabel*>(DropOne(QStringLiteral("SumQty")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->TotalVariable(), total);
    const TQorTotalvarLabel plain(nullptr);
    // The format matches a fresh total label, not the field's settings.
    EXPECT_EQ(label->DataFormat()->FloatFormat(), plain.DataFormat()->FloatFormat());
    EXPECT_EQ(label->DataFormat()->Digits(), plain.DataFormat()->Digits())
        << "field formats are for variable labels only";
    // The width still comes from the summed DB variable's field, counted in X widths.
    EXPECT_EQ(label->Width(), DisplayWidth("Qty") * CharWidth(label));
}

TEST_F(KemDropLabelTest, ADBVariableWithoutDataSourceOrDefinitionIsAPlainLabel)
{
    const int plainWidth = TQorvarlabel(nullptr).Width();
    // One variable has no data source and the other names a column the dataset does not define;
    // both fall back to a plain label of default width.
    for (TQorDBVar* var : {DBVar("NoSource", "Name", nullptr), DBVar("NoColumn", "Missing", Source)}) {
        SCOPED_TRACE(var->Name().toStdString());
        TQorLabel* label = DropOne(var->Name());
        ExpectLabel(label, {"TQorvarlabel"});
        EXPECT_EQ(label->Width(), plainWidth);
    }
}

// Captions on the caption band: the field's display label, else the field name, else
// the variable's name; the band's font; as wide as the text plus 15.
TEST_F(KemDropLabelTest, CaptionsTakeTheDisplayLabelTheFieldNameOrTheVariablesName)
{
    // Captions take Head's font rather than Detail's, so its height -16 is expected on each
    // caption, giving a label height of 16 + 6 = 22.
    Head->Font()->SetHeight(-16);
    DBVar("NameVar", "Name", Source);
    DBVar("QtyVar", "Qty", Source);
    DBVar("Loose", "Street", nullptr);
    Var("Amount", dtypeFloat);
    SetLayout(Vertical, Above, "Head");
    Select({"NameVar", "QtyVar", "Loose", "Amount"});
    Window->DropLabels(Detail, 0, 0);
    const auto captions = CaptionLabels(Head);
    ASSERT_EQ(captions.size(), 4u);
    // Name has a display label, Qty only its field name, Loose a field name but no source, and
    // Amount is no DB variable, so it shows its own name.
    const char* texts[] = {"Customer name", "Qty", "Street", "Amount"};
    // Captions and values are named in turn, so the captions get varlabel, varlabel2, varlabel4
    // and varlabel6.
    for (size_t i = 0; i < captions.size(); ++i) {
        TQorLabel* caption = captions[i];
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(caption->Caption(), QLatin1String(texts[i]));
        EXPECT_EQ(caption->Font()->Height(), -16);
        EXPECT_EQ(caption->Height(), 16 + 6);
        EXPECT_EQ(caption->Width(), KemDropTextWidth(caption->Font(), caption->Caption()) + 15);
        EXPECT_EQ(caption->Owner(), Form);
        // Named from the class: the first without a number, captions and values in turn.
        EXPECT_EQ(caption->Name(), i == 0 ? QStringLiteral("varlabel") : QStringLiteral("varlabel%1").arg(2 * i));
    }
}

// A text label widens to its current value measured in the window's font, never narrows.
TEST_F(KemDropLabelTest, ATextLabelWidensToItsValue)
{
    const int plainWidth = TQorvarlabel(nullptr).Width();
    const struct {
        const char* Value;
        bool Widens;
    } cases[] = {{"A rather long value that a label shows", true}, {"1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        auto* var = Make<TQorVar>(Page, "Plain");
        var->SetDataType(dtypeString);
        var->Initialize();
        // The value set here is what the drop measures.
        var->SetAsString(QLatin1String(c.Value));
        TQorLabel* label = DropOne(QStringLiteral("Plain"));
        ASSERT_NE(label, nullptr);
        const int measured = KemDropTextWidth(Window->Font(), QLatin1String(c.Value));
        // The assertion confirms each case tests what it claims: the long text is wider than the
        // default and "1" is not.
        ASSERT_EQ(measured > plainWidth, c.Widens);
        // A default of 64 and a measured 250, for example, give 250, while a measured 10 leaves
        // 64.
        EXPECT_EQ(label->Width(), std::max(plainWidth, measured));
        DestroyObject(label);
        DestroyObject(var);
    }
}
