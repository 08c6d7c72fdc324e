// Checks of a run's form after reading: datasets, fields and handlers the reports name.
#include "apps/RunForm.h"

#include "platform/data/DBDataSet.h"
#include "platform/data/Database.h"
#include "platform/data/DataSource.h"
#include "platform/data/Field.h"
#include "platform/data/StoredData.h"
#include "platform/rtl/Exceptions.h"
#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "report/QorVar.h"

#include <map>

namespace {

bool OnPage(const TComponent* component, const TQorPage* page)
{
    const auto* control = dynamic_cast<const TControl*>(component);
    for (const TControl* parent = control ? control->Parent() : nullptr; parent; parent = parent->Parent())
        if (parent == page)
            return true;
    return false;
}

// The field names of a dataset as far as they are known without running its statement:
// its fields when it is open or has persistent ones, else the columns its statement
// compiles to; nothing when they are not known.
class TKnownFields {
public:
    const QStringList* Of(TDataSet* dataSet)
    {
        auto [at, added] = FNames.try_emplace(dataSet);
        if (!added)
            return at->second.isEmpty() ? nullptr : &at->second;
        QStringList& names = at->second;
        if (dataSet->Active() || dataSet->FieldCount() > 0) {
            for (int i = 0; i < dataSet->FieldCount(); ++i)
                names << dataSet->Fields()->Fields(i)->FieldName();
        } else if (auto* sql = dynamic_cast<TDBDataSet*>(dataSet)) {
            try {
                names = sql->CheckSelect();
            } catch (const Exception&) {
                // The run names a statement that does not compile.
            }
        }
        return names.isEmpty() ? nullptr : &names;
    }

private:
    std::map<TDataSet*, QStringList> FNames;
};

// A band that updates a level of its own when it prints; the others (sub-bands, data
// headers and footers, overlays) print within another band's.
bool UpdatesALevel(const TQorBand* band)
{
    return !dynamic_cast<const TQorSubBand*>(band) && !dynamic_cast<const TQorDataHeadBand*>(band)
        && !dynamic_cast<const TQorOverlayBand*>(band);
}

bool Holds(const QStringList& names, const QString& name) { return names.contains(name, Qt::CaseInsensitive); }

} // namespace

QStringList RunFormWarnings(TComponent* form, const TQorPage* page, const QString& fileName)
{
    QStringList warnings;
    const auto warn = [&](const QString& text) { warnings << QStringLiteral("%1: warning: %2").arg(fileName, text); };
    TKnownFields fields;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* component = form->Components(i);
        if (!OnPage(component, page))
            continue;
        if (auto* band = dynamic_cast<TQorBand*>(component); band && UpdatesALevel(band) && !band->Updatelevel())
            warn(QStringLiteral("%1 has no Updatelevel: printing it updates no variable").arg(band->Name()));
        if (auto* var = dynamic_cast<TQorVar*>(component); var && !var->UpdateLevel())
            warn(QStringLiteral("%1 has no UpdateLevel: its value is never updated").arg(var->Name()));
        if (auto* var = dynamic_cast<TQorDBVar*>(component)) {
            TDataSet* dataSet = var->DataSource() ? var->DataSource()->DataSet() : nullptr;
            const QStringList* names = dataSet ? fields.Of(dataSet) : nullptr;
            if (names && !Holds(*names, var->DataField()))
                warn(QStringLiteral("%1 reads the field \"%2\", which %3 does not have (it has %4)")
                         .arg(var->Name(), var->DataField(), dataSet->Name(), names->join(QStringLiteral(", "))));
        }
        if (auto* label = dynamic_cast<TQorTotalvarLabel*>(component); label && !label->PrintLevel())
            warn(QStringLiteral("%1 has no level to total at (its band has no Updatelevel, nor has it a Level): "
                                "it prints the name of %2")
                     .arg(label->Name(),
                         label->TotalVariable() ? label->TotalVariable()->Name() : QStringLiteral("its total")));
    }
    return warnings;
}

std::vector<TCommandInput> RunInputs(TComponent* form, const QString& fileName)
{
    std::vector<TCommandInput> inputs{{fileName, QStringLiteral("the form file")}};
    ForEachOwned(form, [&inputs](TComponent* component, const QString&) {
        if (auto* database = dynamic_cast<TDatabase*>(component);
            database && database->DriverName() == QLatin1String("SQLITE"))
            inputs.push_back({database->DatabaseName(),
                QStringLiteral("the database file \"%1\" of %2").arg(database->DatabaseName(), database->Name())});
    });
    return inputs;
}
