// Holds one graphic of any registered kind.
#pragma once

#include "platform/classes/Events.h"
#include "platform/classes/Persistent.h"
#include "platform/graphics/Graphic.h"

#include <QString>
#include <memory>

class TStream;

// Holds one graphic of any registered kind.
class TPicture : public TPersistent {
    KEM_CLASS(TPicture, TPersistent)
public:
    TPicture();
    ~TPicture() override;

    // A picture or a graphic is copied; null empties the picture.
    void Assign(const TPersistent* source) override;

    TGraphic* Graphic() const { return FGraphic.get(); }
    // Holds a copy of graphic (null empties the picture).
    void SetGraphic(const TGraphic* graphic);
    int Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // Tells the format by the bytes at the stream's position (bitmap, metafile, icon,
    // PNG, GIF, JPEG, then any format the image readers know); raises EInvalidGraphic
    // "Unknown picture format" when none reads it, leaving the picture unchanged.
    void LoadFromStream(TStream& stream);
    // Writes the graphic in its own format; nothing for an empty picture.
    void SaveToStream(TStream& stream);
    // By the registered file extension; EInvalidGraphic "Unknown picture file
    // extension (.ext)" for an extension no graphic class is registered for.
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

    // Data: the graphic's class name as a short string (length byte and name), then
    // the graphic's own data; nothing without a graphic. A class name that is not
    // registered raises EInvalidGraphic "Unknown picture class (<name>)".
    void DefineProperties(TFiler& filer) override;

    // Registers a graphic class for a file extension (without dot) and a description
    // shown in open dialogs; a later registration of the same extension replaces it.
    static void RegisterFileFormat(const QString& extension, const QString& description, TGraphicClass graphicClass);
    static void UnregisterGraphicClass(TGraphicClass graphicClass);

private:
    void Take(std::unique_ptr<TGraphic> graphic);
    void ReadData(TStream& stream);
    void WriteData(TStream& stream);
    void GraphicChanged(TObject*);

    std::unique_ptr<TGraphic> FGraphic;
    TNotifyEvent FOnChange;
};

// Creates an empty graphic of a class; EInvalidGraphic for a class that is no graphic.
std::unique_ptr<TGraphic> NewGraphic(TGraphicClass graphicClass);

// Open-dialog filter of the registered formats of graphicClass and its descendants:
// "All (*.bmp;*.ico)|*.bmp;*.ico|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico".
QString GraphicFilter(TGraphicClass graphicClass);
// The first extension registered for graphicClass itself, without dot; empty if none.
QString GraphicExtension(TGraphicClass graphicClass);
// "*.bmp;*.ico" for graphicClass and its descendants.
QString GraphicFileMask(TGraphicClass graphicClass);
// The class registered for a file extension (without dot, any case); null if none.
TGraphicClass GraphicClassOfExtension(const QString& extension);
