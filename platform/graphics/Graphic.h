// An image of some format that can load and save itself and draw on a canvas.
#pragma once

#include "platform/classes/Events.h"
#include "platform/classes/Persistent.h"
#include "platform/graphics/Geometry.h"

#include <QByteArray>

class TCanvas;
class TStream;

// An image of some format that can load and save itself and draw on a canvas.
// Loading reads the format from the stream's position; bad data raises EInvalidGraphic
// and leaves the graphic as it was.
class TGraphic : public TPersistent {
    KEM_CLASS(TGraphic, TPersistent)
public:
    TGraphic() = default;

    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width);
    virtual void SetHeight(int height);
    bool Transparent() const { return FTransparent; }
    virtual void SetTransparent(bool transparent);
    bool Modified() const { return FModified; }
    void SetModified(bool modified);

    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream) = 0;
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);

    // Draws the graphic stretched into rect on the canvas.
    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;

    // The graphic as the Data value of a form file. By default the saved image;
    // formats whose files do not tell their own length put one first.
    virtual void ReadData(TStream& stream);
    virtual void WriteData(TStream& stream);
    // Data, written unless the graphic is empty.
    void DefineProperties(TFiler& filer) override;

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

protected:
    // Marks the graphic modified and tells the holder.
    virtual void Changed();
    // The block of size bytes at the stream's position; EReadError "Stream read error"
    // when the stream holds fewer.
    static QByteArray ReadDataBlock(TStream& stream, qint64 size);
    // A 4-byte little-endian length; EReadError "Stream read error" when missing.
    static quint32 ReadDataLength(TStream& stream);
    static void WriteDataLength(TStream& stream, quint32 length);

private:
    bool FTransparent = false;
    bool FModified = false;
    TNotifyEvent FOnChange;
};

using TGraphicClass = const TClassInfo*;

// Raises EReadError "Graphic data is longer than its image" unless the whole Data
// value was read.
void CheckGraphicDataEnd(TStream& stream);
