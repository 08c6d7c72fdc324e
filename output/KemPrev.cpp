// The preview pane: a page file shown and zoomed on screen.
#include "output/KemPrev.h"

#include "output/KemFile.h"
#include "output/KemFilePrinter.h"
#include "output/KemSetup.h"
#include "output/KemUtil.h"

#include "platform/app/Screen.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/gdi/Gdi.h"
#include "platform/graphics/Colors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Numbers.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace {

// The largest side of the page box, so that any zoom keeps the scroll range in range.
constexpr double MaxPageExtent = 16777215;

// Page files being printed from a preview now. One file may be shown in two panes:
// while one prints it, the other must neither change the file's replay scale nor push
// its page's settings into the printer.
std::vector<const TKemFile*>& PrintingFiles()
{
    // A function-local static, so the list is built on first use and shared by every pane in the
    // process. Entries are added and removed only by TPrintingMark.
    static std::vector<const TKemFile*> files;
    return files;
}

bool IsPrinting(const TKemFile* file)
{
    const auto& files = PrintingFiles();
    // A null file counts as not printing, so callers may pass the filer's file without checking it
    // first.
    return file && std::find(files.begin(), files.end(), file) != files.end();
}

// Marks a file as printing while it lives. Two panes may print one file at once: each
// mark takes away one entry, and only one that is there.
class TPrintingMark {
public:
    // Pushes a new entry even when the file is already listed, so two marks on one file leave two
    // entries.
    explicit TPrintingMark(const TKemFile* file) : FFile(file) { PrintingFiles().push_back(file); }
    ~TPrintingMark()
    {
        auto& files = PrintingFiles();
        // Searches from the back and erases the last matching entry, so each destruction removes
        // exactly one of several equal entries. std::next(found).base() turns the reverse iterator
        // into the forward iterator of that same element.
        const auto found = std::find(files.rbegin(), files.rend(), FFile);
        if (found != files.rend())
            files.erase(std::next(found).base());
    }
    TPrintingMark(const TPrintingMark&) = delete;
    TPrintingMark& operator=(const TPrintingMark&) = delete;

private:
    const TKemFile* FFile;
};

int PageExtent(double inches, int zoom, int pixelsPerInch)
{
    // Converts inches to pixels at the zoom percentage, then clamps. For example, 11 inches at
    // zoom 150 and 96 pixels per inch gives 11 × 1.5 × 96 = 1584 pixels. A negative length gives
    // 0.
    const double pixels = std::clamp(inches * zoom / 100.0 * pixelsPerInch, 0.0, MaxPageExtent);
    return int(Round(pixels));
}

// A fitted zoom: the percentage at which extent pixels hold inches, less two points,
// and at least 1.
int FitZoom(int extent, double inches)
{
    const int ppi = Screen->PixelsPerInch();
    // The zoom is capped at one million so the conversion to int cannot overflow. For example, 800
    // pixels for 8.5 inches at 96 ppi gives 80000 / 816 ≈ 98.04, which rounds to 98 and ends as
    // 96.
    const double zoom = std::min(extent * 100.0 / (ppi * inches), 1.0e6);
    // The floor of 1 keeps the result acceptable to SetZoom, which throws on zero or less.
    return std::max(int(Round(zoom)) - 2, 1);
}

// An off-screen 32-bit bitmap in a memory context, released with the object.
class TOffscreen {
public:
    // Either creation may fail. The bitmap is selected only when both exist; otherwise FPrevious
    // stays null, which is what Valid reports.
    TOffscreen(HDC reference, int width, int height)
        : FDC(CreateCompatibleDC(reference)),
          FBitmap(CreateBitmap(width, height, 1, 32, nullptr))
    {
        if (FDC && FBitmap)
            FPrevious = SelectObject(FDC, FBitmap);
    }
    ~TOffscreen()
    {
        // The context's former object is put back before the bitmap is deleted, since a bitmap
        // still selected into a context must not be deleted.
        if (FPrevious)
            SelectObject(FDC, FPrevious);
        DeleteObject(FBitmap);
        DeleteDC(FDC);
    }
    TOffscreen(const TOffscreen&) = delete;
    TOffscreen& operator=(const TOffscreen&) = delete;

    bool Valid() const { return FPrevious != nullptr; }
    HDC DC() const { return FDC; }

private:
    HDC FDC;
    HBITMAP FBitmap;
    HGDIOBJ FPrevious = nullptr;
};

