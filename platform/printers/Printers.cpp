// The printer object: the current printer, its job and its canvas.
#include "platform/printers/Printers.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiDevice.h"
#include "platform/printers/CupsBackend.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/rtl/Exceptions.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cmath>

QString PrinterNotInstalled(const QString& printer)
{
    return QStringLiteral("Printer \"%1\" is not installed").arg(printer);
}

namespace {

// Rounds to the nearest device pixel at 254 tenths of a millimetre per inch; for example, 2100
// tenths at 600 dpi gives 2100 × 600 / 254 = 4960.6, so 4961.
int ToPixels(int tenthsOfMillimetre, int dpi) { return int(std::lround(tenthsOfMillimetre * double(dpi) / 254.0)); }

// Margins of a portrait sheet as they stand once the sheet is turned to landscape.
QMargins Turned(const QMargins& m) { return QMargins(m.bottom(), m.left(), m.top(), m.right()); }

// Qt's page size is always given in portrait, and the orientation is taken from the sheet's
// proportions. A 2970 × 2100 sheet becomes a 210 × 297 mm landscape page. ExactMatch keeps the
// size from snapping to a nearby named size. The margins are zero because the unprintable margin
// is handled by the page transform.
QPageLayout LayoutOf(const TPageSetup& page)
{
    const QSize sheet = page.PaperSize;
    const bool landscape = sheet.width() > sheet.height();
    const QSize portrait = landscape ? sheet.transposed() : sheet;
    const QPageSize size(QSizeF(portrait.width() / 10.0, portrait.height() / 10.0), QPageSize::Millimeter, QString(),
        QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// For example, an A4 portrait sheet of 2100 × 2970 with 50-tenth side margins at 600 dpi gives
// PhysicalWidth 4961, PhysicalOffsetX 118 and HorzRes ToPixels(2000) = 4724.
TPrinterMetrics MetricsOf(const TPageSetup& page)
{
    const int dx = page.Resolution.X;
    const int dy = page.Resolution.Y;
    const QSize sheet = page.PaperSize;
    const QMargins m = page.Margins;
    TPrinterMetrics metrics;
    metrics.LogPixelsX = dx;
    metrics.LogPixelsY = dy;
    metrics.PhysicalWidth = ToPixels(sheet.width(), dx);
    metrics.PhysicalHeight = ToPixels(sheet.height(), dy);
    metrics.PhysicalOffsetX = ToPixels(m.left(), dx);
    metrics.PhysicalOffsetY = ToPixels(m.top(), dy);
    metrics.HorzRes = ToPixels(sheet.width() - m.left() - m.right(), dx);
    metrics.VertRes = ToPixels(sheet.height() - m.top() - m.bottom(), dy);
    return metrics;
}

// Width and Height are the printable area, not the sheet; the sheet size and offset go in the
// physical fields.
TGdiDeviceInfo DeviceInfoOf(const TPrinterMetrics& m)
{
    TGdiDeviceInfo info;
    info.PixelsPerInchX = m.LogPixelsX;
    info.PixelsPerInchY = m.LogPixelsY;
    info.Width = m.HorzRes;
    info.Height = m.VertRes;
    info.PhysicalWidth = m.PhysicalWidth;
    info.PhysicalHeight = m.PhysicalHeight;
    info.PhysicalOffsetX = m.PhysicalOffsetX;
    info.PhysicalOffsetY = m.PhysicalOffsetY;
    info.Technology = DT_RASPRINTER;
    info.BitsPerPixel = 24;
    return info;
}

// The PDF writer of a document. Qt's writer does not unwind cleanly: after anything thrown
// out of it (memory that ran out, while drawing, starting a page or ending) its state is
// unknown, and ending it would write (and fail, or worse) again. Such a document, and a
// document that is aborted, is dropped without its end.
class TDocumentWriter : public QPdfWriter {
public:
    using QPdfWriter::QPdfWriter;

    // Ends painter without the writer's end. The painter leaves the writer's engine
    // inactive, so the device is no longer counted as painted (Qt warns when a device
    // being painted is destroyed).
    void Drop(QPainter& painter)
    {
        // Returns when the painter is inactive, so a second drop (Abort, then the TDocument
        // destructor) does nothing.
        if (!painter.isActive())
            return;
        // With the engine marked inactive, painter.end() skips the engine's own end, which would
        // write the rest of the PDF.
        if (QPaintEngine* engine = painter.paintEngine())
            engine->setActive(false);
        painter.end();
        painters = 0;
    }
};

// Ends painting; a failure drops the document (see TDocumentWriter).
void EndPainting(TDocumentWriter& writer, QPainter& painter)
{
    // The guard fires only when painter.end() throws; a normal end is dismissed and left as it is.
    auto drop = qScopeGuard([&] { writer.Drop(painter); });
    painter.end();
    drop.dismiss();
}

} // namespace

// The order matters: in Refresh an earlier back end keeps a printer name that a later one also
// offers, and DefaultPrinter asks the back ends in this order.
std::vector<std::shared_ptr<TPrinterBackend>> TPrinter::StandardBackends()
{
    return {std::make_shared<TCupsBackend>(), std::make_shared<TPdfFileBackend>()};
}

struct TPrinter::TDocument {
    TDocumentWriter Writer;
    QPainter Painter;
    HDC Dc = nullptr;
    explicit TDocument(QIODevice* output) : Writer(output) {}
    // A document freed while painting was never ended: it is lost either way.
    ~TDocument()
    {
        // Dc is null once EndDoc or Abort has already deleted it.
        if (Dc)
            DeleteDC(Dc);
        Writer.Drop(Painter);
    }
};

TPrinter::TPrinter() : TPrinter(StandardBackends()) {}

TPrinter::TPrinter(std::vector<std::shared_ptr<TPrinterBackend>> backends) { SetBackends(std::move(backends)); }

// An open job is aborted so its output is dropped rather than delivered.
TPrinter::~TPrinter()
{
    if (FJob) {
        try {
            Abort();
        } catch (...) {
            // A destructor never throws; the document is lost either way.
        }
    }
    if (FInformationDC)
        DeleteDC(FInformationDC);
}

void TPrinter::SetBackends(std::vector<std::shared_ptr<TPrinterBackend>> backends)
{
    // FIndex is cleared first, so that Refresh looks up no old name in the old list; the selection
    // then starts afresh.
    CheckNotPrinting();
    FBackends = std::move(backends);
    FIndex = -1;
    Refresh();
    // With no usable default, the first installed printer is selected.
    if (FIndex < 0 && !FInstalled.empty()) {
        try {
            SetPrinterIndex(-1);
        } catch (const EPrinter&) {
            Select(0);
        }
    }
}

// FInstalled and FPrinters are filled together, so an index into one is valid in the other. The
// first back end that names a printer wins.
void TPrinter::Refresh()
{
    CheckNotPrinting();
    const QString selected = FIndex >= 0 ? FInstalled[size_t(FIndex)].Name : QString();
    FInstalled.clear();
    FPrinters.clear();
    for (const auto& backend : FBackends)
        for (const QString& name : backend->PrinterNames())
            if (!FPrinters.contains(name)) {
                FInstalled.push_back({name, backend.get()});
                FPrinters << name;
            }
    // The selection is kept by name. If it is gone, FIndex becomes -1 and the stale device mode
    // and capabilities are cleared.
    FIndex = int(FPrinters.indexOf(selected));
    if (FIndex < 0) {
        FDeviceMode = {};
        FCapabilities = {};
    }
}

QString TPrinter::DefaultPrinter() const
{
    for (const auto& backend : FBackends) {
        const QString name = backend->DefaultPrinter();
        // Names not in the installed list are skipped, and the next back end is asked.
        if (!name.isEmpty() && FPrinters.contains(name))
            return name;
    }
    return {};
}

// Only -1 means the default; any other negative index is an error.
void TPrinter::SetPrinterIndex(int index)
{
    CheckNotPrinting();
    if (index == -1) {
        const QString name = DefaultPrinter();
        if (name.isEmpty())
            throw EPrinter(SNoDefaultPrinter);
        Select(int(FPrinters.indexOf(name)));
        return;
    }
    if (index < 0 || index >= int(FInstalled.size()))
        throw EPrinter(SPrinterIndexError);
    Select(index);
}

void TPrinter::Select(int index)
{
    // The capabilities and the device mode are fetched before any field changes, so a back end
    // that throws leaves the previous selection intact.
    const TInstalled& printer = FInstalled[size_t(index)];
    TPrinterCapabilities caps = printer.Backend->Capabilities(printer.Name);
    TDeviceMode mode = printer.Backend->DefaultDeviceMode(printer.Name);
    FIndex = index;
    FCapabilities = std::move(caps);
    FDeviceMode = mode;
    DeviceModeChanged();
}

void TPrinter::CheckNotPrinting() const
{
    if (FJob)
        throw EPrinter(SPrinting);
}

void TPrinter::CheckPrinter() const
{
    if (FIndex < 0)
        throw EPrinter(SPrinterIndexError);
}

// Without DM_COPIES in dmFields, one copy is reported.
int TPrinter::Copies() const { return FDeviceMode.Has(DM_COPIES) ? FDeviceMode.dmCopies : 1; }

void TPrinter::SetCopies(int copies)
{
    CheckPrinter();
    FDeviceMode.dmCopies = int16_t(copies);
    FDeviceMode.dmFields |= DM_COPIES;
    DeviceModeChanged();
}

TPrinterOrientation TPrinter::Orientation() const
{
    return FDeviceMode.Has(DM_ORIENTATION) && FDeviceMode.dmOrientation == DMORIENT_LANDSCAPE ? poLandscape
                                                                                              : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation orientation)
{
    CheckPrinter();
    FDeviceMode.dmOrientation = orientation == poLandscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    FDeviceMode.dmFields |= DM_ORIENTATION;
    DeviceModeChanged();
}

// Only while a document is open does a changed device mode reach the device context.
void TPrinter::DeviceModeChanged()
{
    if (FJob)
        ResetDC();
}

// FDcMode is the snapshot that NewPage lays out from. The metrics and the DC change at once, but
// the writer's page keeps its layout until the next NewPage.
void TPrinter::ResetDC()
{
    CheckPrinter();
    if (!FJob)
        return;
    FDcMode = FDeviceMode;
    FMetrics = MetricsOf(PageSetupOf(FDcMode));
    GdiSetDeviceInfo(FDocument->Dc, DeviceInfoOf(FMetrics));
    FJob->ResetDC(FDcMode);
}

TPrinterMetrics TPrinter::Metrics() const
{
    if (FJob)
        return FMetrics;
    // Outside a document the metrics are computed fresh from the device mode; with no printer
    // selected they are all zero.
    return FIndex >= 0 ? MetricsOf(PageSetupOf(FDeviceMode)) : TPrinterMetrics{};
}

// One information DC is created on first use, kept until the destructor, and updated with the
// current metrics on every call.
HDC TPrinter::Handle()
{
    if (FJob)
        return FDocument->Dc;
    const TGdiDeviceInfo info = DeviceInfoOf(Metrics());
    if (!FInformationDC)
        FInformationDC = GdiCreateRecordingDC(info);
    else
        GdiSetDeviceInfo(FInformationDC, info);
    return FInformationDC;
}

void TPrinter::StartPageTransform()
{
    // Set only when it changes, so that a page starts without a state to undo.
    QPainter& painter = FDocument->Painter;
    // The translation puts (0, 0) at the corner of the printable area; at 600 dpi with 50-tenth
    // margins, that is (118, 118) on the sheet.
    const QTransform origin = QTransform::fromTranslate(FMetrics.PhysicalOffsetX, FMetrics.PhysicalOffsetY);
    if (painter.transform() != origin)
        painter.setTransform(origin);
}

const TPrinterCapabilities& TPrinter::Capabilities() const
{
    CheckPrinter();
    return FCapabilities;
}

// Asks the back end on every call; nothing is cached, and the selection is untouched.
TPrinterCapabilities TPrinter::CapabilitiesOf(const QString& printer) const
{
    const int index = int(FPrinters.indexOf(printer));
    if (index < 0)
        throw EPrinter(PrinterNotInstalled(printer));
    return FInstalled[size_t(index)].Backend->Capabilities(printer);
}

TPageSetup TPrinter::PageSetupOf(const TDeviceMode& mode) const
{
    const TPrinterPaper* paper = nullptr;
    const QString form = mode.Has(DM_FORMNAME) ? mode.FormName() : QString();
    // The form name is matched first, case-insensitively; the paper code is tried only when no
    // form matched. In both cases the first paper in the driver's order wins.
    for (const TPrinterPaper& p : FCapabilities.Papers)
        if (!paper && !form.isEmpty() && p.Name.compare(form, Qt::CaseInsensitive) == 0)
            paper = &p;
    for (const TPrinterPaper& p : FCapabilities.Papers)
        if (!paper && mode.Has(DM_PAPERSIZE) && p.Code == mode.dmPaperSize)
            paper = &p;

    TPageSetup page;
    page.Mode = mode;
    // A user size applies only when no paper matched or the match is the user paper, and both
    // dimensions are positive. For example, DMPAPER_USER with width 1000 and length 1500 gives a
    // 1000 × 1500 sheet with CustomMargins.
    const bool custom = (!paper || paper->Code == DMPAPER_USER) && mode.Has(DM_PAPERLENGTH) && mode.Has(DM_PAPERWIDTH)
        && mode.dmPaperLength > 0 && mode.dmPaperWidth > 0;
    if (custom) {
        page.PaperSize = QSize(mode.dmPaperWidth, mode.dmPaperLength);
        page.Margins = FCapabilities.CustomMargins;
    } else {
        // A paper without a size, like the "PDF file" back end's "Custom", falls back to the first
        // paper that has one, and then to a fixed size.
        if (!paper || paper->Size.isEmpty()) {
            paper = nullptr;
            for (const TPrinterPaper& p : FCapabilities.Papers)
                if (!paper && !p.Size.isEmpty())
                    paper = &p;
        }
        page.PaperSize = paper ? paper->Size : QSize(2159, 2794);
        page.Margins = paper ? paper->Margins : QMargins();
    }
    // For landscape the sheet is transposed and its margins turned, so the portrait bottom margin
    // becomes the left one.
    if (mode.Has(DM_ORIENTATION) && mode.dmOrientation == DMORIENT_LANDSCAPE) {
        page.PaperSize.transpose();
        page.Margins = Turned(page.Margins);
    }
    // The page device draws on a square grid, so the vertical resolution follows the horizontal.
    const int dpi = mode.Has(DM_PRINTQUALITY) && mode.dmPrintQuality > 0 ? mode.dmPrintQuality
                                                                         : FCapabilities.DefaultResolution.X;
    // dmYResolution is never read here; 600 is used when neither the print quality nor the default
    // resolution is positive.
    page.Resolution = {dpi > 0 ? dpi : 600, dpi > 0 ? dpi : 600};
    return page;
}

QPagedPaintDevice* TPrinter::PageDevice() const { return FDocument ? &FDocument->Writer : nullptr; }

// The job, the writer and the painter are all set up before any member changes. A failure
// therefore leaves the printer not printing, with FJob still null.
void TPrinter::BeginDoc()
{
    CheckNotPrinting();
    CheckPrinter();
    const TInstalled& printer = FInstalled[size_t(FIndex)];
    FDcMode = FDeviceMode;
    const TPageSetup page = PageSetupOf(FDcMode);
    std::unique_ptr<TPrintJob> job = printer.Backend->StartDoc(printer.Name, FTitle, FDcMode);
    // The writer draws into the job's own device, so the job must outlive the document.
    auto document = std::make_unique<TDocument>(job->Output());
    document->Writer.setTitle(FTitle);
    document->Writer.setCreator(QStringLiteral("kemreport"));
    document->Writer.setResolution(page.Resolution.X);
    document->Writer.setPageLayout(LayoutOf(page));
    if (!document->Painter.begin(&document->Writer)) {
        // The job is aborted before the throw, so the back end drops what it started.
        job->Abort();
        throw EPrinter(QStringLiteral("Cannot start the document on printer \"%1\"").arg(printer.Name));
    }
    FAborted = false;
    FMetrics = MetricsOf(page);
    document->Dc = GdiCreatePainterDC(&document->Painter, DeviceInfoOf(FMetrics));
    FJob = std::move(job);
    FDocument = std::move(document);
    // Page numbers start at 1 and are counted by NewPage.
    FPageNumber = 1;
    StartPageTransform();
    FJob->StartPage(FPageNumber, page);
}

void TPrinter::NewPage()
{
    if (!FJob)
        throw EPrinter(SNotPrinting);
    // The page is ended with the job before the writer moves on, and the painter is released from
    // the DC first.
    FJob->EndPage();
    GdiReleasePainter(FDocument->Dc);
    const TPageSetup page = PageSetupOf(FDcMode);
    // The layout is set before newPage(), so the new page takes FDcMode's paper; this is where a
    // ResetDC reaches the page.
    FDocument->Writer.setPageLayout(LayoutOf(page));
    FDocument->Writer.newPage();
    ++FPageNumber;
    FMetrics = MetricsOf(page);
    GdiSetDeviceInfo(FDocument->Dc, DeviceInfoOf(FMetrics));
    StartPageTransform();
    FJob->StartPage(FPageNumber, page);
}

void TPrinter::FinishDocument()
{
    // The document goes first, because its writer writes into the job's output device; freeing the
    // job first would leave the writer pointing at a freed device.
    FDocument.reset();
    FJob.reset();
    FPageNumber = 0;
}

// The steps run in order: the last page ends, the DC is deleted before its painter ends, the
// painter's end finishes the PDF, and the job then delivers it. Any failure still finishes the
// document before the exception goes on, so Printing() turns false.
void TPrinter::EndDoc()
{
    if (!FJob)
        throw EPrinter(SNotPrinting);
    try {
        FJob->EndPage();
        DeleteDC(FDocument->Dc);
        FDocument->Dc = nullptr;
        EndPainting(FDocument->Writer, FDocument->Painter);
        FJob->EndDoc();
    } catch (...) {
        FinishDocument();
        throw;
    }
    FinishDocument();
}

void TPrinter::Abort()
{
    if (!FJob)
        throw EPrinter(SNotPrinting);
    // The writer is dropped, never ended, so no further PDF output is written.
    DeleteDC(FDocument->Dc);
    FDocument->Dc = nullptr;
    // Ending would write the rest of a document that is dropped, and an abort on the way
    // out of a failure (memory that ran out in the writer) must not call into it again.
    FDocument->Writer.Drop(FDocument->Painter);
    try {
        FJob->Abort();
    } catch (...) {
        // Aborted() reports true even when the back end's abort throws.
        FAborted = true;
        FinishDocument();
        throw;
    }
    FAborted = true;
    FinishDocument();
}

void TPrinter::GetPrinter(QString& device, QString& driver, QString& port, TDeviceMode*& deviceMode)
{
    CheckPrinter();
    const TInstalled& printer = FInstalled[size_t(FIndex)];
    device = printer.Name;
    driver = printer.Backend->DriverName(printer.Name);
    port = printer.Backend->PortName(printer.Name);
    // deviceMode points at the printer object's own mode; edits through it reach an open document
    // only through ResetDC.
    deviceMode = &FDeviceMode;
}

void TPrinter::SetPrinter(const QString& device, const QString&, const QString& port, const TDeviceMode* deviceMode)
{
    // The exact name is tried first, then a case-insensitive whole-name match. The name is escaped
    // so that regex characters in it match literally; "pdf FILE" finds "PDF file". The driver
    // argument is ignored.
    int index = int(FPrinters.indexOf(device));
    if (index < 0)
        index = int(FPrinters.indexOf(
            QRegularExpression(QRegularExpression::anchoredPattern(QRegularExpression::escape(device)),
                QRegularExpression::CaseInsensitiveOption)));
    if (index < 0)
        throw EPrinter(PrinterNotInstalled(device));
    // While printing, only a change of printer is refused; the printer in use can still take a new
    // device mode.
    if (index != FIndex) {
        CheckNotPrinting();
        Select(index);
    }
    const TInstalled& printer = FInstalled[size_t(FIndex)];
    // An empty port leaves the current port as it is here, unlike SetPort, which passes it on.
    if (!port.isEmpty() && port != printer.Backend->PortName(printer.Name))
        printer.Backend->SetPortName(printer.Name, port);
    FDeviceMode = deviceMode ? *deviceMode : printer.Backend->DefaultDeviceMode(printer.Name);
    DeviceModeChanged();
}

void TPrinter::SetPort(const QString& port)
{
    CheckPrinter();
    const TInstalled& printer = FInstalled[size_t(FIndex)];
    if (port != printer.Backend->PortName(printer.Name))
        printer.Backend->SetPortName(printer.Name, port);
}

TPrinter& Printer()
{
    // Created on first call with the standard back ends.
    static TPrinter printer;
    return printer;
}
