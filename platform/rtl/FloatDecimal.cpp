#include "platform/rtl/FloatDecimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

void Normalise(TFloatRec& rec)
{
    qsizetype lead = 0;
    while (lead < rec.Digits.size() && rec.Digits.at(lead) == '0')
        ++lead;
    rec.Digits.remove(0, lead);
    rec.Exponent -= static_cast<int>(lead);
    while (!rec.Digits.isEmpty() && rec.Digits.back() == '0')
        rec.Digits.chop(1);
    if (rec.Digits.isEmpty()) {
        rec.Exponent = 0;
        rec.Negative = false;
    }
}

} // namespace

TFloatRec FloatToDecimal(double value)
{
    TFloatRec rec;
    if (std::isnan(value)) {
        rec.Kind = TFloatRec::FloatKind::NaN;
        return rec;
    }
    if (std::isinf(value)) {
        rec.Kind = value > 0 ? TFloatRec::FloatKind::PositiveInfinity : TFloatRec::FloatKind::NegativeInfinity;
        return rec;
    }
    rec.Negative = std::signbit(value);
    char buffer[64];
    // d.ddddddddddddddddde+XXX: 18 significant digits, correctly rounded.
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    const char* e = buffer;
    while (*e != 'e')
        ++e;
    rec.Digits.append(buffer[0]);
    rec.Digits.append(buffer + 2, static_cast<int>(e - buffer - 2));
    rec.Exponent = std::atoi(e + 1) + 1;
    Normalise(rec);
    return rec;
}

TFloatRec CurrToDecimal(Currency value)
{
    TFloatRec rec;
    const int64_t raw = value.Raw();
    rec.Negative = raw < 0;
    // The magnitude of the smallest amount does not fit int64_t; unsigned does.
    uint64_t magnitude = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    QByteArray digits;
    do {
        digits.prepend(static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    rec.Digits = digits;
    rec.Exponent = static_cast<int>(digits.size()) - 4;
    Normalise(rec);
    return rec;
}

TFloatRec RoundDecimal(const TFloatRec& rec, int count)
{
    if (!rec.IsFinite() || count >= rec.Digits.size())
        return rec;
    TFloatRec out = rec;
    if (count < 0) {
        out.Digits.clear();
        Normalise(out);
        return out;
    }
    const bool up = rec.Digits.at(count) >= '5';
    out.Digits.truncate(count);
    if (up) {
        int i = count - 1;
        while (i >= 0 && out.Digits.at(i) == '9') {
            out.Digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            out.Digits[i] = static_cast<char>(out.Digits.at(i) + 1);
        } else {
            out.Digits.prepend('1');
            out.Exponent += 1;
        }
    }
    Normalise(out);
    return out;
}
