// Format and FmtLoadStr: values formatted by specifiers ("%d", "%.2f", "%s").
#include "platform/rtl/Format.h"

#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatDecimal.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/StringTable.h"

#include <QMetaType>

#include <cstdint>
#include <optional>

namespace {

// %1 takes the whole format string, not only the specifier that failed.
constexpr const char* SInvalidFormat = "Format '%1' invalid or incompatible with argument";
constexpr const char* SArgumentMissing = "No argument for format '%1'";
// Widths and precisions above this are refused rather than allocated.
constexpr int kMaxWidth = 100000;

// Holds references to the caller's format, arguments and settings for a single Run. FNext is the
// argument cursor, shared by the reads of values, '*' widths, precisions and indexes.
class Formatter {
public:
    Formatter(const QString& fmt, const QVariantList& args, const TFormatSettings& s)
        : FFmt(fmt),
          FArgs(args),
          FSettings(s)
    {
    }

    // Text outside specifiers is copied as it is. A lone '%' at the end reaches Specifier with
    // nothing left and raises EConvertError.
    QString Run()
    {
        QString out;
        qsizetype i = 0;
        while (i < FFmt.size()) {
            const QChar c = FFmt.at(i++);
            if (c != u'%') {
                out += c;
            } else if (i < FFmt.size() && FFmt.at(i) == u'%') {
                out += u'%';
                ++i;
            } else {
                out += Specifier(i);
            }
        }
        return out;
    }

private:
    [[noreturn]] void Invalid() const { throw EConvertError(QString::fromLatin1(SInvalidFormat).arg(FFmt)); }

    const QVariant& NextArg()
    {
        // FNext can be negative after an index taken from a negative '*' argument.
        if (FNext < 0 || FNext >= FArgs.size())
            throw EConvertError(QString::fromLatin1(SArgumentMissing).arg(FFmt));
        return FArgs.at(FNext++);
    }

    // A run of digits or '*' at i; nothing when neither is there.
    std::optional<int64_t> Number(qsizetype& i)
    {
        // '*' takes its value from the next argument, which must be of an integer kind; Specifier
        // checks its range.
        if (i < FFmt.size() && FFmt.at(i) == u'*') {
            ++i;
            const std::optional<int64_t> value = IntegerOf(NextArg());
            if (!value)
                Invalid();
            return value;
        }
        int64_t value = 0;
        bool any = false;
        // Only ASCII digits count, and other Unicode digits end the run. Checking after each digit
        // refuses values above kMaxWidth before int64_t could overflow.
        while (i < FFmt.size() && FFmt.at(i).isDigit() && FFmt.at(i).unicode() < 128) {
            value = value * 10 + (FFmt.at(i).unicode() - '0');
            if (value > kMaxWidth)
                Invalid();
            any = true;
            ++i;
        }
        return any ? std::optional<int64_t>(value) : std::nullopt;
    }

    static std::optional<int64_t> IntegerOf(const QVariant& v)
    {
        // Signed and narrow unsigned types widen to int64_t. 64-bit unsigned values above
        // INT64_MAX, floating types, strings and every other type give nothing.
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::SChar: return v.toLongLong();
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar: return v.toLongLong();
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            if (v.toULongLong() > static_cast<quint64>(INT64_MAX))
                return std::nullopt;
            return v.toLongLong();
        default: return std::nullopt;
        }
    }

