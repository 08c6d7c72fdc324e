// File names as the system holds them: bytes, which need not be UTF-8.
#include "platform/rtl/SystemFileNames.h"

namespace {

// The surrogate that carries byte b is EscapeBase + b (b is 0x80 or more: ASCII is UTF-8).
constexpr char16_t EscapeBase = 0xDC00;

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at bytes (count of them left), or 0: a stray
// byte, an overlong form, a surrogate or a code point beyond U+10FFFF.
qsizetype SequenceLength(const unsigned char* bytes, qsizetype count)
{
    const unsigned char lead = bytes[0];
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (count < length || bytes[1] < low || bytes[1] > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i)
        if (!Continuation(bytes[i]))
            return 0;
    return length;
}

bool IsEscape(QStringView text, qsizetype i)
{
    const char16_t c = text[i].unicode();
    return c >= EscapeBase + 0x80 && c <= EscapeBase + 0xFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

} // namespace

QString FileNameFromSystem(const QByteArray& name)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.constData());
    QString text;
    qsizetype run = 0; // where the valid UTF-8 not yet decoded starts
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype length = SequenceLength(bytes + i, name.size() - i);
        if (length > 0) {
            i += length;
            continue;
        }
        text += QString::fromUtf8(name.constData() + run, i - run);
        text += QChar(char16_t(EscapeBase + bytes[i]));
        run = ++i;
    }
    return text + QString::fromUtf8(name.constData() + run, name.size() - run);
}

QByteArray SystemFileName(const QString& name)
{
    QByteArray bytes;
    qsizetype run = 0; // where the text not yet encoded starts
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!IsEscape(name, i))
            continue;
        bytes += QStringView(name).mid(run, i - run).toUtf8();
        bytes += char(name[i].unicode() - EscapeBase);
        run = i + 1;
    }
    return bytes + QStringView(name).mid(run).toUtf8();
}
