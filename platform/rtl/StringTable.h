// The process-wide string table.
#pragma once

#include <QString>

#include <initializer_list>

struct TStringTableEntry {
    int Id;
    const char16_t* Text;
};

// Adds entries to the process-wide string table; a later entry for an identifier
// replaces the earlier one.
void RegisterStringTable(std::initializer_list<TStringTableEntry> entries);

// The string with the identifier; empty when there is none.
QString LoadStr(int id);
