// Holds one graphic of any registered kind.
#include "platform/graphics/Picture.h"

#include "platform/classes/Filer.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GraphicClasses.h"
#include "platform/graphics/Metafile.h"
#include "platform/graphics/RasterImage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

#include <QFileInfo>

#include <vector>

namespace {

// One registered file extension, with its dialog description and the graphic class that loads it.
struct TFileFormat {
    QString Extension;
    QString Description;
    TGraphicClass Class;
};

// Lookups take the first match, so order matters: emf before wmf makes TMetafile's extension
// "emf", and jpg before jpeg does the same for TJPEGImage.
std::vector<TFileFormat>& Formats()
{
    static std::vector<TFileFormat> formats = {
        {QStringLiteral("bmp"), QStringLiteral("Bitmaps"), &TBitmap::StaticClass()},
        {QStringLiteral("ico"), QStringLiteral("Icons"), &TIcon::StaticClass()},
        {QStringLiteral("emf"), QStringLiteral("Enhanced Metafiles"), &TMetafile::StaticClass()},
        {QStringLiteral("wmf"), QStringLiteral("Metafiles"), &TMetafile::StaticClass()},
        {QStringLiteral("png"), QStringLiteral("Portable Network Graphics"), &TPngImage::StaticClass()},
        {QStringLiteral("jpg"), QStringLiteral("JPEG Image File"), &TJPEGImage::StaticClass()},
        {QStringLiteral("jpeg"), QStringLiteral("JPEG Image File"), &TJPEGImage::StaticClass()},
        {QStringLiteral("gif"), QStringLiteral("GIF Image"), &TGIFImage::StaticClass()},
    };
    return formats;
}

// Yields the formats of graphicClass and its descendants in registration order; a null class
// yields none.
std::vector<const TFileFormat*> FormatsOf(TGraphicClass graphicClass)
{
    std::vector<const TFileFormat*> found;
    for (const TFileFormat& format : Formats())
        if (graphicClass && format.Class->InheritsFrom(*graphicClass))
            found.push_back(&format);
    return found;
}

// Matches class names without regard to case. Only classes with a registered extension are found,
// so TWICImage is not found unless it is registered.
TGraphicClass RegisteredClassNamed(const QString& name)
{
    for (const TFileFormat& format : Formats())
        if (format.Class->ClassName().compare(name, Qt::CaseInsensitive) == 0)
            return format.Class;
    return nullptr;
}

// The candidates of loading by content, in the order they are tried.
std::vector<TGraphicClass> ContentCandidates(TStream& stream)
{
    // Peeks at up to four bytes and rewinds, so each candidate reads from the same start. With
    // fewer than two bytes, only the bitmap and icon checks are skipped.
    const qint64 start = stream.Position();
    unsigned char head[4] = {};
    const qint64 got = stream.Read(head, sizeof head);
    stream.SetPosition(start);
    std::vector<TGraphicClass> candidates;
    if (got >= 2 && head[0] == 'B' && head[1] == 'M')
        candidates.push_back(&TBitmap::StaticClass());
    candidates.push_back(&TMetafile::StaticClass());
    // The icon reader is tried only when the first four bytes match an icon-file header.
    if (got >= 4 && head[0] == 0 && head[1] == 0 && (head[2] == 1 || head[2] == 2) && head[3] == 0)
        candidates.push_back(&TIcon::StaticClass());
    // These readers are tried on any content, in this order, after the cheaper guesses.
    for (TGraphicClass c :
        {&TPngImage::StaticClass(), &TGIFImage::StaticClass(), &TJPEGImage::StaticClass(), &TWICImage::StaticClass()})
        candidates.push_back(c);
    return candidates;
}

} // namespace

