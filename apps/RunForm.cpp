// Reads the form file of a run.
#include "apps/RunForm.h"

#include "apps/RunForm_p.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormFile.h"
#include "platform/classes/FormParser.h"
#include "platform/classes/Streaming.h"
#include "platform/controls/StandardControls.h"
#include "platform/data/DataClasses.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/DatabaseFiles.h"
#include "platform/data/StoredData.h"
#include "platform/data/Query.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SystemFileNames.h"
#include "platform/rtl/SystemReason.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <set>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The classes a report form holds besides the report's own, which the report engine
// registers: the form, the plain controls the design host offers, and the data
// components with their persistent fields.
void RegisterFormClasses()
{
    static const bool registered = (RegisterStandardControlClasses(), RegisterDataClasses(), true);
    (void)registered;
}

bool Inherits(const TFormObject& node, const TClassInfo& base)
{
    const TClassInfo* cls = GetClass(node.ClassName);
    return cls && cls->InheritsFrom(base);
}

// Removes every assignment of the property; answers whether the last one said True.
bool TakeProperty(TFormObject& node, const QString& name)
{
    bool on = false;
    auto& props = node.Properties;
    for (const TFormProperty& prop : props)
        if (prop.Name.compare(name, Qt::CaseInsensitive) == 0)
            on = prop.Value.Type == vaIdent && prop.Value.Text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    props.erase(std::remove_if(props.begin(), props.end(),
                    [&](const TFormProperty& prop) { return prop.Name.compare(name, Qt::CaseInsensitive) == 0; }),
        props.end());
    return on;
}

void SetStringProperty(TFormObject& node, const QString& name, const QString& value)
{
    TakeProperty(node, name);
    TFormProperty prop;
    prop.Name = name;
    prop.Line = node.Line;
    prop.Value.Type = vaString;
    prop.Value.Line = node.Line;
    prop.Value.Text = value;
    node.Properties.push_back(prop);
}

// What the form stores as open, to be opened once it has been read. A component is
// known by its path from the form, as ForEachOwned gives it.
struct TStreamedOpen {
    std::vector<TFormObject*> Databases;
    std::set<QString> Connected;
    std::set<QString> Active;
};

// owner: the path of the inline frame that owns node, with a dot; "" for the form's own.
void Prepare(TFormObject& node, TStreamedOpen& open, const QString& owner = QString())
{
    const QString path = owner + node.Name.toUpper();
    if (Inherits(node, TQorReport::StaticClass()))
        TakeProperty(node, QStringLiteral("AutoRun"));
    if (Inherits(node, TDatabase::StaticClass())) {
        open.Databases.push_back(&node);
        if (TakeProperty(node, QStringLiteral("Connected")))
            open.Connected.insert(path);
    }
    if (Inherits(node, TDataSet::StaticClass()) && TakeProperty(node, QStringLiteral("Active")))
        open.Active.insert(path);
    const QString childOwner = node.Kind == fkInline ? path + QLatin1Char('.') : owner;
    for (TFormObject& child : node.Children)
        Prepare(child, open, childOwner);
}

void PointAt(const QString& fileName, const std::vector<TFormObject*>& databases, const QString& database)
{
    if (databases.size() != 1)
        throw Exception(databases.empty()
                ? QStringLiteral("%1: the form has no database component for --database").arg(fileName)
                : QStringLiteral("%1: the form has %2 database components; --database needs exactly one")
                      .arg(fileName)
                      .arg(databases.size()));
    const QFileInfo info(database);
    if (info.isDir())
        throw Exception(QStringLiteral("%1: is a folder").arg(database));
    if (!info.isFile())
        throw Exception(QStringLiteral("%1: no such database file").arg(database));
    SetStringProperty(*databases.front(), QStringLiteral("DriverName"), QStringLiteral("SQLITE"));
    SetStringProperty(*databases.front(), QStringLiteral("DatabaseName"), info.absoluteFilePath());
}

// Connects read-only, in one snapshot for the whole run: both passes of a report read
// the same rows whatever others change meanwhile. The snapshot's first read of the
// schema also tells an SQLite database from any other file.
void OpenDatabase(TDatabase* database, const QString& fileName, bool given)
{
    try {
        database->Open();
        database->StartSnapshot();
    } catch (const Exception& e) {
        database->Close();
        throw Exception(QStringLiteral("%1: %2 does not open the database \"%3\": %4%5")
                            .arg(fileName, database->Name(), database->DatabaseName(), e.Message(),
                                given || database->DriverName() != QLatin1String("SQLITE")
                                    ? QString()
                                    : QStringLiteral(" (--database FILE runs the form over another SQLite file)")));
    }
}

