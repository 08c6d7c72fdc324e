#include "platform/rtl/FloatFormat.h"

#include "platform/rtl/FloatDecimal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {

constexpr int kMaxPrecision = 18;
// The currency string around the amount, by CurrencyFormat and by NegCurrFormat;
// '$' stands for the currency string and '1' for the amount.
constexpr const char* kPositiveCurrency[4] = {"$1", "1$", "$ 1", "1 $"};
constexpr const char* kNegativeCurrency[16] = {"($1)", "-$1", "$-1", "$1-", "(1$)", "-1$",
    "1-$", "1$-", "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

QString SpecialText(const TFloatRec& rec)
{
    switch (rec.Kind) {
    case TFloatRec::FloatKind::NaN:
        return QStringLiteral("NAN");
    case TFloatRec::FloatKind::PositiveInfinity:
        return QStringLiteral("INF");
    default:
        return QStringLiteral("-INF");
    }
}

QString Digit(const TFloatRec& rec, int index)
{
    return index >= 0 && index < rec.Digits.size() ? QString(QChar::fromLatin1(rec.Digits.at(index)))
                                                  : QStringLiteral("0");
}

// The digits before the point, "" when below 1.
QString IntegerDigits(const TFloatRec& rec)
{
    QString out;
    for (int i = 0; i < rec.Exponent; ++i)
        out += Digit(rec, i);
    return out;
}

// The digits after the point, as far as the last significant one.
QString FractionDigits(const TFloatRec& rec)
{
    QString out;
    for (int i = std::min(rec.Exponent, 0); i < 0; ++i)
        out += u'0';
    for (qsizetype i = std::max(rec.Exponent, 0); i < rec.Digits.size(); ++i)
        out += QChar::fromLatin1(rec.Digits.at(i));
    return out;
}

QString Grouped(const QString& digits, QChar separator)
{
    if (separator.isNull())
        return digits;
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        out += digits.at(i);
        const qsizetype left = n - 1 - i;
        if (left > 0 && left % 3 == 0)
            out += separator;
    }
    return out;
}

QString ExponentText(int exponent, int minDigits, bool plus)
{
    QString out = u'E' + QString();
    if (exponent < 0)
        out += u'-';
    else if (plus)
        out += u'+';
    out += QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
    return out;
}

QString Signed(const TFloatRec& rec, const QString& body)
{
    return rec.Negative ? u'-' + body : body;
}

// d.dddE[-]x with the digits of an already rounded value.
QString Scientific(const TFloatRec& r, int minDigits, bool plus, int mantissaDigits,
    const TFormatSettings& s)
{
    QString mantissa = Digit(r, 0);
    QString rest;
    for (int i = 1; i < mantissaDigits; ++i)
        rest += Digit(r, i);
    if (!rest.isEmpty())
        mantissa += s.DecimalSeparator + rest;
    const int exponent = r.IsZero() ? 0 : r.Exponent - 1;
    return Signed(r, mantissa + ExponentText(exponent, minDigits, plus));
}

QString General(const TFloatRec& rec, int precision, int digits, const TFormatSettings& s)
{
    const TFloatRec r = RoundDecimal(rec, precision);
    if (r.IsZero())
        return QStringLiteral("0");
    if (r.Exponent > precision || r.Exponent < -3)
        return Scientific(r, digits, false, static_cast<int>(r.Digits.size()), s);
    QString body = IntegerDigits(r);
    if (body.isEmpty())
        body = QStringLiteral("0");
    const QString fraction = FractionDigits(r);
    if (!fraction.isEmpty())
        body += s.DecimalSeparator + fraction;
    return Signed(r, body);
}

QString Placed(const QString& pattern, const QString& amount, const QString& symbol)
{
    QString out;
    for (const QChar c : pattern) {
        if (c == u'$')
            out += symbol;
        else if (c == u'1')
            out += amount;
        else
            out += c;
    }
    return out;
}

} // namespace

QString FormatDecimal(const TFloatRec& rec, TFloatFormat format, int precision, int digits,
    const TFormatSettings& s)
{
    if (!rec.IsFinite())
        return SpecialText(rec);
    precision = std::clamp(precision, 1, kMaxPrecision + 1);
    switch (format) {
    case ffGeneral:
        return General(rec, precision, std::clamp(digits, 0, 4), s);
    case ffExponent:
        return Scientific(RoundDecimal(rec, precision), std::clamp(digits, 0, 4), true, precision, s);
    case ffFixed:
    case ffNumber:
    case ffCurrency:
        break;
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
    if (digits > 0)
        whole += s.DecimalSeparator + FractionDigits(r).leftJustified(digits, u'0');
    if (format != ffCurrency)
        return Signed(r, whole);
    const char* pattern = r.Negative ? kNegativeCurrency[std::clamp(s.NegCurrFormat, 0, 15)]
                                     : kPositiveCurrency[std::clamp(s.CurrencyFormat, 0, 3)];
    return Placed(QString::fromLatin1(pattern), whole, s.CurrencyString);
}

QString FloatToStr(double value, const TFormatSettings& settings)
{
    return FloatToStrF(value, ffGeneral, 15, 0, settings);
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits,
    const TFormatSettings& settings)
{
    return FormatDecimal(FloatToDecimal(value), format, std::min(precision, kMaxPrecision), digits, settings);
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
