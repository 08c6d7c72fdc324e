#include "platform/graphics/Graphic.h"

#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Streams.h"

KEM_CLASS_IMPL(TGraphic) {}

void TGraphic::SetWidth(int) {}

void TGraphic::SetHeight(int) {}

void TGraphic::SetTransparent(bool transparent)
{
    if (transparent != FTransparent) {
        FTransparent = transparent;
        Changed();
    }
}

void TGraphic::SetModified(bool modified)
{
    if (modified)
        Changed();
    else
        FModified = false;
}

void TGraphic::LoadFromFile(const QString& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(const QString& fileName)
{
    TFileStream stream(fileName, fmCreate);
    SaveToStream(stream);
}

void TGraphic::Changed()
{
    FModified = true;
    FOnChange(this);
}
