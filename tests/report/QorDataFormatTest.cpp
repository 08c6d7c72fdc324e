/*
 * Tests how the two label formats turn report values into text and streams, which defaults they
 * start with, how their settings are published, copied and streamed as sub-objects, and how a
 * change repaints the owning label. Small Configure builders set up a format, and each table row
 * pairs a value maker and a configuration with the expected text or raised error. A row runs
 * against a text label's format or, when flagged, a total label's float format. A holder component
 * owns both kinds of format, as a label does, for the sub-object streaming test.
 */
#include "tests/report/ValueOutcome.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/classes/Streaming.h"
#include "platform/classes/TypInfo.h"
#include "report/QorCtrl.h"

#include <gtest/gtest.h>

namespace {

using Configure = std::function<void(TQorRootFormat&)>;

// Builds a configuration that sets only the display pattern; every other setting keeps the
// format's constructor default.
Configure Pattern(const QString& pattern)
{
    return [pattern](TQorRootFormat& f) { f.SetDisplayFormat(pattern); };
}

// Sets float style, digit count and the currency-decimals flag together. The rows show that
// currency decimals take effect only with ffCurrency: 1234.5 with ffNumber and 0 digits still
// gives 1,235.
Configure Float(TFloatFormat format, int digits, bool currencyDecimals = false)
{
    return [=](TQorRootFormat& f) {
        f.SetFloatFormat(format);
        f.SetDigits(digits);
        f.SetCurrencyDecimals(currencyDecimals);
    };
}

// Sets the text case and then applies an optional further configuration, so case can be combined
// with a pattern or with null suppression.
Configure TextCase(TQorTextCase textCase, Configure more = {})
{
    return [=](TQorRootFormat& f) {
        f.SetTextCase(textCase);
        if (more)
            more(f);
    };
}

// Leaves the format exactly as constructed.
const Configure kDefault = [](TQorRootFormat&) {};

// Wraps a maker so that its value keeps its content but is flagged null. The rows show that a null
// number still prints its content unless nulls are suppressed.
Maker Null(Maker make)
{
    return [make] {
        auto v = make();
        v->SetIsNull(true);
        return v;
    };
}

struct FormatCase {
    const char* name;
    Maker value;
    Configure setup;
    Outcome expected;
    // A total label's format instead of a text label's.
    bool floatFormat = false;
};

TEST(QorFormat, FormatsValuesByTypeAndSettings)
{
    // With suppression on, any null value becomes empty text, while a value that is not null
    // prints as usual.
    const Configure suppress = [](TQorRootFormat& f) { f.SetSuppressNulls(true); };
    // The expected texts pin the rules by example. HH:MM reads the value as days: 0.0625 × 24 =
    // 1.5 hours gives 01:30, and 4.5 days gives 108:00, so hours do not wrap at 24. Currency holds
    // raw units with four implied decimals, so raw 625 is 0.0625 and also gives 01:30. A boolean
    // pattern splits at its first semicolon only: true shows the part before it and false
    // everything after, so false with a;b;c gives b;c, and either part is cut to 255 characters.
    const FormatCase cases[] = {
        {"string", Str("abc"), kDefault, QStringLiteral("abc")},
        {"string, blank pattern", Str("abc"), Pattern("   "), QStringLiteral("abc")},
        {"string, phone mask", Str("5551234567"), Pattern("(000) 000-0000;0;_"), QStringLiteral("(555) 123-4567")},
        {"string, short value", Str("55512"), Pattern("(000) 000-0000;0;_"), QStringLiteral("(555) 12 -    ")},
        {"string, upper-case mask", Str("ab12"), Pattern(">LL00"), QStringLiteral("AB12")},

        {"float, text label default", Flt(1234567.891), kDefault, QStringLiteral("1234567.891")},
        {"float third, 15 digits", Flt(1.0 / 3), kDefault, QStringLiteral("0.333333333333333")},
        {"float, total label default", Flt(1234567.891), kDefault, QStringLiteral("1,234,567.89"), true},
        {"integer, total label default", Int(1234), kDefault, QStringLiteral("1,234.00"), true},
        {"float, width 3", Flt(3.14159), [](TQorRootFormat& f) { f.SetWidth(3); }, QStringLiteral("3.14")},
        {"float, fixed 1", Flt(2.25), Float(ffFixed, 1), QStringLiteral("2.3")},
        {"float, currency 0 digits", Flt(1234.5), Float(ffCurrency, 0), QStringLiteral("$1,235")},
        {"float, currency decimals", Flt(1234.5), Float(ffCurrency, 0, true), QStringLiteral("$1,234.50")},
        {"float, currency decimals need currency format", Flt(1234.5), Float(ffNumber, 0, true),
            QStringLiteral("1,235")},
        {"float, pattern", Flt(1234.5), Pattern("#,##0.00"), QStringLiteral("1,234.50")},
        {"float, blank pattern", Flt(1.5), Pattern("   "), QStringLiteral("1.5")},
        {"integer, pattern", Int(7), Pattern("000"), QStringLiteral("007")},

        {"float, HH:MM one and a half hours", Flt(0.0625), Pattern("HH:MM"), QStringLiteral("01:30")},
        {"float, HH:MM a day", Flt(1.0), Pattern("HH:MM"), QStringLiteral("24:00")},
        {"float, HH:MM past 100 hours", Flt(4.5), Pattern("HH:MM"), QStringLiteral("108:00")},
        {"float, HH:MM rounds to the minute", Flt(0.999), Pattern("HH:MM"), QStringLiteral("23:59")},
        {"float, HH:MM zero", Flt(0.0), Pattern("HH:MM"), QStringLiteral("00:00")},
        {"float, HH:MM negative", Flt(-0.0625), Pattern("HH:MM"), QStringLiteral("-01:30")},
        {"integer, HH:MM days", Int(2), Pattern("HH:MM"), QStringLiteral("48:00")},
        {"currency, HH:MM", Curr(625), Pattern("HH:MM"), QStringLiteral("01:30")},
        {"currency, HH:MM past 24 hours", Curr(45000), Pattern("HH:MM"), QStringLiteral("108:00")},
        {"float, HH:MM not finite", Flt(std::numeric_limits<double>::infinity()), Pattern("HH:MM"), Raises::InvalidOp},

        {"currency, default", Curr(12345678), kDefault, QStringLiteral("1234.5678")},
        {"currency, total label default", Curr(12345678), kDefault, QStringLiteral("1,234.57"), true},
        {"currency, currency decimals", Curr(12345678), Float(ffCurrency, 4, true), QStringLiteral("$1,234.57")},
        {"currency, currency 4 digits", Curr(12345678), Float(ffCurrency, 4), QStringLiteral("$1,234.5678")},
        {"currency, pattern", Curr(12345), Pattern("0.000"), QStringLiteral("1.235")},
        {"currency, pattern with text", Curr(-25000), Pattern("0.00;(0.00)"), QStringLiteral("(2.50)")},

        {"boolean true", Bool(true), kDefault, QStringLiteral("True")},
        {"boolean false", Bool(false), kDefault, QStringLiteral("False")},
        {"boolean true, Yes;No", Bool(true), Pattern("Yes;No"), QStringLiteral("Yes")},
        {"boolean false, Yes;No", Bool(false), Pattern("Yes;No"), QStringLiteral("No")},
        {"boolean true, Yes", Bool(true), Pattern("Yes"), QStringLiteral("Yes")},
        {"boolean false, Yes", Bool(false), Pattern("Yes"), QString()},
        {"boolean true, ;No", Bool(true), Pattern(";No"), QString()},
        {"boolean false, a;b;c", Bool(false), Pattern("a;b;c"), QStringLiteral("b;c")},
        {"boolean false, long text", Bool(false), Pattern(QStringLiteral(";") + QString(300, u'x')),
            QString(255, u'x')},
        {"boolean true, long text", Bool(true), Pattern(QString(300, u'x')), QString(255, u'x')},

        {"date-time", Date(43831.75), kDefault, QStringLiteral("1/1/2020")},
        {"date-time zero", Date(0.0), kDefault, QString()},
        {"date-time, pattern", Date(43831.75), Pattern("yyyy-mm-dd hh:nn"), QStringLiteral("2020-01-01 18:00")},
        {"date-time, ddddd", Date(43831.75), Pattern("ddddd"), QStringLiteral("1/1/2020")},

        {"memo", BlobOf<TQorMemo>("a\r\nb"), kDefault, QStringLiteral("a\r\nb")},
        {"memo, pattern ignored", BlobOf<TQorMemo>("a\r\nb"), Pattern("000"), QStringLiteral("a\r\nb")},
        {"unknown", BlobOf<TQorUnknown>(""), Pattern("x"),
            QStringLiteral("Unknown type, check to see if field exists.")},
        {"blob", BlobOf<TQorBlob>("xyz"), kDefault, Raises::BlobText},
        {"graphic", BlobOf<TQorGraphic>("xyz"), Pattern("x"), Raises::BlobText},

        {"upper case", Str(QStringLiteral("stra\u00dfe \u00e9t\u00e9 abc")), TextCase(tcUpper),
            QStringLiteral("STRA\u00dfE \u00e9T\u00e9 ABC")},
        {"lower case", Str(QStringLiteral("\u00c0BC Def")), TextCase(tcLower), QStringLiteral("\u00c0bc def")},
        {"upper case of a number", Flt(1e20), TextCase(tcUpper), QStringLiteral("1E20")},
        {"lower case of a number", Flt(1e20), TextCase(tcLower), QStringLiteral("1e20")},
        {"upper case of a boolean pattern", Bool(true), TextCase(tcUpper, Pattern("yes;no")), QStringLiteral("YES")},

        {"null suppressed", Null(Str("abc")), TextCase(tcUpper, suppress), QString()},
        {"null number suppressed", Null(Flt(5)), suppress, QString()},
        {"null blob suppressed", Null(BlobOf<TQorBlob>("x")), suppress, QString()},
        {"null string shown", Null(Str("")), kDefault, QString()},
        {"null number shown", Null(Flt(5)), kDefault, QStringLiteral("5")},
        {"null date shown empty", Null(Date(43831.75)), kDefault, QString()},
        {"suppress without null", Str("abc"), suppress, QStringLiteral("abc")},
    };
    // A row flagged floatFormat gets the total label's format. Its defaults, ffNumber with 2
    // digits, turn 1234567.891 into 1,234,567.89, where the text format gives 1234567.891.
    for (const FormatCase& c : cases) {
        std::unique_ptr<TQorRootFormat> format;
        if (c.floatFormat)
            format = std::make_unique<TQorFloatFormat>();
        else
            format = std::make_unique<TQorFormat>();
        // The configuration is applied before the value is made, so setup never sees the value.
        c.setup(*format);
        auto v = c.value();
        // The captured outcome holds either the returned text or the kind of error raised, so rows
        // that expect a raise compare the same way as text rows.
        const Outcome got = Capture([&] { return Outcome(format->FormatAsString(*v)); });
        EXPECT_EQ(got, c.expected) << c.name << ": got " << Describe(got) << ", want " << Describe(c.expected);
        // Rows with a text result are checked a second time through the value's own AsFormat,
        // which must agree with the format's FormatAsString.
        if (std::holds_alternative<QString>(c.expected)) {
            EXPECT_EQ(v->AsFormat(*format), std::get<QString>(c.expected)) << c.name;
        }
    }
}

TEST(QorFormat, LowerCaseHhMmIsAnOrdinaryFloatPattern)
{
    TQorFormat special;
    special.SetDisplayFormat(QStringLiteral("HH:MM"));
    TQorFormat ordinary;
    ordinary.SetDisplayFormat(QStringLiteral("hh:mm"));
    TQorFloat v;
    v.SetValueFloat(0.0625);
    // Only upper-case HH:MM is taken as the hours pattern: 0.0625 days × 24 = 1.5 hours, shown as
    // 01:30.
    EXPECT_EQ(special.FormatAsString(v), QStringLiteral("01:30"));
    // A float pattern without digit placeholders: every character of it is a literal
    // and no digit of the value shows.
    EXPECT_EQ(ordinary.FormatAsString(v), QStringLiteral("hh:mm"));
}

// Reads a whole stream from its start; the position check confirms that FormatAsStream hands its
// stream out rewound.
QByteArray Bytes(TStream* stream)
{
    EXPECT_EQ(stream->Position(), 0);
    QByteArray bytes(int(stream->Size()), '\0');
    stream->ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

TEST(QorFormat, StreamsTheTextWithTheByteOrderMark)
{
    TQorFormat format;
    TQorString empty;
    // Even empty text yields the two-byte UTF-16 little-endian byte-order mark.
    TStream* first = format.FormatAsStream(empty);
    EXPECT_EQ(Bytes(first), QByteArray("\xFF\xFE", 2));

    TQorString text;
    text.SetAsString(QStringLiteral("a\u20ac"));
    TStream* second = format.FormatAsStream(text);
    // The format hands out the same stream object each time, so a caller must read it before the
    // next call refills it.
    EXPECT_EQ(second, first) << "the format keeps one stream";
    // The letter a and then the euro sign U+20AC follow the mark, each as one little-endian UTF-16
    // unit: 2 + 2 + 2 = 6 bytes.
    EXPECT_EQ(Bytes(second),
        QByteArray("\xFF\xFE"
                   "a\x00\xAC\x20",
            6));

    // Refilled, not appended to.
    EXPECT_EQ(Bytes(format.FormatAsStream(empty)), QByteArray("\xFF\xFE", 2));

    TQorBlob blob;
    // A plain blob has no text form, so streaming it raises.
    EXPECT_THROW(format.FormatAsStream(blob), Exception);
}

TEST(QorFormat, DefaultsAndPublishedProperties)
{
    TQorFormat text;
    EXPECT_EQ(text.DisplayFormat(), QString());
    EXPECT_EQ(text.TextCase(), tcNone);
    EXPECT_EQ(text.FloatFormat(), ffGeneral);
    EXPECT_EQ(text.Width(), 15);
    EXPECT_EQ(text.Digits(), 0);
    EXPECT_FALSE(text.SuppressNulls());
    EXPECT_FALSE(text.UseCurrencyDecimals());
    EXPECT_EQ(text.QorLabel(), nullptr);
    TQorFloatFormat total;
    EXPECT_EQ(total.FloatFormat(), ffNumber);
    EXPECT_EQ(total.Digits(), 2);
    EXPECT_EQ(total.Width(), 15);

    // Each published property's OrdDefault must equal the constructor default, since streaming
    // leaves out values equal to it. The float format publishes its own defaults for FloatFormat
    // and Digits.
    const struct {
        const TClassInfo& info;
        const char* name;
        int64_t ordDefault;
    } props[] = {
        {TQorFormat::StaticClass(), "TextCase", tcNone},
        {TQorFormat::StaticClass(), "Width", 15},
        {TQorFormat::StaticClass(), "SuppressNulls", 0},
        {TQorFormat::StaticClass(), "UseCurrencyDecimals", 0},
        {TQorFormat::StaticClass(), "FloatFormat", ffGeneral},
        {TQorFormat::StaticClass(), "Digits", 0},
        {TQorFloatFormat::StaticClass(), "FloatFormat", ffNumber},
        {TQorFloatFormat::StaticClass(), "Digits", 2},
    };
    for (const auto& p : props) {
        const TPropInfo* info = p.info.FindProperty(QString::fromLatin1(p.name));
        ASSERT_NE(info, nullptr) << p.name;
        EXPECT_EQ(info->OrdDefault, p.ordDefault) << p.info.ClassName().toStdString() << "." << p.name;
    }
    const TPropInfo* display = TQorFormat::StaticClass().FindProperty(QStringLiteral("DisplayFormat"));
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->Kind, pkString);
    // FloatFormat and Digits are public only on the root.
    EXPECT_EQ(TQorRootFormat::StaticClass().FindProperty(QStringLiteral("FloatFormat")), nullptr);
    EXPECT_EQ(TQorRootFormat::StaticClass().FindProperty(QStringLiteral("Digits")), nullptr);
}

TEST(QorFormat, AssignCopiesEverySetting)
{
    TQorFloatFormat source;
    source.SetDisplayFormat(QStringLiteral("0.0"));
    source.SetTextCase(tcLower);
    source.SetWidth(7);
    source.SetDigits(3);
    source.SetFloatFormat(ffFixed);
    source.SetSuppressNulls(true);
    source.SetCurrencyDecimals(true);
    TQorFormat copy;
    // Assigning from a float format into a text format carries every setting across, including
    // those whose defaults differ between the two classes.
    copy.Assign(&source);
    EXPECT_EQ(copy.DisplayFormat(), QStringLiteral("0.0"));
    EXPECT_EQ(copy.TextCase(), tcLower);
    EXPECT_EQ(copy.Width(), 7);
    EXPECT_EQ(copy.Digits(), 3);
    EXPECT_EQ(copy.FloatFormat(), ffFixed);
    EXPECT_TRUE(copy.SuppressNulls());
    EXPECT_TRUE(copy.UseCurrencyDecimals());
}

// Counts the repaints its format asks for.
template <class Label>
class TRepaintCounter : public Label {
public:
    // Built without an owner, so the label stands alone; each Invalidate call its format triggers
    // counts one repaint.
    TRepaintCounter() : Label(nullptr) {}
    void Invalidate() override { ++Repaints; }
    int Repaints = 0;
};

TEST(QorFormat, ASettingThatChangesRepaintsTheLabel)
{
    const struct {
        const char* name;
        std::function<void(TQorRootFormat&)> set;
    } setters[] = {
        {"DisplayFormat", [](TQorRootFormat& f) { f.SetDisplayFormat(QStringLiteral("0.00")); }},
        {"TextCase", [](TQorRootFormat& f) { f.SetTextCase(tcUpper); }},
        {"FloatFormat", [](TQorRootFormat& f) { f.SetFloatFormat(ffFixed); }},
        {"Width", [](TQorRootFormat& f) { f.SetWidth(9); }},
        {"Digits", [](TQorRootFormat& f) { f.SetDigits(4); }},
        {"SuppressNulls", [](TQorRootFormat& f) { f.SetSuppressNulls(true); }},
        {"UseCurrencyDecimals", [](TQorRootFormat& f) { f.SetCurrencyDecimals(true); }},
    };
    // For each setting and for both label kinds, the first change repaints exactly once, and
    // setting the same value again must not repaint.
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.name);
        TRepaintCounter<TQorvarlabel> text;
        TRepaintCounter<TQorTotalvarLabel> total;
        const std::pair<TQorRootFormat*, int*> formats[]
            = {{text.DataFormat(), &text.Repaints}, {total.DataFormat(), &total.Repaints}};
        for (auto [format, repaints] : formats) {
            *repaints = 0;
            setter.set(*format);
            EXPECT_EQ(*repaints, 1);
            setter.set(*format);
            EXPECT_EQ(*repaints, 1) << "the same value again repaints nothing";
        }
    }
    // A format linked to no label has nothing to repaint, yet its setters still store the value.
    TQorFormat unlinked;
    unlinked.SetDigits(4);
    EXPECT_EQ(unlinked.Digits(), 4);
}

} // namespace

