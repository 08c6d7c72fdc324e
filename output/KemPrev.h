// The preview pane: a page file shown and zoomed on screen.
#pragma once

#include "platform/classes/Events.h"
#include "platform/classes/TypInfo.h"
#include "platform/controls/Forms.h"

#include <QString>

#include <memory>

class TKemDeviceContext;
class TKemFiler;
class TKemKemFile;
class TKemPrinter;
class TKemPrinterSetup;
class TPaintBox;
class TStream;

// Zoom steps: fixed percentages, then fits to the page width, height or whole page.
KEM_ENUM(TKemZoom, kz200, kz150, kz100, kz75, kz50, kz25, kz10, kzWidth, kzHeight, kzPage)

// The text of "Printing in progress.", raised by a second print of one control.
inline constexpr const char* SKemPrintingInProgress = "Printing in progress.";

// A scroll box showing one page of a page file at a zoom. It owns the page file it
// holds, replays only the visible part of the current page into a client-sized bitmap
// and can send a range of pages to the printer. The file may still be growing.
class TKemPreview : public TScrollBox {
    KEM_CLASS(TKemPreview, TScrollBox)
public:
    explicit TKemPreview(TComponent* owner);
    ~TKemPreview() override;

    TKemPrinterSetup& KemPrinterSetup() const { return *FKemPrinterSetup; }
    void SetKemPrinterSetup(const TKemPrinterSetup& value);
    TKemFiler& Filer() const { return *FFiler; }
    TKemDeviceContext& KemDC() const { return *FKemDC; }
    TPaintBox* PaintBox() const { return FPaintBox; }
    TPaintBox* PaintBox2() const { return FPaintBox2; }
    // The page file held, null when none.
    TKemKemFile* KemFile() const;

    int Page() const { return FPage; }
    // Goes to page value when a file is held, the value lies within its pages and
    // differs from the page shown; anything else is ignored.
    virtual void SetPage(int value);
    int PageCount() const;
    int Zoom() const { return FZoom; }
    // A zoom that is not positive raises EInvalidArgument.
    void SetZoom(int value);
    TKemZoom KemZoom() const { return FKemZoom; }
    void SetKemZoom(TKemZoom value);
    double LoadPercent() const;
    QString Description() const;
    void SetDescription(const QString& value);
    bool IgnorePrinterSettings() const { return FIgnorePrinterSettings; }
    void SetIgnorePrinterSettings(bool value) { FIgnorePrinterSettings = value; }
    TKemPrinter* KemPrinter() const { return FKemPrinter; }
    const TNotifyEvent& PrintStatus() const { return FPrintStatus; }
    void SetPrintStatus(TNotifyEvent value) { FPrintStatus = std::move(value); }
    // A print from this control runs.
    bool Printing() const { return FPrinting; }

    const TNotifyEvent& OnVertScroll() const { return FOnVertScroll; }
    void SetOnVertScroll(TNotifyEvent e) { FOnVertScroll = std::move(e); }
    const TNotifyEvent& OnHorzScroll() const { return FOnHorzScroll; }
    void SetOnHorzScroll(TNotifyEvent e) { FOnHorzScroll = std::move(e); }

    // Takes the file over (null does nothing) and shows its first page. While a print
    // of the held file runs, replacing it raises "Printing in progress.".
    void LoadFromKemFile(TKemKemFile* kemFile);
    // Loads a new page file; errors of loading reach the caller and keep the file held.
    void LoadFromFile(const QString& fileName);
    void LoadFromStream(TStream& stream);
    void SaveToFile(const QString& fileName);
    void SaveToStream(TStream& stream);

    void NextPage();
    void PriorPage();
    void FirstPage();
    void LastPage();

    // Loads the printer setup recorded for the current page and pushes it to the printer.
    void LoadCurrentKPS();
    // Sizes the page box to the page at the zoom.
    void SizePage();
    // The fits: never a zoom below 1, and nothing changes for a page or control
    // without extent.
    void ZoomWidth();
    void ZoomHeight();
    void ZoomPage();

    void SendPageToPrinter();
    // Prints pages startPage to endPage (below 1: the first, or the last page) with the
    // file's per-page settings; raises "Printing in progress." while a print runs.
    void SendPagesToPrinter(int startPage, int endPage);

    virtual void ClickedMe(TObject* sender);
    virtual void DblClickedMe(TObject* sender);
    virtual void PrevMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    virtual void PrevMouseMove(TObject* sender, TShiftState shift, int x, int y);
    virtual void PrevMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    // The paint event of both paint boxes: draws the visible part of the current page.
    virtual void PaintPage(TObject* sender);

    void WndProc(TMessage& message) override;

private:
    TPaintBox* MakePaintBox();
    void AttachPaint();
    void Erase(HDC dc);
    void Replay(HDC windowDC);

    std::unique_ptr<TKemPrinterSetup> FKemPrinterSetup;
    std::unique_ptr<TKemFiler> FFiler;
    TPaintBox* FPaintBox = nullptr;
    TPaintBox* FPaintBox2 = nullptr;
    std::unique_ptr<TKemDeviceContext> FKemDC;
    int FPage = 1;
    int FZoom = 100;
    TKemZoom FKemZoom = kz100;
    TNotifyEvent FOnVertScroll;
    TNotifyEvent FOnHorzScroll;
    bool FIgnorePrinterSettings = false;
    bool FPrinting = false;
    TKemPrinter* FKemPrinter = nullptr;
    TNotifyEvent FPrintStatus;
    bool FPainting = false;
    // Set while this control erases its own off-screen bitmap.
    bool FErasingOwn = false;
    TPoint FPaintOffset;
};