    // The argument's bits as an unsigned number of its own width.
    static std::optional<quint64> UnsignedOf(const QVariant& v)
    {
        // Int, Short and SChar go through 32 bits, so -1 prints as FFFFFFFF; Long and LongLong
        // take 64 bits, giving sixteen F's.
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::SChar: return static_cast<quint32>(v.toInt());
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar: return v.toUInt();
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULong:
        case QMetaType::ULongLong: return v.toULongLong();
        default: return std::nullopt;
        }
    }

    std::optional<TFloatRec> DecimalOf(const QVariant& v) const
    {
        // Only Double, Float and Currency are accepted, so an integer argument for e f g n m
        // raises.
        switch (v.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float: return FloatToDecimal(v.toDouble());
        default:
            if (v.metaType() == QMetaType::fromType<Currency>())
                return CurrToDecimal(v.value<Currency>());
            return std::nullopt;
        }
    }

    QString Specifier(qsizetype& i)
    {
        // A leading number followed by ':' is an argument index; otherwise it is the width.
        // "%1:5d" sets FNext to 1 and the width to 5.
        std::optional<int64_t> first = Number(i);
        if (first && i < FFmt.size() && FFmt.at(i) == u':') {
            ++i;
            // Later specifiers without an index go on from this argument.
            FNext = static_cast<int>(*first);
            first.reset();
        }
        bool left = false;
        // '-' is read only before the width, so in "%5-d" the '-' is taken as the type and raises.
        if (!first && i < FFmt.size() && FFmt.at(i) == u'-') {
            left = true;
            ++i;
        }
        const std::optional<int64_t> width = first ? first : Number(i);
        std::optional<int64_t> precision;
        if (i < FFmt.size() && FFmt.at(i) == u'.') {
            ++i;
            // "%.d" with no digits means precision 0.
            precision = Number(i);
            if (!precision)
                precision = 0;
        }
        if (i >= FFmt.size())
            Invalid();
        // The type letter is case-insensitive, so "%D" works as "%d".
        const QChar type = FFmt.at(i++).toLower();
        if ((width && (*width > kMaxWidth)) || (precision && *precision > kMaxWidth))
            Invalid();
        // A negative width or precision from '*' counts as none.
        const int w = width && *width > 0 ? static_cast<int>(*width) : 0;
        std::optional<int> p;
        if (precision && *precision >= 0)
            p = static_cast<int>(*precision);
        // The value's argument is read after any '*' arguments: Format("%*d", {5, 42}) gives "
        // 42". Text longer than the width is not cut.
        const QString text = Convert(type, p);
        return left ? text.leftJustified(w, u' ') : text.rightJustified(w, u' ');
    }

    QString Convert(QChar type, std::optional<int> precision)
    {
        const QVariant& arg = NextArg();
        switch (type.unicode()) {
        case 'd': {
            const std::optional<int64_t> value = IntegerOf(arg);
            QString digits;
            bool negative = false;
            if (value) {
                negative = *value < 0;
                // Negating in unsigned arithmetic gives the magnitude of INT64_MIN without
                // overflow.
                digits = QString::number(negative ? 0 - static_cast<quint64>(*value) : static_cast<quint64>(*value));
            } else if (arg.metaType().id() == QMetaType::ULongLong || arg.metaType().id() == QMetaType::ULong) {
                digits = QString::number(arg.toULongLong());
            } else {
                Invalid();
            }
            // The sign goes before the zero padding: -5 with "%.3d" gives "-005".
            digits = digits.rightJustified(precision.value_or(0), u'0');
            return negative ? u'-' + digits : digits;
        }
        case 'u':
        case 'x': {
            const std::optional<quint64> value = UnsignedOf(arg);
            if (!value)
                Invalid();
            const QString digits = type == u'u' ? QString::number(*value) : QString::number(*value, 16).toUpper();
            // 255 with "%.4x" gives "00FF".
            return digits.rightJustified(precision.value_or(0), u'0');
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': {
            const std::optional<TFloatRec> rec = DecimalOf(arg);
            if (!rec)
                Invalid();
            // An amount carries 19 exact digits; a double is read to 18.
            const int full = arg.metaType() == QMetaType::fromType<Currency>() ? 19 : 18;
            switch (type.unicode()) {
            // e and g take precision as significant digits, 15 by default, with at least three
            // exponent digits. f, n and m take it as decimals on the full digit count, with m
            // defaulting to the locale's currency decimals.
            case 'e': return FormatDecimal(*rec, ffExponent, precision.value_or(15), 3, FSettings);
            case 'g': return FormatDecimal(*rec, ffGeneral, precision.value_or(15), 3, FSettings);
            case 'f': return FormatDecimal(*rec, ffFixed, full, precision.value_or(2), FSettings);
            case 'n': return FormatDecimal(*rec, ffNumber, full, precision.value_or(2), FSettings);
            default:
                return FormatDecimal(*rec, ffCurrency, full, precision.value_or(FSettings.CurrencyDecimals), FSettings);
            }
        }
        case 's': {
            QString text;
            if (arg.metaType().id() == QMetaType::QString)
                text = arg.toString();
            else if (arg.metaType().id() == QMetaType::QChar)
                text = QString(arg.toChar());
            else
                Invalid();
            // Precision keeps that many leading characters.
            return precision ? text.left(*precision) : text;
        }
        case 'p': {
            quintptr address = 0;
            // A void* argument prints its address and a nullptr argument prints zeros; any other
            // type raises.
            if (arg.metaType().id() == QMetaType::VoidStar)
                address = reinterpret_cast<quintptr>(arg.value<void*>());
            else if (arg.metaType().id() != QMetaType::Nullptr)
                Invalid();
            // One hex digit per half byte of a pointer, 16 for 8-byte pointers.
            return QString::number(address, 16).toUpper().rightJustified(2 * sizeof(void*), u'0');
        }
        // Invalid never returns, so no case falls off the end of the function.
        default: Invalid();
        }
    }

    const QString& FFmt;
    const QVariantList& FArgs;
    const TFormatSettings& FSettings;
    int FNext = 0;
};

} // namespace

QString Format(const QString& fmt, const QVariantList& args, const TFormatSettings& settings)
{
    // Each call builds a fresh Formatter, so the argument cursor always starts at 0.
    return Formatter(fmt, args, settings).Run();
}

QString FmtLoadStr(int id, const QVariantList& args, const TFormatSettings& settings)
{
    // The loaded text serves as the format, so its specifiers consume `args`.
    return Format(LoadStr(id), args, settings);
}