// Keeps the replay scales of a page file for the duration of one paint.
class TScaleGuard {
public:
    // Captures both scales at construction. The destructor writes them back on every exit from the
    // paint, including early returns after the scales were changed.
    explicit TScaleGuard(TKemFile& file) : FFile(file), FHorz(file.HorzScale()), FVert(file.VertScale()) {}
    ~TScaleGuard()
    {
        FFile.SetHorzScale(FHorz);
        FFile.SetVertScale(FVert);
    }
    TScaleGuard(const TScaleGuard&) = delete;
    TScaleGuard& operator=(const TScaleGuard&) = delete;

private:
    TKemFile& FFile;
    int FHorz;
    int FVert;
};

void FillColor(HDC dc, const RECT& rect, TColor color)
{
    // The brush is never selected into the context, so it can be deleted right after FillRect.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

// Publishes the two scroll events, which WndProc fires after the scroll box has handled WM_HSCROLL
// or WM_VSCROLL.
KEM_CLASS_IMPL(TKemPreview)
{
    p.Event("OnVertScroll", &TKemPreview::OnVertScroll, &TKemPreview::SetOnVertScroll);
    p.Event("OnHorzScroll", &TKemPreview::OnHorzScroll, &TKemPreview::SetOnHorzScroll);
}

TKemPreview::TKemPreview(TComponent* owner) : TScrollBox(owner)
{
    // FPaintBox is sized to the page in SizePage. At run time FPaintBox2 fills the client area
    // and, per PaintPage, does the drawing instead. In design mode it stays unaligned with zero
    // size.
    FPaintBox = MakePaintBox();
    FPaintBox2 = MakePaintBox();
    if (!ComponentState().Contains(csDesigning))
        FPaintBox2->SetAlign(alClient);
    FFiler = std::make_unique<TKemFiler>();
    FKemDC = std::make_unique<TKemDeviceContext>();
    FKemPrinterSetup = std::make_unique<TKemPrinterSetup>();
}

// The paint boxes go with the child controls; the filer frees the page file held.
TKemPreview::~TKemPreview() = default;

TPaintBox* TKemPreview::MakePaintBox()
{
    auto* box = new TPaintBox(this);
    box->SetParent(this);
    // Each box starts empty and unaligned. Paint handlers are attached only once a page file is
    // loaded, in AttachPaint.
    box->SetBounds(0, 0, 0, 0);
    box->SetAlign(alNone);
    box->SetOnClick(TNotifyEvent(this, &TKemPreview::ClickedMe));
    box->SetOnDblClick(TNotifyEvent(this, &TKemPreview::DblClickedMe));
    box->SetOnMouseDown(TMouseEvent(this, &TKemPreview::PrevMouseDown));
    box->SetOnMouseMove(TMouseMoveEvent(this, &TKemPreview::PrevMouseMove));
    box->SetOnMouseUp(TMouseEvent(this, &TKemPreview::PrevMouseUp));
    return box;
}

void TKemPreview::AttachPaint()
{
    // Both boxes get the same handler, and PaintPage decides which of them draws. Calling this on
    // each load just replaces the handler.
    FPaintBox->SetOnPaint(TNotifyEvent(this, &TKemPreview::PaintPage));
    FPaintBox2->SetOnPaint(TNotifyEvent(this, &TKemPreview::PaintPage));
}

// Hands value to the pane's own setup through Assign; the caller's object is not kept.
void TKemPreview::SetKemPrinterSetup(const TKemPrinterSetup& value) { FKemPrinterSetup->Assign(&value); }

// Null when no file is held or the held file is not a TKemKemFile. LoadPercent, Description and
// SetDescription then give 0, an empty string or nothing.
TKemKemFile* TKemPreview::KemFile() const { return dynamic_cast<TKemKemFile*>(FFiler->KemFile()); }

int TKemPreview::PageCount() const
{
    const TKemFile* file = FFiler->KemFile();
    return file ? file->PageCount() : 0;
}

double TKemPreview::LoadPercent() const
{
    const TKemKemFile* file = KemFile();
    return file ? file->PercentDone() : 0;
}

QString TKemPreview::Description() const
{
    const TKemKemFile* file = KemFile();
    return file ? file->Description() : QString();
}

void TKemPreview::SetDescription(const QString& value)
{
    if (TKemKemFile* file = KemFile())
        file->SetDescription(value);
}

void TKemPreview::LoadFromKemFile(TKemKemFile* kemFile)
{
    // A null file is ignored. A different file is refused while the one held is being printed by
    // any pane, but reloading the same file is allowed.
    if (!kemFile)
        return;
    if (kemFile != FFiler->KemFile() && IsPrinting(FFiler->KemFile()))
        throw EInvalidOperation(QString::fromLatin1(SKemPrintingInProgress));
    // The page is set directly rather than through SetPage. This way the settings and size load
    // even when FPage was already 1, which SetPage would skip.
    FPage = 1;
    FFiler->SetKemFile(kemFile);
    AttachPaint();
    LoadCurrentKPS();
    SizePage();
}

void TKemPreview::LoadFromFile(const QString& fileName)
{
    if (IsPrinting(FFiler->KemFile()))
        throw EInvalidOperation(QString::fromLatin1(SKemPrintingInProgress));
    FFiler->LoadFromFile(fileName);
    AttachPaint();
    // Setting -1 first keeps SetPage(1) from seeing value == FPage, so it always reloads settings
    // and size. With no pages, SetPage returns early and FPage stays below 1.
    FPage = -1;
    SetPage(1);
    if (FPage < 1) {
        // A file without pages still shows (an empty) page 1.
        FPage = 1;
        SizePage();
    }
}

void TKemPreview::LoadFromStream(TStream& stream)
{
    if (IsPrinting(FFiler->KemFile()))
        throw EInvalidOperation(QString::fromLatin1(SKemPrintingInProgress));
    FFiler->LoadFromStream(stream);
    AttachPaint();
    // Same sequence as LoadFromFile, for a stream.
    FPage = -1;
    SetPage(1);
    if (FPage < 1) {
        FPage = 1;
        SizePage();
    }
}

void TKemPreview::SaveToFile(const QString& fileName) { FFiler->SaveToFile(fileName); }

void TKemPreview::SaveToStream(TStream& stream) { FFiler->SaveToStream(stream); }

void TKemPreview::SetPage(int value)
{
    // A print replays the file page by page with the printer set up for each: moving
    // here meanwhile would push another page's settings into the printer.
    if (FPrinting || value == FPage || !FFiler->KemFile() || value < 1 || value > PageCount())
        return;
    // A valid move loads the page's printer settings before sizing, because the page size comes
    // from those settings.
    FPage = value;
    LoadCurrentKPS();
    SizePage();
}

void TKemPreview::NextPage() { SetPage(FPage + 1); }

void TKemPreview::PriorPage() { SetPage(FPage - 1); }

void TKemPreview::FirstPage() { SetPage(1); }

// On an empty file PageCount is 0 and SetPage ignores it.
void TKemPreview::LastPage() { SetPage(PageCount()); }

void TKemPreview::LoadCurrentKPS()
{
    TKemKemFile* file = KemFile();
    if (!file)
        return;
    // The page's settings are pushed into the printer only when GetPagePrinterInfo succeeds and no
    // pane in the process is printing any file, not just this one.
    if (file->GetPagePrinterInfo(*FKemPrinterSetup, FPage) && PrintingFiles().empty())
        FKemPrinterSetup->SetDataReset();
}

void TKemPreview::SizePage()
{
    if (FPrinting || !FFiler->KemFile())
        return;
    const int ppi = Screen->PixelsPerInch();
    const int height = PageExtent(FKemPrinterSetup->Length(), FZoom, ppi);
    const int width = PageExtent(FKemPrinterSetup->Width(), FZoom, ppi);
    // An unchanged size causes no resize, so the pane is invalidated to show the new page's
    // content.
    if (FPaintBox->Width() == width && FPaintBox->Height() == height)
        Invalidate();
    else
        FPaintBox->SetBounds(FPaintBox->Left(), FPaintBox->Top(), width, height);
}

void TKemPreview::SetZoom(int value)
{
    // A zoom of zero or less throws. The same value returns early, so nothing is resized or
    // repainted.
    if (value <= 0)
        throw EInvalidArgument(QStringLiteral("Invalid zoom %1").arg(value));
    if (value == FZoom)
        return;
    FZoom = value;
    TKemFile* file = FFiler->KemFile();
    // The file's scale is left alone while any pane prints this file. Replay sets its own scale
    // for each paint under TScaleGuard.
    if (file && !IsPrinting(file)) {
        file->SetHorzScale(value);
        file->SetVertScale(value);
    }
    SizePage();
}

void TKemPreview::SetKemZoom(TKemZoom value)
{
    // The mode is stored first, so WndProc can reapply a fitted mode on resize. The fixed modes
    // map straight to percentages.
    FKemZoom = value;
    switch (value) {
    case kz200: SetZoom(200); break;
    case kz150: SetZoom(150); break;
    case kz100: SetZoom(100); break;
    case kz75: SetZoom(75); break;
    case kz50: SetZoom(50); break;
    case kz25: SetZoom(25); break;
    case kz10: SetZoom(10); break;
    case kzWidth: ZoomWidth(); break;
    case kzHeight: ZoomHeight(); break;
    case kzPage: ZoomPage(); break;
    }
}

void TKemPreview::ZoomWidth()
{
    // Skipped when either extent is zero or less, so FitZoom never divides by zero.
    if (Width() > 0 && FKemPrinterSetup->Width() > 0)
        SetZoom(FitZoom(Width(), FKemPrinterSetup->Width()));
}

void TKemPreview::ZoomHeight()
{
    if (Height() > 0 && FKemPrinterSetup->Length() > 0)
        SetZoom(FitZoom(Height(), FKemPrinterSetup->Length()));
}

void TKemPreview::ZoomPage()
{
    const double length = FKemPrinterSetup->Length();
    const double width = FKemPrinterSetup->Width();
    if (Width() <= 0 || Height() <= 0 || length <= 0 || width <= 0)
        return;
    // Compares aspect ratios: if the pane is taller for its width than the page, fitting the width
    // also fits the height. For example, a 600×800 pane gives 133 against 11/8.5 × 100 ≈ 129, so
    // the width is fitted.
    if (double(Height()) / Width() * 100 > length / width * 100)
        ZoomWidth();
    else
        ZoomHeight();
}

void TKemPreview::SendPageToPrinter() { SendPagesToPrinter(FPage, FPage); }

void TKemPreview::SendPagesToPrinter(int startPage, int endPage)
{
    // FPrinting refuses a second print from this pane. It also blocks SetPage, SizePage and
    // PaintPage until the guard clears it.
    if (FPrinting)
        throw EInvalidOperation(QString::fromLatin1(SKemPrintingInProgress));
    FPrinting = true;
    TKemFile* file = FFiler->KemFile();
    // Runs on every exit, including when SendPages throws. The printer pointer is cleared because
    // the printer lives in this frame, and FPrintStatus is cleared, so each print needs its
    // handler set again.
    const auto finished = qScopeGuard([this] {
        FKemPrinter = nullptr;
        FPrinting = false;
        Invalidate();
        FPrintStatus = nullptr;
    });
    if (file) {
        // Declared before the printer, so the printer is destroyed first and the mark, which
        // unlists the file, after it.
        const TPrintingMark printing(file);
        TKemPrinter printer;
        FKemPrinter = &printer;
        printer.SetIgnorePrinterSettings(FIgnorePrinterSettings);
        file->SetKemPrinterSetup(*FKemPrinterSetup);
        // A start below 1 means the first page and an end below 1 the last, so
        // SendPagesToPrinter(0, 0) prints the whole file.
        if (startPage < 1)
            startPage = 1;
        if (endPage < 1)
            endPage = file->PageCount();
        printer.SetOnStatus(FPrintStatus);
        FFiler->SendPages(&printer, startPage, endPage);
    }
}

// The box handlers forward to the pane's own events, passing box-relative coordinates unchanged.
void TKemPreview::ClickedMe(TObject*) { Click(); }

void TKemPreview::DblClickedMe(TObject*) { DblClick(); }

void TKemPreview::PrevMouseDown(TObject*, TMouseButton button, TShiftState shift, int x, int y)
{
    MouseDown(button, shift, x, y);
}

void TKemPreview::PrevMouseMove(TObject*, TShiftState shift, int x, int y) { MouseMove(shift, x, y); }

void TKemPreview::PrevMouseUp(TObject*, TMouseButton button, TShiftState shift, int x, int y)
{
    MouseUp(button, shift, x, y);
}

void TKemPreview::PaintPage(TObject* sender)
{
    // FPainting stops a paint that starts while another is under way.
    if (FPainting)
        return;
    auto* box = dynamic_cast<TPaintBox*>(sender);
    // Nothing is drawn while printing, before the canvas has a handle, or for a sender that is not
    // a paint box.
    if (!box || FPrinting || !box->Canvas()->HandleAllocated())
        return;
    // The client-aligned box lies over the page box and paints the same client area.
    if (box == FPaintBox && FPaintBox2->Visible() && FPaintBox2->Align() == alClient)
        return;
    FPainting = true;
    HDC dc = box->Canvas()->Handle();
    // The context's state is saved before the origin offset and restored by the guard, even if
    // Replay throws.
    const int saved = SaveDC(dc);
    // The box's context starts at the box; the page is drawn in client coordinates.
    OffsetViewportOrgEx(dc, -box->Left(), -box->Top(), nullptr);
    const auto restore = qScopeGuard([&] {
        RestoreDC(dc, saved);
        FPainting = false;
    });
    Replay(dc);
}

void TKemPreview::Replay(HDC windowDC)
{
    TKemFile* file = FFiler->KemFile();
    // The off-screen bitmap has the client area's size, not the page's, so only the visible part
    // is drawn.
    const int width = ClientWidth();
    const int height = ClientHeight();
    if (!file || width <= 0 || height <= 0)
        return;
    const int ppi = Screen->PixelsPerInch();
    // Scroll positions are rescaled from screen pixels per inch to the window context's. At 96 and
    // 96, x equals the scroll position.
    const int x = MulDiv(HorzScrollBar()->Position(), ppi, GetDeviceCaps(windowDC, LOGPIXELSX));
    const int y = MulDiv(VertScrollBar()->Position(), ppi, GetDeviceCaps(windowDC, LOGPIXELSY));
    TScaleGuard scales(*file);
    file->SetHorzScale(FZoom);
    file->SetVertScale(FZoom);
    TOffscreen offscreen(windowDC, width, height);
    // Returning here still restores the scales, through the guard declared above.
    if (!offscreen.Valid())
        return;
    // FErasingOwn tells WndProc that this erase carries the off-screen context, so Erase fills it.
    // Other erase messages are answered as handled without drawing. FPaintOffset passes the scroll
    // offset to Erase.
    FErasingOwn = true;
    FPaintOffset = Point(x, y);
    Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(offscreen.DC()));
    FErasingOwn = false;
    FKemDC->SetDC(offscreen.DC());
    // The origin gets the screen resolution and the negated scroll offset, and BitBlt below reads
    // the bitmap from that same offset (x, y).
    KemSetOrigin(offscreen.DC(), ppi, ppi, -x, -y);
    // A file without pages is still erased and copied, showing a blank page.
    if (file->PageCount() >= 1)
        FFiler->SendPage(FKemDC.get(), FPage);
    // The context is detached before the bitmap is freed at the end of the scope.
    FKemDC->SetDC(nullptr);
    BitBlt(windowDC, 0, 0, width, height, offscreen.DC(), x, y, SRCCOPY);
}