std::unique_ptr<TGraphic> NewGraphic(TGraphicClass graphicClass)
{
    // CreateInstance gets no owner. The static_cast is sound only because InheritsFrom was checked
    // first.
    if (!graphicClass || !graphicClass->InheritsFrom(TGraphic::StaticClass()) || !graphicClass->CanCreate())
        throw EInvalidGraphic(QStringLiteral("Invalid graphic class"));
    return std::unique_ptr<TGraphic>(static_cast<TGraphic*>(graphicClass->CreateInstance(nullptr)));
}

KEM_CLASS_IMPL(TPicture) {}

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

void TPicture::Take(std::unique_ptr<TGraphic> graphic)
{
    // Replacing the pointer destroys the previous graphic.
    FGraphic = std::move(graphic);
    if (FGraphic)
        FGraphic->SetOnChange(TNotifyEvent(this, &TPicture::GraphicChanged));
    // OnChange fires even when the picture becomes empty.
    FOnChange(this);
}

void TPicture::GraphicChanged(TObject*) { FOnChange(this); }

void TPicture::SetGraphic(const TGraphic* graphic)
{
    // Passing the held graphic does nothing; without this check it would be copied into a new
    // graphic for no effect.
    if (graphic == FGraphic.get())
        return;
    if (!graphic) {
        Take(nullptr);
        return;
    }
    // The copy has the source's own class. If creation or Assign throws, the picture keeps its
    // current graphic.
    std::unique_ptr<TGraphic> copy = NewGraphic(&graphic->ClassType());
    copy->Assign(graphic);
    Take(std::move(copy));
}

void TPicture::Assign(const TPersistent* source)
{
    // TPicture is tested before TGraphic; any other source goes to the base Assign.
    if (!source)
        SetGraphic(nullptr);
    else if (const auto* picture = dynamic_cast<const TPicture*>(source))
        SetGraphic(picture->Graphic());
    else if (const auto* graphic = dynamic_cast<const TGraphic*>(source))
        SetGraphic(graphic);
    else
        TPersistent::Assign(source);
}

void TPicture::LoadFromStream(TStream& stream)
{
    const qint64 start = stream.Position();
    for (TGraphicClass candidate : ContentCandidates(stream)) {
        std::unique_ptr<TGraphic> graphic = NewGraphic(candidate);
        // Only Exception-derived errors move on to the next candidate. The stream is rewound each
        // time, and the picture changes only when a load succeeds.
        try {
            graphic->LoadFromStream(stream);
            Take(std::move(graphic));
            return;
        } catch (const Exception&) {
            stream.SetPosition(start);
        }
    }
    throw EInvalidGraphic(QStringLiteral("Unknown picture format"));
}

void TPicture::SaveToStream(TStream& stream)
{
    if (FGraphic)
        FGraphic->SaveToStream(stream);
}

void TPicture::DefineProperties(TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    // The final argument writes Data only when a graphic is held, so WriteData never runs without
    // one.
    filer.DefineBinaryProperty(
        QStringLiteral("Data"), [this](TStream& stream) { ReadData(stream); },
        [this](TStream& stream) { WriteData(stream); }, FGraphic != nullptr);
}

void TPicture::ReadData(TStream& stream)
{
    // The class name is a short string: one length byte, so at most 255 Latin-1 characters.
    unsigned char length = 0;
    stream.ReadBuffer(&length, 1);
    QByteArray name(length, Qt::Uninitialized);
    stream.ReadBuffer(name.data(), length);
    const QString className = QString::fromLatin1(name);
    TGraphicClass graphicClass = RegisteredClassNamed(className);
    if (!graphicClass)
        throw EInvalidGraphic(QStringLiteral("Unknown picture class (%1)").arg(className));
    std::unique_ptr<TGraphic> graphic = NewGraphic(graphicClass);
    graphic->ReadData(stream);
    // The graphic is taken only after its data and the end check both succeed, so a failed read
    // leaves the picture as it was.
    CheckGraphicDataEnd(stream);
    Take(std::move(graphic));
}

