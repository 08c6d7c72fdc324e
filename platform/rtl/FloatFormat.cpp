// Text of floating-point values: general, fixed and pattern formats.
#include "platform/rtl/FloatFormat.h"

#include "platform/rtl/FloatDecimal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

constexpr int kMaxPrecision = 18;
// The currency string around the amount, by CurrencyFormat and by NegCurrFormat;
// '$' stands for the currency string and '1' for the amount.
constexpr const char* kPositiveCurrency[4] = {"$1", "1$", "$ 1", "1 $"};
constexpr const char* kNegativeCurrency[16] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$", "1-$", "1$-", "-1 $", "-$ 1",
    "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

QString SpecialText(const TFloatRec& rec)
{
    switch (rec.Kind) {
    case TFloatRec::FloatKind::NaN: return QStringLiteral("NAN");
    case TFloatRec::FloatKind::PositiveInfinity: return QStringLiteral("INF");
    default: return QStringLiteral("-INF");
    }
}

// The digits before the point, "" when below 1.
QString IntegerDigits(const TFloatRec& rec)
{
    QString out;
    AppendDigits(out, rec, 0, rec.Exponent);
    return out;
}

QString Grouped(const QString& digits, QChar separator)
{
    const qsizetype n = digits.size();
    if (separator.isNull() || n <= 3)
        return digits;
    QString out;
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        out += digits.at(i);
        const qsizetype left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += separator;
    }
    return out;
}

void AppendExponent(QString& out, int exponent, int minDigits, bool plus)
{
    out += u'E';
    if (exponent < 0)
        out += u'-';
    else if (plus)
        out += u'+';
    const QString digits = QString::number(std::abs(exponent));
    for (qsizetype i = digits.size(); i < minDigits; ++i)
        out += u'0';
    out += digits;
}

QString Signed(const TFloatRec& rec, QString body)
{
    if (rec.Negative)
        body.prepend(u'-');
    return body;
}

// d.dddE[-]x with the digits of an already rounded value.
QString Scientific(const TFloatRec& r, int minDigits, bool plus, int mantissaDigits, const TFormatSettings& s)
{
    QString out;
    out.reserve(mantissaDigits + 8);
    if (r.Negative)
        out += u'-';
    AppendDigits(out, r, 0, 1);
    if (mantissaDigits > 1) {
        out += s.DecimalSeparator;
        AppendDigits(out, r, 1, mantissaDigits);
    }
    AppendExponent(out, r.IsZero() ? 0 : r.Exponent - 1, minDigits, plus);
    return out;
}

QString General(const TFloatRec& rec, int precision, int digits, const TFormatSettings& s)
{
    const TFloatRec r = RoundDecimal(rec, precision);
    if (r.IsZero())
        return QStringLiteral("0");
    if (r.Exponent > precision || r.Exponent < -3)
        return Scientific(r, digits, false, static_cast<int>(r.Digits.size()), s);
    // A sign, at most 19 digits, a point and at most three zeros after it: written in
    // place, as this text is made for every float value shown.
    char16_t buffer[48];
    char16_t* p = buffer;
    const qsizetype count = r.Digits.size();
    const auto digit = [&](qsizetype i) { return i >= 0 && i < count ? char16_t(r.Digits.at(i)) : u'0'; };
    if (r.Negative)
        *p++ = u'-';
    if (r.Exponent > 0)
        for (qsizetype i = 0; i < r.Exponent; ++i)
            *p++ = digit(i);
    else
        *p++ = u'0';
    if (count > r.Exponent) {
        *p++ = s.DecimalSeparator.unicode();
        for (qsizetype i = r.Exponent; i < count; ++i)
            *p++ = digit(i);
    }
    return QString(reinterpret_cast<const QChar*>(buffer), p - buffer);
}

QString Placed(const char* pattern, const QString& amount, const QString& symbol)
{
    QString out;
    out.reserve(amount.size() + symbol.size() + 3);
    for (const char* c = pattern; *c != 0; ++c) {
        if (*c == '$')
            out += symbol;
        else if (*c == '1')
            out += amount;
        else
            out += QLatin1Char(*c);
    }
    return out;
}

} // namespace

QString FormatDecimal(const TFloatRec& rec, TFloatFormat format, int precision, int digits, const TFormatSettings& s)
{
    if (!rec.IsFinite())
        return SpecialText(rec);
    precision = std::clamp(precision, 1, kMaxPrecision + 1);
    switch (format) {
    case ffGeneral: return General(rec, precision, std::clamp(digits, 0, 4), s);
    case ffExponent: return Scientific(RoundDecimal(rec, precision), std::clamp(digits, 0, 4), true, precision, s);
    case ffFixed:
    case ffNumber:
    case ffCurrency: break;
    }
    digits = std::clamp(digits, 0, kMaxPrecision);
    const TFloatRec r = RoundDecimal(rec, std::min(precision, rec.Exponent + digits));
    if (r.Exponent > precision)
        return General(rec, precision, 0, s);
    QString whole = IntegerDigits(r);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    if (format != ffFixed)
        whole = Grouped(whole, s.ThousandSeparator);
    if (digits > 0) {
        // The fraction as far as the last digit, padded with zeros to `digits` places.
        whole.reserve(whole.size() + 1 + std::max<qsizetype>(digits, r.Digits.size() - r.Exponent));
        whole += s.DecimalSeparator;
        AppendDigits(whole, r, r.Exponent, std::max<qsizetype>(r.Exponent + digits, r.Digits.size()));
    }
    if (format != ffCurrency)
        return Signed(r, std::move(whole));
    const char* pattern = r.Negative ? kNegativeCurrency[std::clamp(s.NegCurrFormat, 0, 15)]
                                     : kPositiveCurrency[std::clamp(s.CurrencyFormat, 0, 3)];
    return Placed(pattern, whole, s.CurrencyString);
}

QString FloatToStr(double value, const TFormatSettings& settings)
{
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings)
{
    precision = std::min(precision, kMaxPrecision);
    // The general text of 15 digits, which every float value answers for each record,
    // from the shortest digits where they are no more than those 15.
    if (format == ffGeneral && precision == 15)
        if (const std::optional<TFloatRec> rec = FloatToShortDecimal(value))
            return FormatDecimal(*rec, format, precision, digits, settings);
    return FormatDecimal(FloatToDecimal(value), format, precision, digits, settings);
}

QString CurrToStr(Currency value, const TFormatSettings& settings)
{
    // The general text of an amount is never scientific (at most 15 digits before the
    // point, none beyond the fourth decimal), so the digits are written straight from
    // the integer: this text is what every currency field answers for each record.
    const int64_t raw = value.Raw();
    uint64_t magnitude = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    auto fraction = static_cast<unsigned>(magnitude % Currency::Scale);
    uint64_t whole = magnitude / Currency::Scale;
    char16_t buffer[32];
    char16_t* const end = buffer + std::size(buffer);
    char16_t* p = end;
    if (fraction != 0) {
        int places = 4;
        for (; fraction % 10 == 0; fraction /= 10)
            --places;
        for (; places > 0; --places, fraction /= 10)
            *--p = static_cast<char16_t>(u'0' + fraction % 10);
        *--p = settings.DecimalSeparator.unicode();
    }
    do {
        *--p = static_cast<char16_t>(u'0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    if (raw < 0)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

QString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings)
{
    // An amount has at most 19 digits, all of them exact.
    const int precision = format == ffExponent ? 15 : 19;
    return FormatDecimal(CurrToDecimal(value), format, precision, digits, settings);
}
