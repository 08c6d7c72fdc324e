// Formatting of floating-point values by a picture pattern ("#,##0.00").
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/FloatFormat.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Fixed sections beyond this many digits before the point give the general text.
constexpr int kMaxFixedIntegerDigits = 18;
// Scientific sections round to their count of '0' and '#' places, held between 1 and this many
// significant digits.
constexpr int kMaxScientificDigits = 18;

// Either quote character opens literal text, and only the same character closes it, so an
// apostrophe inside double quotes stays literal.
bool IsQuote(QChar c) { return c == u'"' || c == u'\''; }

// The pattern split at ';' outside quoted text; at most three sections count.
struct TSections {
    // Views into the caller's pattern, which must outlive them; sections that are never reached
    // stay empty views.
    std::array<QStringView, 3> Text;
    int Count = 1;
};

// A ';' inside quotes belongs to the section. At the third ';' the scan stops and the rest is
// dropped: "0;(0);-" gives three sections, and "0;" gives two, the second empty.
TSections Sections(QStringView format)
{
    TSections out;
    qsizetype start = 0;
    QChar quote;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (IsQuote(c)) {
            quote = c;
        } else if (c == u';') {
            out.Text[out.Count - 1] = format.sliced(start, i - start);
            if (out.Count == 3)
                return out;
            ++out.Count;
            start = i + 1;
        }
    }
    // The text after the last ';', or the whole pattern when there is none, closes the current
    // section.
    out.Text[out.Count - 1] = format.sliced(start);
    return out;
}

// What a section asks for, read ahead of the output pass.
struct Layout {
    int integerPlaces = 0;    // '0' and '#' before the point
    int requiredInteger = 0;  // places from the first '0' before the point on
    int fractionPlaces = 0;   // '0' and '#' after the point
    int requiredFraction = 0; // places up to the last '0' after the point
    bool thousands = false;
    bool scientific = false;
};

// E+ E- e+ e- at position i.
bool IsExponentAt(QStringView section, qsizetype i)
{
    const QChar c = section.at(i);
    return (c == u'E' || c == u'e') && i + 1 < section.size()
        && (section.at(i + 1) == u'+' || section.at(i + 1) == u'-');
}

// Quoted text is skipped, a second '.' changes nothing, and a ',' anywhere turns separators on.
// "#,#00.0#0#" gives 4 integer places with 2 required, and 4 fraction places with 3 required.
Layout Analyse(QStringView section)
{
    Layout layout;
    bool point = false;
    int firstZero = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (IsQuote(c)) {
            const qsizetype end = section.indexOf(c, i + 1);
            i = end < 0 ? section.size() : end;
        } else if (c == u'0' || c == u'#') {
            if (point) {
                ++layout.fractionPlaces;
                if (c == u'0')
                    layout.requiredFraction = layout.fractionPlaces;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = layout.integerPlaces;
                ++layout.integerPlaces;
            }
        } else if (c == u'.') {
            point = true;
        } else if (c == u',') {
            layout.thousands = true;
        } else if (IsExponentAt(section, i)) {
            layout.scientific = true;
            // Characters after the exponent marker are exponent digits or literal text, not
            // places.
            break;
        }
    }
    if (firstZero >= 0)
        layout.requiredInteger = layout.integerPlaces - firstZero;
    return layout;
}

// The section's rounding of the value.
TFloatRec Rounded(const TFloatRec& rec, const Layout& layout, int precision)
{
    // Each place of a scientific section holds one significant digit, so "0.00E+00" rounds to 3
    // digits.
    if (layout.scientific)
        return RoundDecimal(rec, std::clamp(layout.integerPlaces + layout.fractionPlaces, 1, kMaxScientificDigits));
    // Exponent counts the digits before the point, so Exponent + fractionPlaces digits keep the
    // section's decimals. 123.456 under "0.00" has Exponent 3 and rounds to 5 digits, 123.46. The
    // count never goes beyond `precision`.
    return RoundDecimal(rec, std::min(precision, rec.Exponent + layout.fractionPlaces));
}

