// Bookmarks and the other types the data-access layer shares.
#pragma once

#include "platform/classes/TypInfo.h"

#include <cstdint>

// Field types with the ordinals that are stored in report definitions and compared
// by number in the report engine.
KEM_ENUM(TFieldType, ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
    ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle, ftDBaseOle,
    ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference, ftDataSet, ftOraBlob,
    ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd, ftFixedWideChar, ftWideMemo,
    ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended, ftConnection, ftParams, ftStream,
    ftTimeStampOffset, ftObject, ftSingle)

KEM_ENUM(TDataSetState, dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter, dsNewValue,
    dsOldValue, dsCurValue, dsBlockRead, dsInternalCalc, dsOpening)

KEM_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)

// What a dataset tells its data sources and they their links.
enum TDataEvent { deRecordChange, deDataSetChange, deDataSetScroll, deLayoutChange, deUpdateState };

// A position in one open session of a dataset; empty when made on a closed or
// empty dataset. Bookmarks are plain values: FreeBookmark only empties one.
struct TBookmark {
    std::uint64_t Session = 0;
    int Record = -1;

    bool Empty() const { return Session == 0; }
    bool operator==(const TBookmark&) const = default;
};