namespace {

// A component that owns both kinds of format, as the labels do.
class TFormatHolder : public TComponent {
    // Declares the holder to the property system so that the streaming helpers can write and read
    // it by class name.
    KEM_CLASS(TFormatHolder, TComponent)
public:
    explicit TFormatHolder(TComponent* owner) : TComponent(owner) {}

    TQorFormat* DataFormat() const { return FDataFormat.get(); }
    // The setters copy settings into the owned format rather than replacing it, so a pointer taken
    // from the getter stays valid after reading.
    void SetDataFormat(TQorFormat* value) { FDataFormat->Assign(value); }
    TQorFloatFormat* TotalFormat() const { return FTotalFormat.get(); }
    void SetTotalFormat(TQorFloatFormat* value) { FTotalFormat->Assign(value); }

private:
    // Both formats are created with the holder and owned by it, so the getters never return null.
    std::unique_ptr<TQorFormat> FDataFormat = std::make_unique<TQorFormat>();
    std::unique_ptr<TQorFloatFormat> FTotalFormat = std::make_unique<TQorFloatFormat>();
};

// Registers both formats as object properties; the streamer writes each changed setting as a
// DataFormat.X or TotalFormat.X line.
KEM_CLASS_IMPL(TFormatHolder)
{
    p.Object("DataFormat", &TFormatHolder::DataFormat, &TFormatHolder::SetDataFormat);
    p.Object("TotalFormat", &TFormatHolder::TotalFormat, &TFormatHolder::SetTotalFormat);
}

TEST(QorFormat, StreamsAsASubObjectWithoutDefaults)
{
    TFormatHolder holder(nullptr);
    holder.SetName(QStringLiteral("Holder"));
    // With every setting at its default, only the object header and end line are written.
    EXPECT_EQ(WriteComponentText(&holder), QStringLiteral("object Holder: TFormatHolder\nend\n"));

    holder.DataFormat()->SetDisplayFormat(QStringLiteral("#,##0.00"));
    holder.DataFormat()->SetTextCase(tcUpper);
    holder.DataFormat()->SetFloatFormat(ffFixed);
    holder.DataFormat()->SetDigits(3);
    holder.DataFormat()->SetSuppressNulls(true);
    // ffGeneral is written for TotalFormat because that format's default is ffNumber; the same
    // value on DataFormat would be left out.
    holder.TotalFormat()->SetFloatFormat(ffGeneral);
    holder.TotalFormat()->SetWidth(10);
    holder.TotalFormat()->SetCurrencyDecimals(true);
    const QString text = WriteComponentText(&holder);
    // DataFormat's Width 15 and TotalFormat's Digits 2 are defaults, so neither line appears.
    EXPECT_EQ(text,
        QStringLiteral("object Holder: TFormatHolder\n"
                       "  DataFormat.DisplayFormat = '#,##0.00'\n"
                       "  DataFormat.TextCase = tcUpper\n"
                       "  DataFormat.SuppressNulls = True\n"
                       "  DataFormat.FloatFormat = ffFixed\n"
                       "  DataFormat.Digits = 3\n"
                       "  TotalFormat.Width = 10\n"
                       "  TotalFormat.UseCurrencyDecimals = True\n"
                       "  TotalFormat.FloatFormat = ffGeneral\n"
                       "end\n"));

    TFormatHolder copy(nullptr);
    // Reading the text back restores the written settings and leaves the omitted ones at their
    // constructor defaults, such as Width 15 and Digits 2.
    ReadComponentText(text, &copy);
    EXPECT_EQ(copy.DataFormat()->DisplayFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(copy.DataFormat()->TextCase(), tcUpper);
    EXPECT_EQ(copy.DataFormat()->FloatFormat(), ffFixed);
    EXPECT_EQ(copy.DataFormat()->Digits(), 3);
    EXPECT_TRUE(copy.DataFormat()->SuppressNulls());
    EXPECT_EQ(copy.DataFormat()->Width(), 15);
    EXPECT_EQ(copy.TotalFormat()->FloatFormat(), ffGeneral);
    EXPECT_EQ(copy.TotalFormat()->Digits(), 2);
    EXPECT_EQ(copy.TotalFormat()->Width(), 10);
    EXPECT_TRUE(copy.TotalFormat()->UseCurrencyDecimals());
}

} // namespace