class SectionWriter {
public:
    SectionWriter(QStringView section, const Layout& layout, const TFloatRec& r, const TFormatSettings& s)
        : FSection(section),
          FLayout(layout),
          FSettings(s)
    {
        // Scientific: the digits shift so that the places before the point are all filled.
        const qsizetype point = layout.scientific ? layout.integerPlaces : r.Exponent;
        // Leading zeros make up the required places that the digits do not fill. 5 under "000" has
        // one digit before the point, so two zeros go first; a value below 1 counts as having no
        // digits there.
        const qsizetype padding = layout.requiredInteger - std::max<qsizetype>(point, 0);
        if (padding > 0)
            FInteger.fill(u'0', padding);
        AppendDigits(FInteger, r, 0, point);
        AppendDigits(FFraction, r, point, std::max<qsizetype>(point, r.Digits.size()));
        // The exponent moves by the number of places filled. 12345 under "0.00E+00" rounds to 123
        // with Exponent 5, giving integer "1", fraction "23" and exponent 4, so "1.23E+04". A zero
        // value gets exponent 0.
        if (layout.scientific)
            FExponent = r.IsZero() ? 0 : r.Exponent - layout.integerPlaces;
        // Optional '#' places past the digits print nothing, while '0' places up to
        // requiredFraction print zeros.
        FFractionShown = std::max<int>(layout.requiredFraction, static_cast<int>(FFraction.size()));
        // Leaves room for one separator per three integer digits, plus a few characters of
        // exponent.
        FOut.reserve(section.size() + FInteger.size() * 4 / 3 + FFractionShown + 8);
    }

    // Walks the section once and writes places, separators and literals in pattern order, so
    // "00-00" with 1234 gives "12-34". Once the exponent is written, any later '0', '#', '.' and
    // ',' are written as literal characters.
    QString Write()
    {
        bool point = false;
        bool exponentDone = false;
        int integerPlace = 0;
        int fractionPlace = 0;
        for (qsizetype i = 0; i < FSection.size(); ++i) {
            const QChar c = FSection.at(i);
            if (IsQuote(c)) {
                const qsizetype end = FSection.indexOf(c, i + 1);
                const qsizetype stop = end < 0 ? FSection.size() : end;
                // Quoted text goes out without its quotes; an unclosed quote runs to the end of
                // the section.
                FOut += FSection.sliced(i + 1, stop - i - 1);
                i = stop;
            } else if (!exponentDone && (c == u'0' || c == u'#')) {
                if (point)
                    FractionPlace(++fractionPlace);
                else
                    IntegerPlace(integerPlace++);
            } else if (!exponentDone && c == u'.') {
                if (!point) {
                    point = true;
                    // With no places before the point, all integer digits go out at the point, so
                    // ".00" with 12.5 gives "12.50".
                    if (FLayout.integerPlaces == 0)
                        IntegerDigits(0, FInteger.size());
                    // The separator is left out when no fraction digit will show: "0.##" with 3
                    // gives "3".
                    if (FFractionShown > 0)
                        FOut += FSettings.DecimalSeparator;
                }
            } else if (!exponentDone && c == u',') {
                // Only switches thousand separators on.
            } else if (!exponentDone && FLayout.scientific && IsExponentAt(FSection, i)) {
                i = WriteExponent(i);
                exponentDone = true;
            } else {
                FOut += c;
            }
        }
        return FOut;
    }

private:
    // Digits [from, to) of the integer part, with separators after them as they fall due.
    void IntegerDigits(qsizetype from, qsizetype to)
    {
        // A separator follows a digit when the number of digits to its right is a positive
        // multiple of three. For "1234567" that is after the 1 and the 4, giving "1,234,567".
        const qsizetype n = FInteger.size();
        for (qsizetype k = from; k < to; ++k) {
            FOut += FInteger.at(k);
            const qsizetype left = n - 1 - k;
            if (FLayout.thousands && !FLayout.scientific && left > 0 && left % 3 == 0
                && !FSettings.ThousandSeparator.isNull())
                FOut += FSettings.ThousandSeparator;
        }
    }

