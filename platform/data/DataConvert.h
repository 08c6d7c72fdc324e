// Conversions of stored column values shared by the field classes.
#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <QVariant>
#include <optional>

// Conversions of stored column values shared by the field classes. A value that does
// not convert gives nullopt; the field then raises with its own name.
namespace DataConvert {

std::optional<qint64> ToInt64(const QVariant& value);
std::optional<double> ToDouble(const QVariant& value);
std::optional<Currency> ToCurrency(const QVariant& value);
std::optional<bool> ToBoolean(const QVariant& value);
// Dates and times as QDate/QTime/QDateTime, ISO 8601 text ("2025-03-01",
// "2025-03-01 14:05:00.250", "14:05") or a TDateTime number.
std::optional<TDateTime> ToDateTime(const QVariant& value);
// A decimal number in plain notation with '.' as separator, trailing zeros kept as
// stored; nullopt for text that is no number.
std::optional<QString> ToDecimalText(const QVariant& value);
bool IsIntegerType(const QVariant& value);

} // namespace DataConvert
