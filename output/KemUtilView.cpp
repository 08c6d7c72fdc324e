#include "output/KemUtilView.h"

#include "output/KemView.h"

#include <memory>

void KemFileView(const QString& fileName)
{
    const std::unique_ptr<TKemViewer, void (*)(TKemViewer*)> viewer(new TKemViewer(nullptr),
                                                                   [](TKemViewer* v) { DestroyObject(v); });
    viewer->SetWindowState(wsMaximized);
    viewer->CurrentPreview->LoadFromFile(fileName);
    viewer->UpdatePage();
    viewer->ShowModal();
}

QString KemFileErrorText(const QString& fileName, const QString& message)
{
    if (message.contains(fileName))
        return message;
    return fileName + QStringLiteral(": ") + message;
}
