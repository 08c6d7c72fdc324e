// SQLite files damaged as a failing disk or a stray write would leave them.
#pragma once

#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/rtl/StringList.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

// Damages the record of the table's second row, on the table's first page, a leaf: its
// header claims more bytes than the record holds. The rows before it read as before.
inline void DamageSecondRow(const QString& path, const QString& table)
{
    qsizetype pageStart = 0;
    {
        TDatabase db(nullptr);
        db.SetDatabaseName(path);
        TQuery page(nullptr);
        page.SetDatabase(&db);
        page.SQL()->SetText(QStringLiteral("SELECT (rootpage - 1) * (SELECT page_size FROM pragma_page_size) "
                                           "FROM sqlite_master WHERE name = '%1'")
                                .arg(table));
        page.Open();
        pageStart = qsizetype((*page.Fields())[0]->AsInteger());
    }
    QByteArray bytes = ReadBytes(path);
    // A leaf page's header is 8 bytes, then the cells' offsets; a cell holds its payload's
    // size and its row id, as varints, then the record, which starts with its header's size.
    ASSERT_EQ(bytes[pageStart], char(0x0d)) << "a leaf page of a table";
    qsizetype at = pageStart + ((uchar(bytes[pageStart + 10]) << 8) | uchar(bytes[pageStart + 11]));
    for (int varint = 0; varint < 2; ++varint)
        while (uchar(bytes[at++]) & 0x80) {}
    bytes[at] = char(0x7f);
    ASSERT_TRUE(WriteFileBytes(path, bytes));
}
