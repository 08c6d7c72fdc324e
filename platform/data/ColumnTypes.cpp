// The field type of a column as the database declares it.
#include "platform/data/ColumnTypes.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// A precision and scale that a Currency holds exactly.
TColumnType Decimal(int precision, int scale)
{
    // Precision 1 to 18 with scale 0 to 4 gives ftBCD, e.g. NUMERIC(12,2) gives {ftBCD, 2, 12};
    // NUMERIC(20,2), or a missing precision (0), falls to ftFMTBcd. Size carries the scale and
    // Precision the precision.
    if (precision > 0 && precision <= 18 && scale >= 0 && scale <= 4)
        return {ftBCD, scale, precision};
    // A negative scale is stored as 0; the precision passes through unchanged, even when 0.
    return {ftFMTBcd, scale < 0 ? 0 : scale, precision};
}

} // namespace

TColumnType MapDeclaredType(const QString& declared)
{
    // A name of letters, digits, underscores and spaces, then optionally one or two numbers in
    // parentheses; "VARCHAR(40" or a name with a dot does not match and gives the default
    // ftUnknown.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*([A-Za-z_0-9 ]*?)\s*(?:\(\s*(\d+)\s*(?:,\s*(\d+)\s*)?\))?\s*$)"));
    const auto m = form.match(declared);
    if (!m.hasMatch())
        return {};
    // Upper-cased with runs of spaces collapsed, so "unsigned  big int" equals "UNSIGNED BIG INT".
    const QString name = m.captured(1).toUpper().simplified();
    // Missing numbers read as 0: "NUMERIC(12,2)" gives a=12, b=2; "VARCHAR" gives a=0.
    const int a = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int b = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();

    static const QStringList largeInts = {QStringLiteral("INTEGER"), QStringLiteral("BIGINT"), QStringLiteral("INT8"),
        QStringLiteral("UNSIGNED BIG INT")};
    // Plain INTEGER maps to ftLargeint, not ftInteger.
    if (largeInts.contains(name))
        return {ftLargeint, 0, 0};
    if (name == QLatin1String("INT") || name == QLatin1String("INT4") || name == QLatin1String("MEDIUMINT"))
        return {ftInteger, 0, 0};
    if (name == QLatin1String("SMALLINT") || name == QLatin1String("INT2") || name == QLatin1String("TINYINT"))
        return {ftSmallint, 0, 0};
    if (name == QLatin1String("BOOLEAN") || name == QLatin1String("BOOL"))
        return {ftBoolean, 0, 0};
    if (name == QLatin1String("REAL") || name == QLatin1String("DOUBLE") || name == QLatin1String("DOUBLE PRECISION")
        || name == QLatin1String("FLOAT") || name == QLatin1String("FLOAT8"))
        return {ftFloat, 0, 0};
    if (name == QLatin1String("FLOAT4"))
        return {ftSingle, 0, 0};
    if (name == QLatin1String("MONEY") || name == QLatin1String("CURRENCY"))
        return {ftCurrency, 0, 0};
    if (name == QLatin1String("NUMERIC") || name == QLatin1String("DECIMAL"))
        return Decimal(a, b);
    if (name == QLatin1String("DATE"))
        return {ftDate, 0, 0};
    if (name == QLatin1String("TIME"))
        return {ftTime, 0, 0};
    if (name == QLatin1String("DATETIME"))
        return {ftDateTime, 0, 0};
    if (name == QLatin1String("TIMESTAMP"))
        return {ftTimeStamp, 0, 0};
    if (name == QLatin1String("CHAR") || name == QLatin1String("CHARACTER"))
        return {ftFixedChar, a > 0 ? a : 1, 0};
    if (name == QLatin1String("NCHAR") || name == QLatin1String("NATIVE CHARACTER"))
        return {ftFixedWideChar, a > 0 ? a : 1, 0};
    if (name == QLatin1String("VARCHAR") || name == QLatin1String("CHARACTER VARYING")
        || name == QLatin1String("VARYING CHARACTER"))
        return {ftString, a, 0};
    if (name == QLatin1String("NVARCHAR") || name == QLatin1String("NATIONAL VARCHAR"))
        return {ftWideString, a, 0};
    if (name == QLatin1String("TEXT") || name == QLatin1String("CLOB"))
        return {ftMemo, 0, 0};
    if (name == QLatin1String("NTEXT") || name == QLatin1String("NCLOB"))
        return {ftWideMemo, 0, 0};
    if (name == QLatin1String("BLOB") || name == QLatin1String("BYTEA"))
        return {ftBlob, 0, 0};
    if (name == QLatin1String("GRAPHIC") || name == QLatin1String("IMAGE"))
        return {ftGraphic, 0, 0};
    if (name == QLatin1String("BINARY"))
        return {ftBytes, a > 0 ? a : 1, 0};
    if (name == QLatin1String("VARBINARY"))
        return {ftVarBytes, a, 0};
    // Any other name by SQLite's affinity rules.
    if (name.isEmpty())
        return {};
    // Substring rules run only after every exact name failed, in the order INT, text, BLOB, float;
    // "POINT" contains "INT" and so becomes ftLargeint.
    if (name.contains(QLatin1String("INT")))
        return {ftLargeint, 0, 0};
    // Keeps any given length: "NVARCHAR2(10)" is no exact name but contains "CHAR", giving
    // {ftWideString, 10}.
    if (name.contains(QLatin1String("CHAR")) || name.contains(QLatin1String("CLOB"))
        || name.contains(QLatin1String("TEXT")))
        return {ftWideString, a, 0};
    if (name.contains(QLatin1String("BLOB")))
        return {ftBlob, 0, 0};
    if (name.contains(QLatin1String("REAL")) || name.contains(QLatin1String("FLOA"))
        || name.contains(QLatin1String("DOUB")))
        return {ftFloat, 0, 0};
    // What is left, such as "NUMBER" or "JSON", becomes an unsized ftWideString.
    return {ftWideString, 0, 0};
}

TColumnType MapPostgresType(int oid, int length, int precision)
{
    // Only the listed OIDs are mapped; any other becomes an unsized ftWideString.
    switch (oid) {
    case 16: return {ftBoolean, 0, 0};
    case 17: return {ftBlob, 0, 0};
    case 18: return {ftFixedChar, 1, 0};
    case 19: return {ftString, 63, 0};
    case 20:
    case 26: return {ftLargeint, 0, 0};
    case 21: return {ftSmallint, 0, 0};
    case 23: return {ftInteger, 0, 0};
    case 25: return {ftMemo, 0, 0};
    case 700: return {ftSingle, 0, 0};
    case 701: return {ftFloat, 0, 0};
    // A non-positive length gives a width of 1 here, and an unsized string in the next case.
    case 1042: return {ftFixedChar, length > 0 ? length : 1, 0};
    case 1043: return {ftString, length > 0 ? length : 0, 0};
    case 1082: return {ftDate, 0, 0};
    case 1083: return {ftTime, 0, 0};
    case 1114:
    case 1184: return {ftTimeStamp, 0, 0};
    // length is handed to Decimal as the precision and precision as the scale, negatives as 0.
    case 1700: return Decimal(length > 0 ? length : 0, precision > 0 ? precision : 0);
    default: return {ftWideString, 0, 0};
    }
}