    // The place `index` counted from the left of the places before the point; the
    // first one also takes the digits that have no place of their own.
    void IntegerPlace(int index)
    {
        const qsizetype n = FInteger.size();
        const qsizetype position = FLayout.integerPlaces - 1 - index; // from the right
        // The leftmost place also takes every digit that has no place of its own. "#,##0" with
        // 1234567 has 4 places: the first writes "1,234", and the other three write 5, 6 and 7.
        if (index == 0) {
            IntegerDigits(0, std::max<qsizetype>(0, n - position));
        } else if (position < n) {
            IntegerDigits(n - 1 - position, n - position);
        }
    }

    void FractionPlace(int place)
    {
        if (place <= FFractionShown)
            FOut += place <= FFraction.size() ? FFraction.at(place - 1) : QChar(u'0');
    }

    qsizetype WriteExponent(qsizetype i)
    {
        // '-' appears for any negative exponent and '+' only for "E+" or "e+"; the letter keeps
        // the pattern's case.
        const bool plus = FSection.at(i + 1) == u'+';
        FOut += FSection.at(i);
        if (FExponent < 0)
            FOut += u'-';
        else if (plus)
            FOut += u'+';
        qsizetype j = i + 2;
        int minDigits = 0;
        // Up to four '0's after the sign set the least number of exponent digits: "E+00" with
        // exponent 4 gives "E+04", and "E-0" gives "E4".
        while (j < FSection.size() && FSection.at(j) == u'0' && minDigits < 4) {
            ++minDigits;
            ++j;
        }
        FOut += QString::number(std::abs(FExponent)).rightJustified(minDigits, u'0');
        // Returns the index of the last character used, so the caller's ++i moves past it.
        return j - 1;
    }

    const QStringView FSection;
    const Layout FLayout;
    const TFormatSettings& FSettings;
    QString FInteger;
    QString FFraction;
    int FFractionShown = 0;
    int FExponent = 0;
    QString FOut;
};

} // namespace

QString FormatDecimalPattern(
    const QString& format, const TFloatRec& rec, int precision, const TFormatSettings& settings)
{
    // Infinities, NaN and an empty pattern give the general text with `precision` digits.
    if (!rec.IsFinite() || format.isEmpty())
        return FormatDecimal(rec, ffGeneral, precision, 0, settings);
    const TSections sections = Sections(format);
    const Layout first = Analyse(sections.Text[0]);
    const TFloatRec firstRounded = Rounded(rec, first, precision);

    // The first section's rounding picks the section. The third is used when the value rounds to
    // zero there, and the second for a negative value that does not; each only when present and
    // not empty. Otherwise the first is used.
    int chosen = 0;
    if (firstRounded.IsZero() && sections.Count == 3 && !sections.Text[2].isEmpty())
        chosen = 2;
    else if (rec.Negative && !firstRounded.IsZero() && sections.Count >= 2 && !sections.Text[1].isEmpty())
        chosen = 1;

    const QStringView section = sections.Text[chosen];
    const Layout layout = chosen == 0 ? first : Analyse(section);
    TFloatRec r = chosen == 0 ? firstRounded : Rounded(rec, layout, precision);
    // A fixed section with more than 18 digits before the point gives the general text.
    if (!layout.scientific && r.Exponent > kMaxFixedIntegerDigits)
        return FormatDecimal(rec, ffGeneral, precision, 0, settings);
    // Only the first section gets a '-' added. A negative section writes its own sign as literal
    // text, so "0;(0)" with -5 gives "(5)".
    const bool minus = chosen == 0 && r.Negative;
    r.Negative = false;
    QString text = SectionWriter(section, layout, r, settings).Write();
    if (minus)
        text.prepend(u'-');
    return text;
}

QString FormatFloat(const QString& format, double value, const TFormatSettings& settings)
{
    return FormatDecimalPattern(format, FloatToDecimal(value), 15, settings);
}

QString FormatCurr(const QString& format, Currency value, const TFormatSettings& settings)
{
    return FormatDecimalPattern(format, CurrToDecimal(value), 19, settings);
}
