// File names as the system holds them: bytes, which need not be UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

// The text of a file name the system gives: UTF-8, with each byte that is not part of a
// valid UTF-8 sequence carried as the unpaired surrogate U+DC80 to U+DCFF, so that
// SystemFileName gives the same bytes back.
QString FileNameFromSystem(const QByteArray& name);
// The bytes of a file name: UTF-8, with each surrogate that FileNameFromSystem made for a
// byte given back as that byte.
QByteArray SystemFileName(const QString& name);
