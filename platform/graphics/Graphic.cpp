// An image of some format that can load and save itself and draw on a canvas.
#include "platform/graphics/Graphic.h"

#include "platform/classes/Filer.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

// No published properties are registered here; the image travels as the binary Data value from
// DefineProperties.
KEM_CLASS_IMPL(TGraphic) {}

// By default a graphic ignores resizing; formats that can resize override these.
void TGraphic::SetWidth(int) {}

void TGraphic::SetHeight(int) {}

void TGraphic::SetTransparent(bool transparent)
{
    if (transparent != FTransparent) {
        FTransparent = transparent;
        Changed();
    }
}

// Setting the flag goes through Changed, so listeners hear of it. Clearing it is silent.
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

// The flag is set before the event fires, so a handler already sees Modified as true.
void TGraphic::Changed()
{
    FModified = true;
    FOnChange(this);
}

void TGraphic::ReadData(TStream& stream) { LoadFromStream(stream); }

void TGraphic::WriteData(TStream& stream) { SaveToStream(stream); }

void TGraphic::DefineProperties(TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    // On reading, the whole Data block must be used up by the image; leftover bytes raise
    // EReadError. On writing, an empty graphic writes no Data at all.
    filer.DefineBinaryProperty(
        QStringLiteral("Data"),
        [this](TStream& stream) {
            ReadData(stream);
            CheckGraphicDataEnd(stream);
        },
        [this](TStream& stream) { WriteData(stream); }, !Empty());
}

QByteArray TGraphic::ReadDataBlock(TStream& stream, qint64 size)
{
    // Checked before allocating: a broken length must not ask for gigabytes.
    if (size < 0 || size > stream.Size() - stream.Position())
        throw EReadError(QString::fromLatin1(SReadError));
    QByteArray block(qsizetype(size), Qt::Uninitialized);
    stream.ReadBuffer(block.data(), size);
    return block;
}

quint32 TGraphic::ReadDataLength(TStream& stream)
{
    const QByteArray bytes = ReadDataBlock(stream, 4);
    // The bytes are put together low byte first: 10 00 00 00 gives 16.
    return quint32(quint8(bytes[0])) | quint32(quint8(bytes[1])) << 8 | quint32(quint8(bytes[2])) << 16
        | quint32(quint8(bytes[3])) << 24;
}

void TGraphic::WriteDataLength(TStream& stream, quint32 length)
{
    // This is the mirror of ReadDataLength: 16 is written as 10 00 00 00.
    const unsigned char bytes[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
        static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    stream.WriteBuffer(bytes, 4);
}

void CheckGraphicDataEnd(TStream& stream)
{
    if (stream.Position() < stream.Size())
        throw EReadError(QStringLiteral("Graphic data is longer than its image"));
}
