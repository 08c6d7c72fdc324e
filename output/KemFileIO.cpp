// Field codecs of the page file's records.
#include "output/KemFileIO.h"

#include "output/KemFileError.h"

#include "platform/rtl/Encodings.h"
#include "platform/rtl/Exceptions.h"

namespace KemFileIO {

namespace {

[[noreturn]] void DoesNotFit(std::int64_t value, const char* what, int low, int high)
{
    // For example "A coordinate of 40000 does not fit its 16-bit field of the page file (-32768 to
    // 32767)".
    throw EWriteError(QStringLiteral("A %1 of %2 does not fit its 16-bit field of the page file (%3 to %4)")
                          .arg(QString::fromLatin1(what))
                          .arg(value)
                          .arg(low)
                          .arg(high));
}

} // namespace

std::int16_t SmallIntField(std::int64_t value, const char* what)
{
    // The check runs on the 64-bit value before the cast, so 40000 raises instead of wrapping to
    // -25536.
    if (value < INT16_MIN || value > INT16_MAX)
        DoesNotFit(value, what, INT16_MIN, INT16_MAX);
    return static_cast<std::int16_t>(value);
}

std::uint16_t WordField(std::int64_t value, const char* what)
{
    // Negative values fail too: -1 raises rather than becoming 65535.
    if (value < 0 || value > UINT16_MAX)
        DoesNotFit(value, what, 0, UINT16_MAX);
    return static_cast<std::uint16_t>(value);
}

void CheckSmallInts(std::initializer_list<std::int64_t> values, const char* what)
{
    // The returned values are dropped and the first value out of range raises, so a caller can
    // check a whole record before writing any of it.
    for (std::int64_t v : values)
        SmallIntField(v, what);
}

void CheckRect(const TRect& rect) { CheckSmallInts({rect.left, rect.top, rect.right, rect.bottom}, "coordinate"); }

qint64 Left(TStream& stream)
{
    const qint64 left = stream.Size() - stream.Position();
    // A position past the end counts as nothing left, not as a negative amount.
    return left < 0 ? 0 : left;
}

void Need(TStream& stream, qint64 bytes, const char* what)
{
    // A negative count, which a signed count field of a file can hold, is rejected just like one
    // that is too large.
    if (bytes < 0 || bytes > Left(stream)) {
        throw EKemFileError::Damaged(
            QStringLiteral("%1 of %2 bytes passes the end of the file").arg(QString::fromLatin1(what)).arg(bytes));
    }
}

TRect ReadRect(TStream& stream)
{
    TRect r;
    r.left = stream.ReadData<std::int16_t>();
    r.top = stream.ReadData<std::int16_t>();
    r.right = stream.ReadData<std::int16_t>();
    r.bottom = stream.ReadData<std::int16_t>();
    return r;
}

void WriteRect(TStream& stream, const TRect& rect)
{
    // All four coordinates are checked before the first one is written, so a rect that fails
    // writes nothing.
    CheckRect(rect);
    stream.WriteData(static_cast<std::int16_t>(rect.left));
    stream.WriteData(static_cast<std::int16_t>(rect.top));
    stream.WriteData(static_cast<std::int16_t>(rect.right));
    stream.WriteData(static_cast<std::int16_t>(rect.bottom));
}

namespace {

// count bytes of text: ANSI before 5.0, UTF-16LE from 5.0.
void ReadText(TStream& stream, float version, qint64 count, QString& text)
{
    Need(stream, count, "a text");
    if (version < 5.0f) {
        // This is allocated only after Need has confirmed that count bytes are left.
        QByteArray bytes(count, Qt::Uninitialized);
        stream.ReadBuffer(bytes.data(), count);
        text = DecodeText(bytes, TEncoding::Ansi);
        return;
    }
    // Each UTF-16 unit takes two bytes: 10 bytes give 5 characters, while 9 bytes cannot be a
    // text.
    if (count % 2 != 0)
        throw EKemFileError::Damaged(QStringLiteral("a text of %1 bytes is not UTF-16").arg(count));
    text.resize(count / 2);
    // The raw bytes are read straight into the string's storage of count / 2 units.
    stream.ReadBuffer(text.data(), count);
}

} // namespace

void ReadStringInto(TStream& stream, float version, QString& text)
{
    // The 16-bit count cannot be negative; the 32-bit one can, and Need then rejects it.
    const qint64 count = version < 4.0f ? stream.ReadData<std::uint16_t>() : stream.ReadData<std::int32_t>();
    ReadText(stream, version, count, text);
}

void ReadTextInto(TStream& stream, float version, qint64 count, QString& text)
{
    ReadText(stream, version, count, text);
}

QString ReadString(TStream& stream, float version)
{
    QString text;
    ReadStringInto(stream, version, text);
    return text;
}

void WriteString(TStream& stream, const QString& text)
{
    // This always writes the layout read from 5.0 on: the byte count, then the UTF-16 units.
    stream.WriteData(static_cast<std::int32_t>(text.size() * 2));
    stream.WriteBuffer(text.utf16(), text.size() * 2);
}

void ReadPCharTextInto(TStream& stream, float version, QString& text)
{
    const qint64 count = stream.ReadData<std::int32_t>();
    // The field counts characters, so from 5.0 it is doubled into bytes: 7 characters are 14
    // bytes. Before 5.0 each character is one byte.
    ReadText(stream, version, version < 5.0f ? count : count * 2, text);
}

QString ReadPCharText(TStream& stream, float version)
{
    QString text;
    ReadPCharTextInto(stream, version, text);
    return text;
}

void WritePCharText(TStream& stream, const QChar* text, int count)
{
    // A negative count writes an empty text, which is the count field alone.
    if (count < 0)
        count = 0;
    stream.WriteData(static_cast<std::int32_t>(count));
    stream.WriteBuffer(text, qint64(count) * 2);
}

void ReadStream(TStream& stream, TStream& target)
{
    const qint64 count = stream.ReadData<std::int32_t>();
    // The count is checked before copying, so a damaged count never copies past the stream's end.
    Need(stream, count, "embedded data");
    if (count > 0)
        target.CopyFrom(stream, count);
}

void WriteStream(TStream& stream, TStream& source)
{
    const qint64 size = source.Size();
    // This raises before the count is written, so nothing of the record reaches the stream.
    if (size > INT32_MAX)
        throw EWriteError(QStringLiteral("Embedded data of %1 bytes is too large for a page file").arg(size));
    stream.WriteData(static_cast<std::int32_t>(size));
    if (size > 0)
        stream.CopyFrom(source, 0);
}

} // namespace KemFileIO
