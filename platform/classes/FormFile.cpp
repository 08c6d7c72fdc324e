// Reading a form file: its start checked before the rest is read, its size bounded.
#include "platform/classes/FormFile.h"

#include "platform/classes/Streaming.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

#include <QIODevice>

#include <algorithm>

namespace {

// What is read and checked before anything else: room for the blank lines that may
// stand before a form's first word.
constexpr qint64 StartPiece = qint64(64) << 10;
constexpr qint64 ReadPiece = qint64(1) << 20;

enum class TFormStart { Form, Other, Open };

// The code point at pos, a surrogate pair taken whole.
char32_t CodePointAt(const QString& text, qsizetype pos)
{
    const QChar c = text[pos];
    if (c.isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[pos + 1]);
    return c.unicode();
}

// How text starts, as the parser reads it: with a word that opens a top-level object,
// with anything else (on line), or open: blank so far, or a word that the end of text
// cuts while more may follow (complete is false).
TFormStart FormStart(const QString& text, bool complete, int& line)
{
    line = 1;
    qsizetype pos = 0;
    for (; pos < text.size() && text[pos].isSpace(); ++pos)
        if (text[pos] == u'\n')
            ++line;
    if (pos == text.size())
        return TFormStart::Open;
    const QStringView rest = QStringView(text).mid(pos);
    for (const char* keyword : {"object", "inherited", "inline"}) {
        const QLatin1String word(keyword);
        if (rest.size() < word.size()) {
            if (!complete && word.startsWith(rest, Qt::CaseInsensitive))
                return TFormStart::Open;
            continue;
        }
        if (!rest.startsWith(word, Qt::CaseInsensitive))
            continue;
        const qsizetype after = pos + word.size();
        if (after == text.size())
            return complete ? TFormStart::Form : TFormStart::Open;
        return IsFormIdentChar(CodePointAt(text, after), false) ? TFormStart::Other : TFormStart::Form;
    }
    return TFormStart::Other;
}

// Reads on until bytes holds size bytes or the device has no more; true at its end.
bool ReadUpTo(QIODevice& device, const QString& fileName, QByteArray& bytes, qint64 size)
{
    while (bytes.size() < size) {
        const qsizetype start = bytes.size();
        const qsizetype wanted = start + qsizetype(std::min(ReadPiece, size - start));
        // Room grows by doubling, so that a large file is not copied a piece at a time.
        if (bytes.capacity() < wanted)
            bytes.reserve(qsizetype(std::min<qint64>(size, std::max(wanted, 2 * bytes.capacity()))));
        bytes.resize(wanted);
        const qint64 read = device.read(bytes.data() + start, bytes.size() - start);
        if (read < 0)
            throw EReadError(QStringLiteral("Cannot read file %1: %2").arg(fileName, device.errorString()));
        bytes.resize(start + qsizetype(read));
        if (read == 0)
            return true;
    }
    return false;
}

[[noreturn]] void TooLarge(const QString& fileName)
{
    throw EReadError(QStringLiteral("%1 is larger than %2 MB, the most a form file may hold")
                         .arg(fileName)
                         .arg(MaxFormFileSize >> 20));
}

} // namespace

QByteArray ReadFormFile(QIODevice& device, const QString& fileName)
{
    QByteArray bytes;
    const bool whole = ReadUpTo(device, fileName, bytes, StartPiece);
    int line = 1;
    TFormStart start = FormStart(DecodeFormText(bytes), whole, line);
    if (start != TFormStart::Other && !whole) {
        if (!device.isSequential() && device.size() > MaxFormFileSize)
            TooLarge(fileName);
        if (!ReadUpTo(device, fileName, bytes, MaxFormFileSize + 1))
            TooLarge(fileName);
        // Nothing but blanks came first: the whole text tells.
        if (start == TFormStart::Open)
            start = FormStart(DecodeFormText(bytes), true, line);
    }
    if (start == TFormStart::Other)
        throw EReadError(QStringLiteral("%1 is not a form file (line %2)").arg(fileName).arg(line));
    if (start == TFormStart::Open)
        throw EReadError(QStringLiteral("%1 is empty").arg(fileName));
    return bytes;
}
