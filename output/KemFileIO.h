// Field codecs of the page file's records.
#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/rtl/Streams.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

// Field codecs of the page file's records, shared by the recorder, the replay and the
// version converter. Every read checks what is left of the stream first, so a count
// read from a file never reads or allocates past its end.
namespace KemFileIO {

// The one rule for the 16-bit fields of the format: a value outside the field's range
// raises EWriteError naming what it is, before anything of its record is written;
// nothing is cut to 16 bits.
std::int16_t SmallIntField(std::int64_t value, const char* what);
std::uint16_t WordField(std::int64_t value, const char* what);
void CheckSmallInts(std::initializer_list<std::int64_t> values, const char* what);
void CheckRect(const TRect& rect);

qint64 Left(TStream& stream);
// Raises EReadError naming what does not fit when fewer than bytes are left.
void Need(TStream& stream, qint64 bytes, const char* what);

TRect ReadRect(TStream& stream);
void WriteRect(TStream& stream, const TRect& rect);
// By the file's version: Word count and ANSI bytes below 4.0, Integer count and ANSI
// bytes below 5.0, Integer byte count and UTF-16LE from 5.0.
QString ReadString(TStream& stream, float version);
void WriteString(TStream& stream, const QString& text);
// The text of records 25 and 26: Integer character count, then the characters (UTF-16LE
// from 5.0, ANSI bytes before).
QString ReadPCharText(TStream& stream, float version);
// The same into a string the caller keeps, so that replaying many texts reuses its storage.
void ReadStringInto(TStream& stream, float version, QString& text);
void ReadPCharTextInto(TStream& stream, float version, QString& text);
// The text of a string field whose byte count was read already.
void ReadTextInto(TStream& stream, float version, qint64 count, QString& text);
void WritePCharText(TStream& stream, const QChar* text, int count);
// Integer byte count, then the bytes, appended to target.
void ReadStream(TStream& stream, TStream& target);
void WriteStream(TStream& stream, TStream& source);

} // namespace KemFileIO
