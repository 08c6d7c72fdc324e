// String helpers: ANSI (Windows-1252) text, case, trimming and searching.
#include "platform/rtl/Strings.h"

#include <QList>

#include <array>

namespace {

// Code points of the bytes 0x80-0x9F; the five bytes Windows-1252 leaves
// unassigned map to the C1 control of the same value so that they round-trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

// Code points below 0x80 and from 0xA0 to 0xFF are their own byte; others are looked up in the
// table, where position i stands for byte 0x80 + i; anything else becomes '?'.
char AnsiByte(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Only ASCII letters change, by 32: 'a' (0x61) becomes 'A' (0x41).
QChar AsciiUpper(QChar c) { return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c; }

QChar AsciiLower(QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c; }

// Reduces any integer to -1, 0 or 1: Sign(-7) is 0 - 1 = -1.
int Sign(int v) { return (v > 0) - (v < 0); }

} // namespace

QByteArray AnsiEncode(const QString& text)
{
    // One byte per UTF-16 unit is the most needed; the truncate below shortens it when surrogate
    // pairs shrink to one '?', so "a" plus a pair gives 2 bytes from 3 units.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone surrogate is not a pair and goes to AnsiByte, which yields '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // a supplementary character is one unrepresentable character
            *dst++ = '?';
        } else {
            *dst++ = AnsiByte(c.unicode());
        }
    }
    out.truncate(dst - out.data());
    return out;
}

QString AnsiDecode(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        *dst++ = (b >= 0x80 && b < 0xA0) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return out;
}

QString UpperCase(const QString& s)
{
    QString out = s;
    // Only ASCII letters are changed; AnsiUpperCase uses Qt's full Unicode mapping instead.
    for (QChar& c : out)
        c = AsciiUpper(c);
    return out;
}

QString LowerCase(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        c = AsciiLower(c);
    return out;
}

QString AnsiUpperCase(const QString& s) { return s.toUpper(); }

QString AnsiLowerCase(const QString& s) { return s.toLower(); }

// Qt's comparison result is reduced to -1, 0 or 1.
int CompareStr(const QString& a, const QString& b) { return Sign(QString::compare(a, b, Qt::CaseSensitive)); }

int CompareText(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Case is folded for ASCII letters only, one UTF-16 unit at a time.
        const int d = AsciiUpper(a.at(i)).unicode() - AsciiUpper(b.at(i)).unicode();
        if (d != 0)
            return Sign(d);
    }
    // When the shared part matches, the shorter string is less: "ab" against "ABC" gives Sign(2 -
    // 3) = -1.
    return Sign(static_cast<int>(a.size() - b.size()));
}

bool SameText(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (qsizetype i = 0; i < a.size(); ++i)
        if (pa[i] != pb[i] && AsciiUpper(pa[i]) != AsciiUpper(pb[i]))
            return false;
    return true;
}

int AnsiCompareStr(const QString& a, const QString& b)
{
    const int folded = AnsiCompareText(a, b);
    if (folded != 0)
        return folded;
    // Same letters: the first case difference decides, lower case first.
    return -CompareStr(a, b);
}

int AnsiCompareText(const QString& a, const QString& b) { return Sign(QString::compare(a, b, Qt::CaseInsensitive)); }

bool AnsiSameText(const QString& a, const QString& b) { return AnsiCompareText(a, b) == 0; }

QString Trim(const QString& s) { return TrimLeft(TrimRight(s)); }

QString TrimLeft(const QString& s)
{
    qsizetype i = 0;
    // Every character up to U+0020 is trimmed, control characters included.
    while (i < s.size() && s.at(i) <= u' ')
        ++i;
    return s.mid(i);
}

QString TrimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) <= u' ')
        --n;
    return s.left(n);
}

int Pos(const QString& substr, const QString& s)
{
    if (substr.isEmpty())
        return 0;
    // 1-based: indexOf's -1 for no match becomes 0; an empty substring also gives 0.
    return static_cast<int>(s.indexOf(substr)) + 1;
}

QString Copy(const QString& s, qint64 index, qint64 count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return {};
    // index is 1-based and count is cut to what remains: Copy("hello", 4, 10) takes mid(3, 2),
    // "lo".
    return s.mid(index - 1, std::min<qint64>(count, s.size() - (index - 1)));
}

QString IntToStr(qint64 value) { return QString::number(value); }

QString UnsignedToHex(quint64 value, int digits)
{
    // Upper-case hex padded with zeros on the left to digits; a longer result is not cut: 255 with
    // 4 digits gives "00FF".
    return QString::number(value, 16).toUpper().rightJustified(digits, u'0');
}

bool IsValidIdent(const QString& ident)
{
    if (ident.isEmpty())
        return false;
    for (qsizetype i = 0; i < ident.size(); ++i) {
        const char16_t c = ident.at(i).unicode();
        const bool alpha = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        // A letter or underscore is allowed anywhere, a digit only after the first character; only
        // ASCII counts.
        if (!(alpha || (i > 0 && digit)))
            return false;
    }
    return true;
}

bool IsFormIdentChar(char32_t c, bool first)
{
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_')
        return true;
    if (c >= u'0' && c <= u'9')
        return !first;
    if (c < 0x80)
        return false;
    // Beyond ASCII, letters may appear anywhere, while marks and digits are allowed only after the
    // first character.
    return QChar::isLetter(c) || (!first && (QChar::isMark(c) || QChar::isDigit(c)));
}

bool IsValidFormIdent(const QString& ident)
{
    if (ident.isEmpty())
        return false;
    bool first = true;
    // toUcs4 joins surrogate pairs, so each code point is tested once.
    for (const char32_t c : ident.toUcs4()) {
        if (!IsFormIdentChar(c, first))
            return false;
        first = false;
    }
    return true;
}

QString AnsiQuotedStr(const QString& s, QChar quote)
{
    QString out;
    out.reserve(s.size() + 2);
    out.append(quote);
    for (const QChar c : s) {
        out.append(c);
        // Each quote inside is doubled, which ExtractQuoted in StringList.cpp undoes: a'b with '
        // becomes 'a''b'.
        if (c == quote)
            out.append(quote);
    }
    out.append(quote);
    return out;
}

QString QuotedStr(const QString& s) { return AnsiQuotedStr(s, u'\''); }

QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern, TReplaceFlags flags)
{
    // An empty pattern leaves the string unchanged.
    if (oldPattern.isEmpty())
        return s;
    const Qt::CaseSensitivity cs = (flags & rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString out;
    qsizetype from = 0;
    while (from <= s.size()) {
        const qsizetype at = s.indexOf(oldPattern, from, cs);
        if (at < 0)
            break;
        out += QStringView(s).mid(from, at - from);
        out += newPattern;
        // Searching resumes after the match, so replacement text is never rescanned: "aXbX" with X
        // to "-" and rfReplaceAll gives "a-b-".
        from = at + oldPattern.size();
        // Without rfReplaceAll only the first match is replaced.
        if (!(flags & rfReplaceAll))
            break;
    }
    out += QStringView(s).mid(from);
    return out;
}
