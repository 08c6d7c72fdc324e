#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/rtl/Streams.h"

#include <QString>

#include <cstdint>

// Field codecs of the page file's records, shared by the recorder, the replay and the
// version converter. Every read checks what is left of the stream first, so a count
// read from a file never reads or allocates past its end.
namespace KemFileIO {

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
void WritePCharText(TStream& stream, const QChar* text, int count);
// Integer byte count, then the bytes, appended to target.
void ReadStream(TStream& stream, TStream& target);
void WriteStream(TStream& stream, TStream& source);

} // namespace KemFileIO
