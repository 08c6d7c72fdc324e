// The text encodings that string lists and string streams read and write.
#include "platform/rtl/Encodings.h"

#include "platform/rtl/Strings.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Unicode stands for UTF-16 little-endian and BigEndianUnicode for UTF-16 big-endian; the byte
// orders match the marks EncodingPreamble gives.
QStringConverter::Encoding QtEncoding(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Utf8: return QStringConverter::Utf8;
    case TEncoding::Unicode: return QStringConverter::Utf16LE;
    case TEncoding::BigEndianUnicode: return QStringConverter::Utf16BE;
    case TEncoding::Ansi: break;
    }
    return QStringConverter::Latin1; // not reached: ANSI has its own table
}

} // namespace

QByteArray EncodeText(const QString& text, TEncoding encoding)
{
    if (encoding == TEncoding::Ansi)
        return AnsiEncode(text);
    // Without the WriteBom flag the encoder writes no byte-order mark, so the bytes are the text
    // alone and EncodingPreamble gives the mark separately.
    QStringEncoder encoder(QtEncoding(encoding), QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString DecodeText(const QByteArray& bytes, TEncoding encoding)
{
    if (encoding == TEncoding::Ansi)
        return AnsiDecode(bytes);
    // Stateless: a byte-order mark in the data stays part of the text.
    QStringDecoder decoder(
        QtEncoding(encoding), QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QByteArray EncodingPreamble(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case TEncoding::Unicode: return QByteArray("\xFF\xFE", 2);
    case TEncoding::BigEndianUnicode: return QByteArray("\xFE\xFF", 2);
    case TEncoding::Ansi: break;
    }
    return {};
}

// Bytes shorter than a mark match none, so empty input answers fallback with preambleSize 0; for
// example FF FE 41 00 answers Unicode with preambleSize 2.
TEncoding DetectEncoding(const QByteArray& bytes, TEncoding fallback, int& preambleSize)
{
    for (const TEncoding e : {TEncoding::Utf8, TEncoding::Unicode, TEncoding::BigEndianUnicode}) {
        const QByteArray bom = EncodingPreamble(e);
        if (bytes.startsWith(bom)) {
            preambleSize = static_cast<int>(bom.size());
            return e;
        }
    }
    // preambleSize is set on both paths, so a caller need not set it first.
    preambleSize = 0;
    return fallback;
}
