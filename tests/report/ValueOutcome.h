/*
 * Helpers for tests of typed values, which compare each operation's Outcome: a value of one of the
 * access types, a stream's bytes, or the kind of exception raised. Capture runs an operation and
 * turns its exception into a Raises kind. Describe renders an Outcome for failure messages. Stored
 * reads a value's stored content by its dynamic type. The Maker functions build a fresh value of a
 * chosen type holding a given value, and Utf16WithMark builds UTF-16 bytes to feed blobs.
 */
#pragma once

#include "tests/support/QStringPrinter.h"

#include "platform/rtl/Currency.h"
#include "platform/rtl/Exceptions.h"
#include "report/QorConst.h"
#include "report/QorCurr.h"
#include "report/QorData.h"
#include "report/QorFloat.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <variant>

// What an operation on a typed value gave: a value of one of the access types, the
// bytes of a stream, or the kind of exception it raised.
enum class Raises { Abstract, Convert, BlobText, InvalidOp, Overflow, InvalidCast, InvalidArgument };

using Outcome = std::variant<QString, int, double, Currency, bool, QByteArray, Raises>;

// Builds a currency outcome straight from its raw integer, with no rounding through a double.
inline Outcome Cur(int64_t raw) { return Currency::FromRaw(raw); }

inline std::string Describe(const Outcome& o)
{
    struct {
        std::string operator()(const QString& s) const { return "string \"" + s.toStdString() + '"'; }
        std::string operator()(int i) const { return "integer " + std::to_string(i); }
        // Seventeen significant digits make two doubles that differ only in their last bits print
        // differently.
        std::string operator()(double d) const { return "float " + QString::number(d, 'g', 17).toStdString(); }
        std::string operator()(Currency c) const { return "currency raw " + std::to_string(c.Raw()); }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(const QByteArray& b) const { return "bytes " + b.toHex(' ').toStdString(); }
        std::string operator()(Raises r) const
        {
            // Indexed by the Raises value, so this list must keep the enum's order.
            static const char* const names[] = {"EAbstractError", "EConvertError", "blob AsString error", "EInvalidOp",
                "EOverflow", "EInvalidCast", "EInvalidArgument"};
            return std::string("raises ") + names[int(r)];
        }
    } visitor;
    return std::visit(visitor, o);
}

// Runs op and classifies an exception by its kind; messages of the kinds with fixed
// texts are checked on the way.
inline Outcome Capture(const std::function<Outcome()>& op)
{
    try {
        return op();
    } catch (const EAbstractError& e) {
        // Only the standard abstract-error text maps to Abstract; any other message comes back as
        // a string, so a comparison shows it.
        return e.Message() == QLatin1String(SAbstractError) ? Outcome(Raises::Abstract) : Outcome(e.Message());
    } catch (const EConvertError&) {
        return Raises::Convert;
    } catch (const EInvalidOp&) {
        return Raises::InvalidOp;
    } catch (const EOverflow&) {
        return Raises::Overflow;
    } catch (const EInvalidCast&) {
        return Raises::InvalidCast;
    } catch (const EInvalidArgument&) {
        return Raises::InvalidArgument;
    } catch (const Exception& e) {
        if (e.Message() == QLatin1String(SQorBlobAsString))
            return Raises::BlobText;
        // Any other exception becomes a string that matches no expected outcome, so the test fails
        // and shows the message.
        return QStringLiteral("unexpected exception: ") + e.Message();
    }
}

// The stored value of a typed value, read without conversion.
inline Outcome Stored(TQorData& v)
{
    if (auto* s = dynamic_cast<TQorString*>(&v))
        return s->ValueString();
    if (auto* i = dynamic_cast<TQorInteger*>(&v))
        return i->ValueInteger();
    if (auto* d = dynamic_cast<TQorDateTime*>(&v))
        return d->ValueDateTime();
    if (auto* b = dynamic_cast<TQorBoolean*>(&v))
        return b->ValueBoolean();
    if (auto* f = dynamic_cast<TQorFloat*>(&v))
        return f->ValueFloat();
    if (auto* c = dynamic_cast<TQorCurrency*>(&v))
        return c->ValueCurrency();
    // Any other type is read as a blob, and its stream's bytes are copied whole.
    auto* blob = dynamic_cast<TQorBlob*>(&v);
    TMemoryStream& stream = *blob->ValueStream();
    return QByteArray(static_cast<const char*>(stream.Memory()), stream.Size());
}

using Maker = std::function<std::unique_ptr<TQorData>()>;

// Each call of the Maker builds a new value, so every operation starts from its own copy; fill is
// captured by value.
template <class T, class F>
Maker With(F fill)
{
    return [fill] {
        auto v = std::make_unique<T>();
        fill(*v);
        return std::unique_ptr<TQorData>(std::move(v));
    };
}

inline Maker Str(const QString& s)
{
    return With<TQorString>([s](TQorString& v) { v.SetValueString(s); });
}
inline Maker Int(int i)
{
    return With<TQorInteger>([i](TQorInteger& v) { v.SetValueInteger(i); });
}
inline Maker Date(double d)
{
    return With<TQorDateTime>([d](TQorDateTime& v) { v.SetValueDateTime(d); });
}
inline Maker Bool(bool b)
{
    return With<TQorBoolean>([b](TQorBoolean& v) { v.SetValueBoolean(b); });
}
inline Maker Flt(double d)
{
    return With<TQorFloat>([d](TQorFloat& v) { v.SetValueFloat(d); });
}
inline Maker Curr(int64_t raw)
{
    return With<TQorCurrency>([raw](TQorCurrency& v) { v.SetValueCurrency(Currency::FromRaw(raw)); });
}

template <class T>
Maker BlobOf(const QByteArray& bytes)
{
    // The value is filled through SetAsStream from a stream over the given bytes.
    return With<T>([bytes](T& v) {
        TBytesStream source(bytes);
        v.SetAsStream(&source);
    });
}

// The FF FE mark comes first, then each UTF-16 code unit with its low byte first; for example, "A"
// gives FF FE 41 00.
inline QByteArray Utf16WithMark(const QString& s)
{
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : s) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}