// Makes every database the form reaches read-only, connects those it stores as
// connected or its datasets use, each in its snapshot, then opens the datasets it
// stores as active. given: --database named the database.
void OpenStreamed(TComponent* form, const QString& fileName, const TStreamedOpen& open, bool given)
{
    OpenOwnedData(
        form,
        [&](TComponent* component, const QString& path, TDataToOpen& data) {
            if (auto* database = dynamic_cast<TDatabase*>(component)) {
                database->SetReadOnly(true);
                if (database->DriverName() == QLatin1String("SQLITE"))
                    database->SetDatabaseName(DatabaseFile(database->DatabaseName(), fileName));
                if (open.Connected.count(path))
                    data.Use(database);
            }
            if (auto* dataSet = dynamic_cast<TDBDataSet*>(component))
                data.Use(dataSet->Database());
            if (auto* dataSet = dynamic_cast<TDataSet*>(component); dataSet && open.Active.count(path))
                data.DataSets.push_back(dataSet);
        },
        [&](TDatabase* database) { OpenDatabase(database, fileName, given); },
        [&](TDataSet* dataSet) {
            try {
                dataSet->Open();
            } catch (const Exception& e) {
                throw Exception(QStringLiteral("%1: %2 does not open: %3").arg(fileName, dataSet->Name(), e.Message()));
            }
        });
}

// The host's handlers give text: a variable of another type would fail in the run.
void CheckHandlerTypes(TComponent* form, const QString& fileName)
{
    for (int i = 0; i < form->ComponentCount(); ++i) {
        auto* var = dynamic_cast<TQorExprVar*>(form->Components(i));
        if (var && var->OnGetData() && var->DataType() != dtypeString)
            throw Exception(QStringLiteral("%1: %2 needs DataType = dtypeString for its handler %3")
                                .arg(fileName, var->Name(), var->OnGetData().HandlerName()));
    }
}

// Opens the form file by the very bytes of its name, which need not be UTF-8.
void OpenFormFile(const QString& fileName, QFile& file)
{
    const int handle = ::open(SystemFileName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (handle < 0 || ::fstat(handle, &st) != 0) {
        const int error = errno;
        if (handle >= 0)
            ::close(handle);
        throw Exception(error == ENOENT ? QStringLiteral("%1: no such file").arg(fileName)
                                        : QStringLiteral("%1: %2").arg(fileName, SystemReason(error)));
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(handle);
        throw Exception(QStringLiteral("%1: a folder, not a form file").arg(fileName));
    }
    file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

} // namespace

TRunFormPtr ReadRunForm(const QString& fileName, const std::optional<QString>& database)
{
    RegisterFormClasses();
    QFile file;
    OpenFormFile(fileName, file);
    const auto named
        = [&fileName](const Exception& e) { return Exception(QStringLiteral("%1: %2").arg(fileName, e.Message())); };
    const QByteArray bytes = ReadFormFile(file, fileName);
    std::vector<TFormObject> nodes;
    try {
        nodes = ParseFormText(DecodeFormText(bytes));
    } catch (const Exception& e) {
        throw named(e);
    }
    if (nodes.empty())
        throw Exception(QStringLiteral("%1: the file holds no form").arg(fileName));
    TStreamedOpen open;
    for (TFormObject& node : nodes)
        Prepare(node, open);
    // The command never shows the form that holds the report.
    TakeProperty(nodes.front(), QStringLiteral("Visible"));
    if (database)
        PointAt(fileName, open.Databases, *database);
    // A form as the design host writes it is read into the host form, whose handlers
    // its variables may name; any other root is read as the class it names.
    TRunFormPtr form;
    if (nodes.front().ClassName.compare(QLatin1String("TForm"), Qt::CaseInsensitive) == 0)
        form.reset(new TRunHostForm(nullptr));
    try {
        TComponent* read = ReadComponentObjects(nodes, form.get());
        if (!form)
            form.reset(read);
    } catch (const Exception& e) {
        throw named(e);
    }
    CheckHandlerTypes(form.get(), fileName);
    OpenStreamed(form.get(), fileName, open, database.has_value());
    return form;
}

void CheckRunData(const TQorPage* page, const QString& fileName)
{
    TDataSet* master = page->DataSet();
    std::vector<TDataSet*> dataSets{master};
    if (page->SubDataBands())
        for (const TQorSubDataBand* band : *page->SubDataBands()) {
            dataSets.push_back(band->DataSet());
            if (band->DataSet() == master)
                master = nullptr;
        }
    for (TDataSet* dataSet : dataSets) {
        auto* sql = dynamic_cast<TDBDataSet*>(dataSet);
        if (!sql || sql->Active())
            continue;
        try {
            if (dataSet != master) {
                sql->CheckSelect();
                continue;
            }
            // The master opens now as the page would open it (forward only over all its
            // records), so that its first pass reads it without running it again and a
            // failure of its first row is named here.
            auto* query = dynamic_cast<TQuery*>(sql);
            if (query && page->DataRange() == drAllRecords && page->CloseDataSources())
                query->SetUniDirectional(true);
            sql->Open();
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("%1: %2 does not open: %3").arg(fileName, sql->Name(), e.Message()));
        }
    }
}

TQorReport* FindRunReport(TComponent* form, const QString& fileName, const std::optional<QString>& name)
{
    QStringList names;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* report = dynamic_cast<TQorReport*>(form->Components(i))) {
            if (!name || report->Name().compare(*name, Qt::CaseInsensitive) == 0)
                return report;
            names << report->Name();
        }
    if (names.isEmpty())
        throw Exception(QStringLiteral("%1: the form holds no report").arg(fileName));
    throw Exception(QStringLiteral("%1: the form holds no report named \"%2\" (it holds %3)")
                        .arg(fileName, *name, names.join(QStringLiteral(", "))));
}
