// The text encodings that string lists and string streams read and write.
#pragma once

#include <QByteArray>
#include <QString>

// The text encodings that string lists and string streams read and write.
enum class TEncoding { Ansi, Utf8, Unicode, BigEndianUnicode };

QByteArray EncodeText(const QString& text, TEncoding encoding);
QString DecodeText(const QByteArray& bytes, TEncoding encoding);

// The byte-order mark written before text in the encoding; empty for ANSI.
QByteArray EncodingPreamble(TEncoding encoding);

// The encoding announced by a byte-order mark at the start of bytes, or fallback when
// there is none; preambleSize receives the length of the mark (0 without one).
TEncoding DetectEncoding(const QByteArray& bytes, TEncoding fallback, int& preambleSize);
