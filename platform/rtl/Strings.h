// String helpers: ANSI (Windows-1252) text, case, trimming and searching.
#pragma once

#include <QByteArray>
#include <QString>

#include <concepts>
#include <type_traits>

// ANSI text is Windows-1252; characters it cannot hold become '?'.
QByteArray AnsiEncode(const QString& text);
QString AnsiDecode(const QByteArray& bytes);

// Case mapping of the ASCII letters only; other characters stay as they are.
QString UpperCase(const QString& s);
QString LowerCase(const QString& s);
// Case mapping of every Unicode letter.
QString AnsiUpperCase(const QString& s);
QString AnsiLowerCase(const QString& s);

// Ordinal comparisons answering <0, 0 or >0; CompareText folds only ASCII letters.
int CompareStr(const QString& a, const QString& b);
int CompareText(const QString& a, const QString& b);
bool SameText(const QString& a, const QString& b);
// Comparisons that fold every letter; AnsiCompareStr orders a lower-case letter just
// before its upper-case form, as a dictionary does.
int AnsiCompareStr(const QString& a, const QString& b);
int AnsiCompareText(const QString& a, const QString& b);
bool AnsiSameText(const QString& a, const QString& b);

// Remove the characters up to and including the space (control characters too).
QString Trim(const QString& s);
QString TrimLeft(const QString& s);
QString TrimRight(const QString& s);

// 1-based position of the first occurrence; 0 when absent or when substr is empty.
int Pos(const QString& substr, const QString& s);
// Up to count characters from the 1-based index; out-of-range arguments are clamped.
QString Copy(const QString& s, qint64 index, qint64 count);

QString IntToStr(qint64 value);

// Upper-case hexadecimal, at least digits long; negative values show their
// two's complement in the width of their type.
QString UnsignedToHex(quint64 value, int digits);
template <std::integral T>
QString IntToHex(T value, int digits)
{
    return UnsignedToHex(static_cast<std::make_unsigned_t<T>>(value), digits);
}

// A letter or '_' followed by letters, digits or '_' (ASCII).
bool IsValidIdent(const QString& ident);

// Whether the code point may stand in an identifier of a form file or a component name:
// first a letter of any script or '_', then also digits and combining marks.
bool IsFormIdentChar(char32_t c, bool first);
// An identifier of a form file or a component name: IsFormIdentChar throughout.
bool IsValidFormIdent(const QString& ident);

// Encloses s in quote, doubling every quote inside.
QString AnsiQuotedStr(const QString& s, QChar quote);
QString QuotedStr(const QString& s);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
using TReplaceFlags = unsigned;
QString StringReplace(const QString& s, const QString& oldPattern, const QString& newPattern, TReplaceFlags flags);
