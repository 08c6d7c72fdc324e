#include "designer/PAGEMAN.h"

#include "platform/classes/PropertyBuilder.h"

KEM_CLASS_IMPL(TQorPageManager)
{
}

TQorPageManager::TQorPageManager(TComponent* owner)
    : TForm(owner)
{
}
