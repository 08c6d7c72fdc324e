// The field type of a column as the database declares it.
#pragma once

#include "platform/data/DataTypes.h"

#include <QString>

// The field type of a column as the database declares it.
struct TColumnType {
    TFieldType Type = ftUnknown;
    int Size = 0;
    int Precision = 0;
};

// From an SQL declared type ("VARCHAR(40)", "NUMERIC(12,2)", "BIGINT", ...), compared
// without regard to case. An empty or unknown declaration gives ftUnknown, which the
// caller resolves from the values' storage class.
TColumnType MapDeclaredType(const QString& declared);

// From a PostgreSQL type OID with the length and scale the server reports.
TColumnType MapPostgresType(int oid, int length, int precision);
