// The decimal digits of a floating-point value, for formatting.
#include "platform/rtl/FloatDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <cstdint>
#include <limits>

namespace {

// The record of the digits [begin, end), leading and trailing zeros taken off;
// `exponent` places the point after the first of them.
TFloatRec RecordOf(const char* begin, const char* end, int exponent, bool negative)
{
    TFloatRec rec;
    const char* first = begin;
    while (first != end && *first == '0')
        ++first;
    const char* last = end;
    while (last != first && last[-1] == '0')
        --last;
    if (first == last)
        return rec;
    rec.Digits = TDecimalDigits(first, last - first);
    rec.Exponent = exponent - static_cast<int>(first - begin);
    rec.Negative = negative;
    return rec;
}

} // namespace

TFloatRec FloatToDecimal(double value)
{
    if (std::isnan(value)) {
        TFloatRec rec;
        rec.Kind = TFloatRec::FloatKind::NaN;
        return rec;
    }
    if (std::isinf(value)) {
        TFloatRec rec;
        rec.Kind = value > 0 ? TFloatRec::FloatKind::PositiveInfinity : TFloatRec::FloatKind::NegativeInfinity;
        return rec;
    }
    // d.ddddddddddddddddde+XXX: 18 significant digits, correctly rounded.
    char buffer[64];
    const auto printed
        = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 17);
    const char* e = std::find(buffer, printed.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), printed.ptr, exponent);
    // The point goes; the first digit moves next to the others.
    buffer[1] = buffer[0];
    return RecordOf(buffer + 1, e, exponent + 1, std::signbit(value));
}

std::optional<TFloatRec> FloatToShortDecimal(double value)
{
    if (value == 0)
        return TFloatRec();
    // Within half a unit in the last place of a normal double lies only one number of 15
    // significant digits; subnormals carry too few bits for that.
    const double magnitude = std::fabs(value);
    if (!(magnitude >= std::numeric_limits<double>::min()))
        return std::nullopt;
    // Amounts and counts have few decimals: the first whole number n with n / 10^k equal
    // to the value (the division rounds correctly, so n * 10^-k reads back as the value)
    // gives its digits.
    constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    for (int k = 0; k < int(std::size(kPowers)); ++k) {
        const double scaled = std::nearbyint(magnitude * kPowers[k]);
        if (scaled >= 1e15)
            break;
        if (scaled / kPowers[k] != magnitude)
            continue;
        char buffer[24];
        char* const end = buffer + sizeof buffer;
        char* p = end;
        for (auto n = static_cast<uint64_t>(scaled); n != 0; n /= 10)
            *--p = static_cast<char>('0' + n % 10);
        return RecordOf(p, end, static_cast<int>(end - p) - k, std::signbit(value));
    }
    return std::nullopt;
}

TFloatRec CurrToDecimal(Currency value)
{
    const int64_t raw = value.Raw();
    // The magnitude of the smallest amount does not fit int64_t; unsigned does.
    uint64_t magnitude = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    char buffer[24];
    char* const end = buffer + sizeof buffer;
    char* p = end;
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    return RecordOf(p, end, static_cast<int>(end - p) - 4, raw < 0);
}

TFloatRec RoundDecimal(const TFloatRec& rec, int count)
{
    if (!rec.IsFinite() || count >= rec.Digits.size())
        return rec;
    if (count < 0)
        return TFloatRec();
    char buffer[TDecimalDigits::Capacity + 1];
    char* const digits = buffer + 1; // room for a carry into a new first digit
    std::copy_n(rec.Digits.constData(), count, digits);
    char* first = digits;
    int exponent = rec.Exponent;
    if (rec.Digits.at(count) >= '5') {
        int i = count - 1;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            digits[i] = static_cast<char>(digits[i] + 1);
        } else {
            *--first = '1';
            exponent += 1;
        }
    }
    return RecordOf(first, digits + count, exponent, rec.Negative);
}

void AppendDigits(QString& out, const TFloatRec& rec, qsizetype from, qsizetype to)
{
    if (from >= to)
        return;
    const qsizetype size = rec.Digits.size();
    const qsizetype start = out.size();
    out.resize(start + (to - from), u'0');
    QChar* p = out.data() + start;
    for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min(to, size); ++i)
        p[i - from] = QChar::fromLatin1(rec.Digits.at(i));
}
