// Reading a form file: its start checked before the rest is read, its size bounded.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// The most a form file may hold. A form's own text takes some kilobytes; the pictures
// stored in it take about twice their size as hexadecimal text.
constexpr qint64 MaxFormFileSize = qint64(64) << 20;

// The bytes of the form file that the open device reads, named fileName in messages.
// Its start is read and checked first, so that no other file is read whole. Raises
// EReadError "FILE is empty" (nothing but blanks), "FILE is not a form file (line N)"
// (its first word opens no object), "FILE is larger than 64 MB, the most a form file
// may hold" and "Cannot read file FILE: <reason>".
QByteArray ReadFormFile(QIODevice& device, const QString& fileName);
