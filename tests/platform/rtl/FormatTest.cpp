/*
 * Tests Format, which expands printf-style specifiers in a format string against a QVariantList of
 * arguments and the format settings, and FmtLoadStr, which does the same for a registered
 * string-table entry. One table covers width, precision, left alignment, explicit argument indexes
 * and star arguments. A second table and the missing-argument test pin the exact EConvertError
 * messages. Unless settings are passed, the results follow the process-wide US English settings,
 * which is where the commas, points and dollar signs in the expected text come from.
 */
#include "platform/rtl/Format.h"

#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringTable.h"
#include "tests/support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Turns a Latin-1 C string into the format and calls the overload that takes no explicit settings.
QString F(const char* fmt, const QVariantList& args) { return Format(QString::fromLatin1(fmt), args); }

} // namespace

TEST(Format, SpecifierTable)
{
    // Worked rows: "%6.4d" with 42 pads to four digits, giving 0042, then to width 6. "%u" of int
    // -1 prints as 32-bit unsigned, giving 4294967295, while qint64 -1 gives the 64-bit maximum.
    // "%m" of a negative number uses the parenthesised form. After the explicit index in "%1:s", a
    // plain %s takes the next index, 2, which gives "b c a". A negative star width, as in -3,
    // produces no padding.
    const struct {
        const char* fmt;
        QVariantList args;
        const char* text;
    } cases[] = {
        {"plain", {}, "plain"},
        {"100%%", {}, "100%"},
        {"%d", {42}, "42"},
        {"%d", {-42}, "-42"},
        {"%5d|", {42}, "   42|"},
        {"%-5d|", {42}, "42   |"},
        {"%.4d", {-42}, "-0042"},
        {"%6.4d", {42}, "  0042"},
        {"%d", {qint64(-9223372036854775807LL - 1)}, "-9223372036854775808"},
        {"%d", {quint64(18446744073709551615ULL)}, "18446744073709551615"},
        {"%u", {42u}, "42"},
        {"%u", {-1}, "4294967295"},
        {"%u", {qint64(-1)}, "18446744073709551615"},
        {"%x", {255}, "FF"},
        {"%.4x", {255}, "00FF"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%X", {qint64(-2)}, "FFFFFFFFFFFFFFFE"},
        {"%s", {QStringLiteral("abc")}, "abc"},
        {"%.2s", {QStringLiteral("abc")}, "ab"},
        {"[%5s]", {QStringLiteral("ab")}, "[   ab]"},
        {"[%-5s]", {QStringLiteral("ab")}, "[ab   ]"},
        {"[%1s]", {QStringLiteral("abc")}, "[abc]"},
        {"%s", {QChar(u'z')}, "z"},
        {"%f", {1234.5678}, "1234.57"},
        {"%.0f", {2.5}, "3"},
        {"%.3f", {-0.5}, "-0.500"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {-0.00012}, "-1.20E-004"},
        {"%g", {1234.5}, "1234.5"},
        {"%g", {1e20}, "1E020"},
        {"%.3g", {1234.5}, "1.23E003"},
        {"%n", {1234567.891}, "1,234,567.89"},
        {"%.0n", {1234567.891}, "1,234,568"},
        {"%m", {-1234.5}, "($1,234.50)"},
        {"%.0m", {1234.5}, "$1,235"},
        {"%m", {QVariant::fromValue(Currency::FromRaw(12345))}, "$1.23"},
        {"%.4f", {QVariant::fromValue(Currency::FromRaw(-12345))}, "-1.2345"},
        {"%f", {1.5f}, "1.50"},
        {"%1:s %0:s", {QStringLiteral("a"), QStringLiteral("b")}, "b a"},
        {"%1:s %s %0:s", {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, "b c a"},
        {"%*d|", {4, 7}, "   7|"},
        {"%-*d|", {4, 7}, "7   |"},
        {"%.*f", {1, 2.25}, "2.3"},
        {"%*.*f", {6, 1, 2.25}, "   2.3"},
        {"%*d|", {-3, 7}, "7|"},
        {"%p", {QVariant::fromValue<void*>(nullptr)}, "0000000000000000"},
        {"%p", {QVariant::fromValue(reinterpret_cast<void*>(0xABCD))}, "000000000000ABCD"},
        {"%D and %S", {5, QStringLiteral("x")}, "5 and x"},
    };
    // The format string is streamed on failure so the failing row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(F(c.fmt, c.args), QString::fromLatin1(c.text)) << c.fmt;
}

// Every row must throw EConvertError whose message quotes the whole format string. The rows
// include type mismatches such as a bool or double for %d, an unknown %q, a trailing bare %, a
// width of a million, a star width of a billion, a non-integer star argument and a null QVariant.
TEST(Format, MismatchesRaiseConvertErrors)
{
    const struct {
        const char* fmt;
        QVariantList args;
    } cases[] = {
        {"%d", {QStringLiteral("1")}},
        {"%d", {1.5}},
        {"%d", {true}},
        {"%s", {1}},
        {"%f", {1}},
        {"%x", {1.0}},
        {"%p", {1}},
        {"%q", {1}},
        {"%", {1}},
        {"abc%5", {1}},
        {"%*d", {QStringLiteral("4"), 1}},
        {"%.*f", {1.5, 1.0}},
        {"%1000000d", {1}},
        {"%*d", {1000000000, 1}},
        {"%s", {QVariant()}},
        {"%d", {QStringLiteral("a")}},
    };
    // ADD_FAILURE runs only when F returns normally; any exception other than EConvertError
    // escapes the catch and fails the test through gtest.
    for (const auto& c : cases) {
        try {
            F(c.fmt, c.args);
            ADD_FAILURE() << c.fmt;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(),
                QStringLiteral("Format '%1' invalid or incompatible with argument").arg(QString::fromLatin1(c.fmt)));
        }
    }
}

// Each format needs a second argument, but only one is given. "%s%*d" runs out at the star width
// and "%2:s" names index 2 of a one-element list. The message wording differs from the mismatch
// message.
TEST(Format, MissingArgumentsRaiseConvertErrors)
{
    for (const char* fmt : {"%s %s", "%2:s", "%s%*d", "%s%.*f"}) {
        try {
            F(fmt, {QStringLiteral("a")});
            ADD_FAILURE() << fmt;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("No argument for format '%1'").arg(QString::fromLatin1(fmt)));
        }
    }
}

