// Puts the platform's controls and data components on the palette and into streaming.
#include "apps/kemdesign/StandardControls.h"

#include "apps/kemdesign/DataAccessEditors.h"
#include "platform/controls/StandardControls.h"
#include "platform/data/DataClasses.h"
#include "platform/data/DataSource.h"
#include "platform/data/Database.h"
#include "platform/data/Query.h"
#include "platform/data/Table.h"
#include "platform/ide/DesignRegistry.h"

void RegisterStandardControls()
{
    // Makes the form classes and data classes known to streaming before any class goes on the
    // palette.
    RegisterStandardControlClasses();
    RegisterDataClasses();
    // One call per class, under its page's name, taking each page's classes in the order
    // StandardControlPages lists them.
    for (const TStandardControlPage& page : StandardControlPages())
        for (const TClassInfo* cls : page.Classes)
            RegisterComponents(page.Name, {cls});
    // The four data components share the one page, registered in a single call.
    RegisterComponents(QStringLiteral("Data Access"),
        {&TDatabase::StaticClass(), &TQuery::StaticClass(), &TTable::StaticClass(), &TDataSource::StaticClass()});
    // Their property editors are registered last, after the data components are on the palette.
    RegisterDataAccessEditors();
}
