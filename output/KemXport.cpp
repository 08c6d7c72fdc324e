// Export filters: components that write recorded pages in another format.
#include "output/KemXport.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Lists.h"

// Starts null and is created by the first registration; UnRegisterKemFilter frees it again when
// its last filter leaves, so every reader has to test it first.
TList* ExportFiltersList = nullptr;

KEM_CLASS_IMPL(TKemExportFilter)
{
    // The default of true matches the constructor, which registers each new filter at once.
    p.Boolean("Active", &TKemExportFilter::Active, &TKemExportFilter::SetActive).Default(true);
    p.String("DisplayName", &TKemExportFilter::DisplayName, &TKemExportFilter::SetDisplayName);
    p.String("FileExtension", &TKemExportFilter::FileExtension, &TKemExportFilter::SetFileExtension);
}

void RegisterKemFilter(TKemExportFilter* filter)
{
    if (!ExportFiltersList)
        ExportFiltersList = new TList;
    // The IndexOf test keeps a filter from being listed twice when it is activated again while
    // already active.
    if (ExportFiltersList->IndexOf(filter) < 0)
        ExportFiltersList->Add(filter);
}

void UnRegisterKemFilter(TKemExportFilter* filter)
{
    if (!ExportFiltersList)
        return;
    ExportFiltersList->Remove(filter);
    // Deleting the emptied list puts the registry back to null, so the next registration builds a
    // fresh one.
    if (ExportFiltersList->Count() == 0) {
        delete ExportFiltersList;
        ExportFiltersList = nullptr;
    }
}

TKemExportFilter::TKemExportFilter(TComponent* owner) : TComponent(owner) { SetActive(true); }

// Unregistering here keeps the list from holding a pointer to a destroyed filter.
TKemExportFilter::~TKemExportFilter() { UnRegisterKemFilter(this); }

void TKemExportFilter::SetActive(bool value)
{
    if (value)
        RegisterKemFilter(this);
    else
        UnRegisterKemFilter(this);
    FActive = value;
}
