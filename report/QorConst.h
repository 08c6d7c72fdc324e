#pragma once

// Texts and constants shared by the report engine's units, grouped by the unit that uses them.

// Typed data values (QorData).
inline constexpr const char* SQorBlobAsString = "I am not allowing blob or graphic value AsString.";
inline constexpr const char* SQorUnknownAsString = "Unknown type, check to see if field exists.";
// Raised when a setter is handed a null value; %1 names the operation.
inline constexpr const char* SQorNoValue = "%1 needs a value";
