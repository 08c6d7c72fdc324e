// Texts and string-table identifiers of the report engine.
#pragma once

// Texts and constants shared by the report engine's units, grouped by the unit that uses them.

// Typed data values (QorData).
inline constexpr const char* SQorBlobAsString = "I am not allowing blob or graphic value AsString.";
inline constexpr const char* SQorUnknownAsString = "Unknown type, check to see if field exists.";
// Raised when a setter is handed a null value; %1 names the operation.
inline constexpr const char* SQorNoValue = "%1 needs a value";

// String-table identifiers of the report model (QorRep, QorVar).
inline constexpr int SQorDeleteGroup = 56401;
inline constexpr int SQorDeleteBand = 56402;
inline constexpr int SQorDeleteReport = 56403;
inline constexpr int SQorDeleteCaption = 56404;
inline constexpr int SQorDesignMax = 56407;
inline constexpr int SQorDesignMin = 56408;
inline constexpr int SQorNoDataSource = 56400;
inline constexpr int SQorDeletePage = 56410;
inline constexpr int SQorDbVarNoField = 56411;
inline constexpr int SQorVarNotSetUp = 56412;
inline constexpr int SQorCircularVar = 56413;
inline constexpr int SQorBadDataType = 56414;
inline constexpr int SQorTotalAccess = 56415;

// String-table identifiers of a report run.
inline constexpr int SQorPrinterBusy = 56405;
inline constexpr int SQorCannotRun = 56406;

// String-table identifiers of the destination dialog and the status window of a run
// (QorDest, QorStat), beside those they share with the viewer's (output/KemConst.h).
inline constexpr int SQorDestinationGroup = 56423;
inline constexpr int SQorToPrinter = 56424;
inline constexpr int SQorToScreen = 56425;
inline constexpr int SQorGeneratingWait = 56442;

// Refusals of malformed layouts; %1 names the band, %2 the band it was to be attached to.
inline constexpr const char* SQorBandAttachedToItself = "Band %1 cannot be attached to itself";
inline constexpr const char* SQorBandAttachLoop = "Band %1 cannot be attached to %2, which is attached to it";
// Reading a variable kind that does not exist; %1 is the name read.
inline constexpr const char* SQorUnknownVarId = "Cannot find %1 in TQorVarId";
