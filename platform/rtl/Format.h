// Format and FmtLoadStr: values formatted by specifiers ("%d", "%.2f", "%s").
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <QString>
#include <QVariantList>

// Formats args by the specifiers of fmt: "%" [index ":"] ["-"] [width] ["." precision]
// type, where index, width and precision may be '*' (taken from the next argument) and
// "%%" is a percent sign. Indexes count from 0; the following specifiers go on from it.
// Types: d u x (integers; precision = least digits), e f g n m (double or Currency;
// precision = digits of e and g, decimals of f n m), s (string; precision = most
// characters), p (pointer). Width pads with blanks on the left, with '-' on the right.
// Raises EConvertError "Format '...' invalid or incompatible with argument" on a bad
// specifier or an argument of the wrong kind, "No argument for format '...'" when an
// argument is missing.
QString Format(const QString& fmt, const QVariantList& args, const TFormatSettings& settings = FormatSettings());

// Format of the string-table entry `id` (LoadStr); an unknown identifier gives "".
QString FmtLoadStr(int id, const QVariantList& args, const TFormatSettings& settings = FormatSettings());
