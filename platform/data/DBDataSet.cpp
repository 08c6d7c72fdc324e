// A dataset whose records come from an SQL database.
#include "platform/data/DBDataSet.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/data/DBConsts.h"
#include "platform/data/Database.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

// Streams Database as a component reference, set through SetDatabase so the database's list of
// datasets is kept in step.
KEM_CLASS_IMPL(TDBDataSet) { p.Component("Database", &TDBDataSet::Database, &TDBDataSet::SetDatabase); }

namespace {

// Closes again at its end a database that a read without opening the dataset (its
// field definitions, a statement compiled) connects: such a read leaves the database
// as connected as it was.
class TReadConnection {
public:
    // Remembers the database only when it is not yet connected; a null or already connected
    // database is left as it is at the end.
    explicit TReadConnection(TDatabase* database) : FDatabase(database && !database->Connected() ? database : nullptr)
    {
    }
    ~TReadConnection()
    {
        if (!FDatabase)
            return;
        try {
            // The read in between connected it, through ConnectionName, which opens the database.
            FDatabase->Close();
        } catch (const std::exception&) {
            // Closing a database no dataset has open only disconnects; an exception
            // from its AfterDisconnect handler must not replace the read's own result.
        }
    }
    TReadConnection(const TReadConnection&) = delete;
    TReadConnection& operator=(const TReadConnection&) = delete;

private:
    TDatabase* FDatabase;
};

} // namespace

TDBDataSet::TDBDataSet(TComponent* owner) : TDataSet(owner) {}

TDBDataSet::~TDBDataSet()
{
    if (FDatabase) {
        auto& list = FDatabase->FDataSets;
        // Leaves the database's list so it holds no pointer to this dataset once destroyed; after
        // DatabaseGone FDatabase is null and this is skipped.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TDBDataSet::SetDatabase(TDatabase* database)
{
    if (database == FDatabase)
        return;
    // Closed before the switch: its cursor and records came from the old database.
    Close();
    if (FDatabase) {
        auto& list = FDatabase->FDataSets;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        RemoveFreeNotification(FDatabase);
    }
    FDatabase = database;
    if (FDatabase) {
        FDatabase->FDataSets.push_back(this);
        // Free notification brings the database's removal to Notification, which drops the link.
        FreeNotification(FDatabase);
    }
}

void TDBDataSet::DatabaseGone() noexcept
{
    try {
        Close();
    } catch (...) {
        // Nothing may leave here: the database goes whether or not closing worked.
    }
    // Cleared after Close, so neither the destructor nor SetDatabase touches the departing
    // database's list.
    FDatabase = nullptr;
}

void TDBDataSet::Notification(TComponent* component, TOperation operation)
{
    TDataSet::Notification(component, operation);
    if (operation == opRemove && component == FDatabase)
        SetDatabase(nullptr);
}

QString TDBDataSet::ConnectionName()
{
    if (!FDatabase)
        throw EDatabaseError(QString::fromLatin1(SMissingDatabase).arg(Name().isEmpty() ? ClassName() : Name()));
    // Connects the database on demand before its connection name is taken.
    FDatabase->Open();
    return FDatabase->ConnectionName();
}

void TDBDataSet::FillFieldDefs(const std::vector<TSqlColumn>& columns)
{
    // Rebuilt from scratch in the cursor's column order.
    FieldDefs()->Clear();
    for (const TSqlColumn& c : columns)
        FieldDefs()->Add(c.Name, c.Type.Type, c.Type.Size, c.Required, c.Type.Precision);
}

std::unique_ptr<TSqlCursor> TDBDataSet::RunSelect()
{
    const QString connection = ConnectionName();
    QString sql;
    QVariantList values;
    BuildSelect(sql, values);
    // A unidirectional dataset keeps one row: its cursor reads in batches too.
    return std::make_unique<TSqlCursor>(connection, sql, values, IsUniDirectional());
}

QStringList TDBDataSet::CheckSelect()
{
    // Declared first so it is destroyed last, closing a connection made here after SqlCheck, even
    // when something throws.
    const TReadConnection read(FDatabase);
    const QString connection = ConnectionName();
    QString sql;
    QVariantList values;
    BuildSelect(sql, values);
    return SqlCheck(connection, sql);
}

void TDBDataSet::StartCursor()
{
    // RunSelect runs before anything is reset, so when it throws the previous cursor and rows stay
    // as they were.
    FCursor = RunSelect();
    FRows.clear();
    FFetched = 0;
    // -1 means the count is not known yet; InternalRecordCount fills it.
    FCount = -1;
}

void TDBDataSet::InternalOpen()
{
    StartCursor();
    // The field definitions come from the cursor that supplies the rows, so no second statement
    // runs.
    FillFieldDefs(FCursor->Columns());
}

void TDBDataSet::InternalClose()
{
    FCursor.reset();
    FRows.clear();
    // Releases the row storage's capacity too, not only its contents.
    FRows.shrink_to_fit();
    FFetched = 0;
    FCount = -1;
}

void TDBDataSet::InternalInitFieldDefs()
{
    const TReadConnection read(FDatabase);
    // The temporary cursor serves only for its columns and is destroyed at the end of this
    // statement, before the read connection closes.
    FillFieldDefs(RunSelect()->Columns());
}

EDatabaseError TDBDataSet::Named(const EDatabaseError& e) const
{
    // Prefixes the dataset's name, e.g. "Query1: " before the message; an unnamed dataset keeps
    // the message as it is.
    return Name().isEmpty() ? e : EDatabaseError(QStringLiteral("%1: %2").arg(Name(), e.Message()));
}

int TDBDataSet::InternalFetch(int upTo)
{
    try {
        // Reads until the record at index upTo exists: with nothing fetched, upTo 4 reads five
        // rows. At the end of the data the cursor is dropped and FCount becomes the total.
        while (FCursor && FFetched <= upTo) {
            if (!FCursor->Next(FNextRow)) {
                FCursor.reset();
                FCount = FFetched;
                break;
            }
            // Unidirectional: the first row is stored and later rows swap into that slot, so
            // FNextRow gets the old row's buffer back for reuse.
            if (!IsUniDirectional() || FRows.empty())
                FRows.push_back(std::move(FNextRow));
            else
                FRows.front().swap(FNextRow);
            ++FFetched;
        }
    } catch (const EDatabaseError& e) {
        // Who opens the dataset names it.
        if (State() == dsOpening)
            throw;
        throw Named(e);
    }
    // Less than upTo+1 when the data ended first.
    return FFetched;
}

int TDBDataSet::InternalRecordCount() const
{
    if (FCount < 0)
        FCount = FCursor ? FCursor->Count() : FFetched;
    return FCount;
}

QVariant TDBDataSet::InternalValue(int record, int column) const
{
    // A unidirectional dataset reads its single kept row whatever record is asked for; a column
    // out of range gives a null variant.
    const auto& row = IsUniDirectional() ? FRows.front() : FRows[std::size_t(record)];
    return column >= 0 && column < int(row.size()) ? row[std::size_t(column)] : QVariant();
}

void TDBDataSet::InternalRestart() { StartCursor(); }

void TDBDataSet::Requery()
{
    if (!Active())
        return;
    try {
        // Restarts the cursor for the current values; the field definitions are not rebuilt.
        StartCursor();
    } catch (const EDatabaseError& e) {
        throw Named(e);
    }
    // Reached only when the restart worked.
    RecordsReplaced();
}