void TKemPreview::Erase(HDC dc)
{
    // Fills the client with the button face colour, then the page in white, shifted by the scroll
    // offset. For example, a page box 816 wide scrolled by 100 gives white from -100 to 716.
    const RECT client{0, 0, ClientWidth(), ClientHeight()};
    FillColor(dc, client, clBtnFace);
    const RECT page{
        -FPaintOffset.x, -FPaintOffset.y, FPaintBox->Width() - FPaintOffset.x, FPaintBox->Height() - FPaintOffset.y};
    FillColor(dc, page, clWhite);
}

void TKemPreview::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_ERASEBKGND:
        // In design mode or with no file, erasing falls through to the scroll box's default
        // handling.
        if (ComponentState().Contains(csDesigning) || !FFiler->KemFile())
            break;
        if (FErasingOwn)
            Erase(reinterpret_cast<HDC>(message.WParam));
        message.Result = 1;
        return;
    case WM_SIZE:
        // On resize only the fitted modes are reapplied; fixed zooms stay as they are.
        if (FKemZoom == kzWidth || FKemZoom == kzHeight || FKemZoom == kzPage)
            SetKemZoom(FKemZoom);
        break;
    // Asks for arrow keys, so the pane receives them rather than leaving them to dialog
    // navigation.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS; return;
    case WM_HSCROLL:
        TScrollBox::WndProc(message);
        // Fires after the default handler, so listeners see the new scroll position.
        FOnHorzScroll(this);
        return;
    case WM_VSCROLL:
        TScrollBox::WndProc(message);
        FOnVertScroll(this);
        return;
    default: break;
    }
    TScrollBox::WndProc(message);
}
