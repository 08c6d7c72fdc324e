#include "apps/kemdesign/StandardControls.h"

#include "platform/controls/StandardControls.h"
#include "platform/data/DataClasses.h"
#include "platform/ide/DesignRegistry.h"

void RegisterStandardControls()
{
    RegisterStandardControlClasses();
    RegisterDataClasses();
    for (const TStandardControlPage& page : StandardControlPages())
        for (const TClassInfo* cls : page.Classes)
            RegisterComponents(page.Name, {cls});
}