void TPicture::WriteData(TStream& stream)
{
    const QByteArray name = FGraphic->ClassType().ClassName().toLatin1();
    const auto length = static_cast<unsigned char>(name.size());
    stream.WriteBuffer(&length, 1);
    stream.WriteBuffer(name.constData(), length);
    FGraphic->WriteData(stream);
}

void TPicture::LoadFromFile(const QString& fileName)
{
    // suffix() is the part after the last dot: "scan.v2.png" gives "png". A name without a dot
    // gives an empty extension, which finds no class and raises the error.
    const QString extension = QFileInfo(fileName).suffix();
    TGraphicClass graphicClass = GraphicClassOfExtension(extension);
    if (!graphicClass)
        throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    std::unique_ptr<TGraphic> graphic = NewGraphic(graphicClass);
    graphic->LoadFromFile(fileName);
    Take(std::move(graphic));
}

void TPicture::SaveToFile(const QString& fileName)
{
    if (FGraphic)
        FGraphic->SaveToFile(fileName);
}

void TPicture::RegisterFileFormat(const QString& extension, const QString& description, TGraphicClass graphicClass)
{
    // Creating an instance validates the class and raises EInvalidGraphic before anything is
    // registered; the instance is thrown away.
    NewGraphic(graphicClass);
    auto& formats = Formats();
    for (TFileFormat& format : formats)
        if (format.Extension.compare(extension, Qt::CaseInsensitive) == 0) {
            // Replacing the entry in place keeps its position in the lookup order; extensions are
            // stored in lower case.
            format = {extension.toLower(), description, graphicClass};
            return;
        }
    formats.push_back({extension.toLower(), description, graphicClass});
}

void TPicture::UnregisterGraphicClass(TGraphicClass graphicClass)
{
    auto& formats = Formats();
    // Removes every extension of exactly this class; formats of descendant classes stay.
    std::erase_if(formats, [graphicClass](const TFileFormat& f) { return f.Class == graphicClass; });
}

QString GraphicFileMask(TGraphicClass graphicClass)
{
    QStringList masks;
    for (const TFileFormat* format : FormatsOf(graphicClass))
        masks << QStringLiteral("*.") + format->Extension;
    return masks.join(QLatin1Char(';'));
}

QString GraphicFilter(TGraphicClass graphicClass)
{
    // For TMetafile the result is "All (*.emf;*.wmf)|*.emf;*.wmf|Enhanced Metafiles
    // (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf"; a class with no formats gives an empty string.
    const auto formats = FormatsOf(graphicClass);
    if (formats.empty())
        return {};
    const QString all = GraphicFileMask(graphicClass);
    QStringList parts{QStringLiteral("All (%1)").arg(all), all};
    for (const TFileFormat* format : formats) {
        const QString mask = QStringLiteral("*.") + format->Extension;
        parts << QStringLiteral("%1 (%2)").arg(format->Description, mask) << mask;
    }
    return parts.join(QLatin1Char('|'));
}

QString GraphicExtension(TGraphicClass graphicClass)
{
    // Matches the class exactly, not its descendants.
    for (const TFileFormat& format : Formats())
        if (format.Class == graphicClass)
            return format.Extension;
    return {};
}

TGraphicClass GraphicClassOfExtension(const QString& extension)
{
    for (const TFileFormat& format : Formats())
        if (format.Extension.compare(extension, Qt::CaseInsensitive) == 0)
            return format.Class;
    return nullptr;
}

// Accessors for the built-in graphic classes.
TGraphicClass BitmapGraphicClass() { return &TBitmap::StaticClass(); }
TGraphicClass MetafileGraphicClass() { return &TMetafile::StaticClass(); }
TGraphicClass IconGraphicClass() { return &TIcon::StaticClass(); }
TGraphicClass PngGraphicClass() { return &TPngImage::StaticClass(); }
TGraphicClass GifGraphicClass() { return &TGIFImage::StaticClass(); }
TGraphicClass JpegGraphicClass() { return &TJPEGImage::StaticClass(); }
TGraphicClass WicGraphicClass() { return &TWICImage::StaticClass(); }
