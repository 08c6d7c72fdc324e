// Messages of the data-access layer.
#pragma once

// Messages of the data-access layer.
inline constexpr const char* SFieldNotFound = "Field '%1' not found";
inline constexpr const char* SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* SDataSetOpen = "Cannot perform this operation on an open dataset";
// %1 is the field name, %2 the type asked for.
inline constexpr const char* SFieldAccessError = "Cannot access field '%1' as type %2";
// Four arguments in order: the value, the field name, then the lowest and highest allowed.
inline constexpr const char* SFieldRangeError = "%1 is not a valid value for field '%2'. The allowed range is %3 to %4";
// %1 is the rejected text, %2 the field name.
inline constexpr const char* SFieldValueError = "'%1' is not a valid value for field '%2'";
inline constexpr const char* SInvalidBookmark = "Invalid bookmark";
inline constexpr const char* SDataSetUniDirectional = "Operation not allowed on a unidirectional dataset";
inline constexpr const char* SDuplicateFieldName = "Duplicate field name '%1'";
inline constexpr const char* SFieldTypeNotSupported = "Field '%1' is of an unsupported type";
// %1 is the dataset's name, or its class name when it has none, as TDBDataSet::ConnectionName
// fills it.
inline constexpr const char* SMissingDatabase = "No database is assigned to %1";
inline constexpr const char* SUnknownDriver = "Unknown database driver '%1'";
inline constexpr const char* SEmptySQL = "No SQL statement available";
inline constexpr const char* SNoTableName = "Missing TableName property";
inline constexpr const char* STableNotFound = "Table '%1' does not exist";
inline constexpr const char* SParameterNotFound = "Parameter '%1' not found";
// %1 is the number of fields the record has.
inline constexpr const char* SRecordValueCount = "Too many values for the %1 fields of the record";
inline constexpr const char* SCircularDataLink = "Circular datalinks are not allowed";
// Raised when the field definitions no longer describe the records already held.
inline constexpr const char* SDefsChanged = "Field definitions do not match the stored records";