// Explicit settings replace the process-wide ones. With %n, 1234.5 becomes 1.234,50 using two
// decimals. With %m, 2.25 is cut to CurrencyDecimals 1, giving 2,3, and CurrencyFormat 3 places
// EUR after a space.
TEST(Format, UsesTheGivenSettings)
{
    TFormatSettings s = TFormatSettings::USEnglish();
    s.DecimalSeparator = u',';
    s.ThousandSeparator = u'.';
    s.CurrencyString = QStringLiteral("EUR");
    s.CurrencyFormat = 3;
    s.CurrencyDecimals = 1;
    EXPECT_EQ(Format(QStringLiteral("%n|%m"), {1234.5, 2.25}, s), QStringLiteral("1.234,50|2,3 EUR"));
}

TEST(Format, FmtLoadStrFormatsAStringTableEntry)
{
    // The IDs are registered just for this test. 990099 has no entry and FmtLoadStr returns an
    // empty QString rather than throwing. The entry "%s" given no arguments still raises
    // EConvertError.
    RegisterStringTable({{990001, u"Page %d of %d"}, {990002, u"%s"}});
    EXPECT_EQ(FmtLoadStr(990001, {3, 12}), QStringLiteral("Page 3 of 12"));
    EXPECT_EQ(FmtLoadStr(990099, {1}), QString());
    EXPECT_THROW(FmtLoadStr(990002, {}), EConvertError);
}
