// The process-wide string table.
#include "platform/rtl/StringTable.h"

#include <QHash>

#include <mutex>

namespace {

// The mutex guards strings for RegisterStringTable and LoadStr.
struct Table {
    std::mutex lock;
    QHash<int, QString> strings;
};

// The run-time's own messages; the other units register theirs.
Table& TheTable()
{
    // A function-local static is initialised once, on first use, with the run-time's entries.
    static Table table{{},
        {
            {56405, QStringLiteral("The printer is busy, please wait.")},
            {56406, QStringLiteral("Could not run report, Error: 60655")},
        }};
    return table;
}

} // namespace

void RegisterStringTable(std::initializer_list<TStringTableEntry> entries)
{
    Table& table = TheTable();
    const std::lock_guard guard(table.lock);
    for (const TStringTableEntry& entry : entries)
        table.strings.insert(entry.Id, entry.Text ? QString::fromUtf16(entry.Text) : QString());
}

QString LoadStr(int id)
{
    Table& table = TheTable();
    const std::lock_guard guard(table.lock);
    // value gives an empty string for an unknown identifier.
    return table.strings.value(id);
}
