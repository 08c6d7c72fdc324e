// Shows a saved page file in a modal viewer.
#include "output/KemUtilView.h"

#include "output/KemView.h"

#include <memory>

void KemFileView(const QString& fileName)
{
    const TObjectPtr<TKemViewer> viewer(new TKemViewer(nullptr));
    viewer->SetWindowState(wsMaximized);
    viewer->CurrentPreview->LoadFromFile(fileName);
    viewer->UpdatePage();
    viewer->ShowModal();
}
