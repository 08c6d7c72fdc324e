// The printers of the CUPS server the environment names.
#include "platform/printers/CupsBackend.h"

#include "platform/printers/StandardPapers.h"
#include "platform/rtl/Exceptions.h"

#include <QTemporaryFile>
#include <cups/cups.h>
#include <cmath>
#include <map>

namespace {

// Bins named by the printing system's keywords; others are numbered above DMBIN_USER.
struct TBinKeyword {
    const char* Keyword;
    int16_t Code;
};
constexpr TBinKeyword BinKeywords[] = {
    // clang-format off
    {"top", DMBIN_UPPER},         {"upper", DMBIN_UPPER},     {"bottom", DMBIN_LOWER},
    {"lower", DMBIN_LOWER},       {"middle", DMBIN_MIDDLE},   {"manual", DMBIN_MANUAL},
    {"envelope", DMBIN_ENVELOPE}, {"auto", DMBIN_AUTO},       {"tractor", DMBIN_TRACTOR},
    {"large-capacity", DMBIN_LARGECAPACITY},
    // clang-format on
};

// The message of the most recent CUPS call on this thread.
QString LastError() { return QString::fromUtf8(cupsLastErrorString()); }

// The destinations of the server, freed with the object.
class TDests {
public:
    // The destination list is fetched once per object; each backend call builds its own, so it
    // sees the server's list at that moment.
    TDests() { FCount = cupsGetDests2(CUPS_HTTP_DEFAULT, &FDests); }
    ~TDests() { cupsFreeDests(FCount, FDests); }
    TDests(const TDests&) = delete;
    TDests& operator=(const TDests&) = delete;

    int Count() const { return FCount; }
    // i must be 0 to Count() - 1; it is not checked.
    cups_dest_t* At(int i) const { return &FDests[i]; }

    // A name "office/duplex" is split at the first slash into destination "office" and instance
    // "duplex"; without a slash the primary instance is looked up. An unknown name raises
    // EPrinter.
    cups_dest_t* Find(const QString& printer) const
    {
        const QByteArray full = printer.toUtf8();
        const int slash = full.indexOf('/');
        const QByteArray name = slash < 0 ? full : full.left(slash);
        const QByteArray instance = slash < 0 ? QByteArray() : full.mid(slash + 1);
        cups_dest_t* dest = cupsGetDest(name.constData(), slash < 0 ? nullptr : instance.constData(), FCount, FDests);
        if (!dest)
            throw EPrinter(PrinterNotInstalled(printer));
        return dest;
    }

private:
    cups_dest_t* FDests = nullptr;
    int FCount = 0;
};

// The inverse of Find's split: "name" or "name/instance".
QString NameOf(const cups_dest_t* dest)
{
    QString name = QString::fromUtf8(dest->name);
    if (dest->instance)
        name += u'/' + QString::fromUtf8(dest->instance);
    return name;
}

// The capability information of one destination, freed with the object.
class TDestInfo {
public:
    // FDests is declared before FDest, so it is built before Find runs on it; FDest points into
    // its array and lives as long as this object.
    TDestInfo(const QString& printer) : FDest(FDests.Find(printer))
    {
        FInfo = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, FDest);
        if (!FInfo)
            throw EPrinter(QStringLiteral("Cannot query printer \"%1\": %2").arg(printer, LastError()));
    }
    ~TDestInfo() { cupsFreeDestInfo(FInfo); }
    TDestInfo(const TDestInfo&) = delete;
    TDestInfo& operator=(const TDestInfo&) = delete;

    cups_dest_t* Dest() const { return FDest; }
    cups_dinfo_t* Info() const { return FInfo; }

    // Supported lists the values the printer accepts for option, Default gives its default, and
    // Supports checks one value.
    ipp_attribute_t* Supported(const char* option) const
    {
        return cupsFindDestSupported(CUPS_HTTP_DEFAULT, FDest, FInfo, option);
    }
    ipp_attribute_t* Default(const char* option) const
    {
        return cupsFindDestDefault(CUPS_HTTP_DEFAULT, FDest, FInfo, option);
    }
    bool Supports(const char* option, const char* value) const
    {
        return cupsCheckDestSupported(CUPS_HTTP_DEFAULT, FDest, FInfo, option, value) != 0;
    }

private:
    TDests FDests;
    cups_dest_t* FDest;
    cups_dinfo_t* FInfo = nullptr;
};

// CUPS gives sizes in hundredths of a millimetre; this rounds them to tenths, so 21000 becomes
// 2100 and 2995 becomes 300.
int Tenths(int hundredths) { return (hundredths + 5) / 10; }

// The media of a destination with the paper codes given to them.
struct TMedia {
    TPrinterPaper Paper;
    QByteArray MediaName;
};

std::vector<TMedia> MediaOf(const TDestInfo& info)
{
    std::vector<TMedia> media;
    // Media that match no standard paper get codes from DMPAPER_USER + 1 upward in the server's
    // order, so the same list yields the same codes in Capabilities and in a job.
    int16_t nextDriverCode = DMPAPER_USER + 1;
    const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, info.Dest(), info.Info(), CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, info.Dest(), info.Info(), i, CUPS_MEDIA_FLAGS_DEFAULT, &size))
            continue;
        TPrinterPaper paper;
        paper.Size = QSize(Tenths(size.width), Tenths(size.length));
        paper.Margins = QMargins(Tenths(size.left), Tenths(size.top), Tenths(size.right), Tenths(size.bottom));
        // The media keyword is tried first, then the size.
        const TStandardPaper* standard = StandardPaperByMediaName(size.media);
        if (!standard)
            standard = StandardPaperBySize(paper.Size);
        if (standard) {
            paper.Code = standard->Code;
            paper.Name = QString::fromLatin1(standard->Name);
        } else {
            paper.Code = nextDriverCode++;
            const char* localized
                = cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, info.Dest(), info.Info(), CUPS_MEDIA_FLAGS_DEFAULT, &size);
            paper.Name = QString::fromUtf8(localized ? localized : size.media);
        }
        // Media mapping to a code already taken, such as two entries for the same standard paper,
        // are dropped; the first one's media name is then used for printing.
        bool duplicate = false;
        for (const TMedia& m : media)
            duplicate = duplicate || m.Paper.Code == paper.Code;
        if (!duplicate)
            media.push_back({paper, QByteArray(size.media)});
    }
    return media;
}

struct TBin {
    TPrinterBin Bin;
    QByteArray Keyword;
};

std::vector<TBin> BinsOf(const TDestInfo& info)
{
    std::vector<TBin> bins;
    ipp_attribute_t* attr = info.Supported("media-source");
    int16_t nextDriverCode = DMBIN_USER + 1;
    // A printer without media-source values has no bins.
    for (int i = 0; attr && i < ippGetCount(attr); ++i) {
        const char* keyword = ippGetString(attr, i, nullptr);
        if (!keyword)
            continue;
        int16_t code = 0;
        for (const TBinKeyword& k : BinKeywords)
            if (qstrcmp(k.Keyword, keyword) == 0)
                code = k.Code;
        // A keyword whose code is already used, such as "upper" after "top", gets a fresh code
        // above DMBIN_USER, so codes stay unique and OptionsOf can map them back to one keyword.
        for (const TBin& b : bins)
            if (b.Bin.Code == code)
                code = 0;
        if (code == 0)
            code = nextDriverCode++;
        const char* localized
            = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, info.Dest(), info.Info(), "media-source", keyword);
        bins.push_back({{code, QString::fromUtf8(localized ? localized : keyword)}, QByteArray(keyword)});
    }
    return bins;
}

TPrinterResolution ResolutionAt(ipp_attribute_t* attr, int i)
{
    int y = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    int x = ippGetResolution(attr, i, &y, &units);
    // Per-centimetre values become per-inch: 118 per cm gives 299.72, rounded to 300.
    if (units == IPP_RES_PER_CM) {
        x = int(std::lround(x * 2.54));
        y = int(std::lround(y * 2.54));
    }
    return {x, y};
}

std::vector<TPrinterResolution> ResolutionsOf(const TDestInfo& info)
{
    std::vector<TPrinterResolution> list;
    ipp_attribute_t* attr = info.Supported("printer-resolution");
    for (int i = 0; attr && i < ippGetCount(attr); ++i)
        list.push_back(ResolutionAt(attr, i));
    return list;
}

TPrinterResolution DefaultResolutionOf(const TDestInfo& info, const std::vector<TPrinterResolution>& list)
{
    if (ipp_attribute_t* attr = info.Default("printer-resolution"); attr && ippGetCount(attr) > 0)
        return ResolutionAt(attr, 0);
    // The printer's default, else its first listed resolution, else 600 by 600.
    return list.empty() ? TPrinterResolution{600, 600} : list.front();
}

const char* DefaultString(const TDestInfo& info, const char* option)
{
    ipp_attribute_t* attr = info.Default(option);
    // The first default value as a string, or null when the printer has none.
    return attr && ippGetCount(attr) > 0 ? ippGetString(attr, 0, nullptr) : nullptr;
}

// Job options of one page.
using TOptions = std::map<QByteArray, QByteArray>;

class TCupsJob : public TPrintJob {
public:
    // Media and bins are read once at the start, with the same code assignment as Capabilities, so
    // OptionsOf maps the codes a page uses back to the printer's names.
    TCupsJob(const QString& printer, const QString& title) : FPrinter(printer), FTitle(title)
    {
        TDestInfo info(printer);
        FMedia = MediaOf(info);
        FBins = BinsOf(info);
        if (!FFile.open())
            throw EPrinter(QStringLiteral("Cannot create a spool file: %1").arg(FFile.errorString()));
    }

    QIODevice* Output() override { return &FFile; }

    // Only the page's setup is kept; its content is written to the spool file through Output.
    void StartPage(int, const TPageSetup& page) override { FPages.push_back(page); }
    void EndPage() override {}

    void EndDoc() override
    {
        // Flushed before Submit reads the spool file back from the start.
        FFile.flush();
        TDestInfo info(FPrinter);
        size_t first = 0;
        // Consecutive pages with equal options become one job with a page range; pages 1 to 3 on
        // A4, 4 on A3 and 5 on A4 give jobs for 1-3, 4-4 and 5-5.
        while (first < FPages.size()) {
            const TOptions options = OptionsOf(info, FPages[first]);
            size_t last = first;
            while (last + 1 < FPages.size() && OptionsOf(info, FPages[last + 1]) == options)
                ++last;
            Submit(info, options, int(first) + 1, int(last) + 1);
            first = last + 1;
        }
    }

    // Jobs are created only once the document is complete, so an aborted document never
    // reaches the server; its spool file goes with the job.
    void Abort() override {}

private:
    TOptions OptionsOf(const TDestInfo& info, const TPageSetup& page) const
    {
        const TDeviceMode& mode = page.Mode;
        TOptions options;
        options["media"] = MediaNameOf(page);
        // IPP orientation 4 is landscape and 3 portrait, chosen from the page's proportions.
        options["orientation-requested"] = page.PaperSize.width() > page.PaperSize.height() ? "4" : "3";
        // Bin codes are unique within FBins, so at most one bin matches.
        if (mode.Has(DM_DEFAULTSOURCE))
            for (const TBin& bin : FBins)
                if (bin.Bin.Code == mode.dmDefaultSource)
                    options["media-source"] = bin.Keyword;
        if (mode.Has(DM_DUPLEX)) {
            const char* sides = mode.dmDuplex == DMDUP_VERTICAL ? "two-sided-long-edge"
                : mode.dmDuplex == DMDUP_HORIZONTAL             ? "two-sided-short-edge"
                                                                : "one-sided";
            // A value the printer does not accept is left out, so the server's default applies.
            if (info.Supports("sides", sides))
                options["sides"] = sides;
        }
        // Copies and collation are sent only for more than one copy.
        if (mode.Has(DM_COPIES) && mode.dmCopies > 1) {
            options["copies"] = QByteArray::number(mode.dmCopies);
            const bool collate = mode.Has(DM_COLLATE) && mode.dmCollate == DMCOLLATE_TRUE;
            options["multiple-document-handling"]
                = collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies";
        }
        if (mode.Has(DM_COLOR)) {
            const char* color = mode.dmColor == DMCOLOR_MONOCHROME ? "monochrome" : "color";
            if (info.Supports("print-color-mode", color))
                options["print-color-mode"] = color;
        }
        // A negative print quality is one of the DMRES_ levels; otherwise, and when the mode has
        // no quality, the page's resolution is sent instead, for example "300x300dpi".
        if (mode.Has(DM_PRINTQUALITY) && mode.dmPrintQuality < 0) {
            const char* quality = mode.dmPrintQuality == DMRES_HIGH ? "5"
                : mode.dmPrintQuality == DMRES_MEDIUM               ? "4"
                                                                    : "3";
            if (info.Supports("print-quality", quality))
                options["print-quality"] = quality;
        } else {
            const QByteArray resolution
                = QByteArray::number(page.Resolution.X) + 'x' + QByteArray::number(page.Resolution.Y) + "dpi";
            if (info.Supports("printer-resolution", resolution.constData()))
                options["printer-resolution"] = resolution;
        }
        return options;
    }

    QByteArray MediaNameOf(const TPageSetup& page) const
    {
        // Code 0 when the mode has no paper size; DMPAPER_USER skips the lookup and goes straight
        // to a custom size.
        const int16_t code = page.Mode.Has(DM_PAPERSIZE) ? page.Mode.dmPaperSize : 0;
        if (code != DMPAPER_USER)
            for (const TMedia& m : FMedia)
                if (m.Paper.Code == code)
                    return m.MediaName;
        // Custom sizes are named in portrait, and the page size in tenths of a millimetre is
        // multiplied by 10 into the hundredths that pwgFormatSizeName expects: 2100 by 2970
        // becomes 21000 by 29700.
        const QSize portrait
            = page.PaperSize.width() > page.PaperSize.height() ? page.PaperSize.transposed() : page.PaperSize;
        char name[128];
        pwgFormatSizeName(name, sizeof name, "custom", nullptr, portrait.width() * 10, portrait.height() * 10, nullptr);
        return QByteArray(name);
    }

    void Submit(const TDestInfo& info, const TOptions& options, int firstPage, int lastPage)
    {
        cups_option_t* list = nullptr;
        int count = 0;
        for (const auto& [name, value] : options)
            count = cupsAddOption(name.constData(), value.constData(), count, &list);
        const QByteArray range = QByteArray::number(firstPage) + '-' + QByteArray::number(lastPage);
        // Page ranges are 1-based and inclusive.
        count = cupsAddOption("page-ranges", range.constData(), count, &list);
        const QByteArray title = FTitle.toUtf8();
        int jobId = 0;
        const ipp_status_t created
            = cupsCreateDestJob(CUPS_HTTP_DEFAULT, info.Dest(), info.Info(), &jobId, title.constData(), count, list);
        cupsFreeOptions(count, list);
        // Statuses above IPP_STATUS_OK_CONFLICTING are errors; a job id of 0 means no job was
        // made.
        if (created > IPP_STATUS_OK_CONFLICTING || jobId == 0)
            throw EPrinter(QStringLiteral("Cannot create a job on printer \"%1\": %2").arg(FPrinter, LastError()));
        // Kept so that Fail can cancel the job if sending the document fails.
        FJobId = jobId;
        // The final 1 marks this document as the job's last.
        if (cupsStartDestDocument(
                CUPS_HTTP_DEFAULT, info.Dest(), info.Info(), jobId, title.constData(), CUPS_FORMAT_PDF, 0, nullptr, 1)
            != HTTP_STATUS_CONTINUE)
            Fail(info);
        // Every job sends the whole spool file, so it is read again from the start; the page range
        // limits what prints.
        FFile.seek(0);
        while (!FFile.atEnd()) {
            const QByteArray chunk = FFile.read(65536);
            // An empty read before the end counts as a failure, which also stops the loop.
            if (chunk.isEmpty()
                || cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(), size_t(chunk.size()))
                    != HTTP_STATUS_CONTINUE)
                Fail(info);
        }
        if (cupsFinishDestDocument(CUPS_HTTP_DEFAULT, info.Dest(), info.Info()) > IPP_STATUS_OK_CONFLICTING)
            Fail(info);
        // The job is complete, so there is nothing to cancel any more.
        FJobId = 0;
    }

    // Cancels the job being sent, so that no part of the document prints.
    [[noreturn]] void Fail(const TDestInfo& info)
    {
        // The message is built before cancelling, since the cancel call replaces the last error.
        const QString message
            = QStringLiteral("Cannot send the document to printer \"%1\": %2").arg(FPrinter, LastError());
        cupsCancelDestJob(CUPS_HTTP_DEFAULT, info.Dest(), FJobId);
        FJobId = 0;
        throw EPrinter(message);
    }

    QString FPrinter;
    QString FTitle;
    std::vector<TMedia> FMedia;
    std::vector<TBin> FBins;
    std::vector<TPageSetup> FPages;
    QTemporaryFile FFile;
    int FJobId = 0;
};

} // namespace

QStringList TCupsBackend::PrinterNames()
{
    TDests dests;
    QStringList names;
    for (int i = 0; i < dests.Count(); ++i)
        names << NameOf(dests.At(i));
    return names;
}

QString TCupsBackend::DefaultPrinter()
{
    TDests dests;
    for (int i = 0; i < dests.Count(); ++i)
        if (dests.At(i)->is_default)
            return NameOf(dests.At(i));
    // Empty when the server marks no default destination.
    return {};
}

QString TCupsBackend::DriverName(const QString& printer)
{
    TDests dests;
    const cups_dest_t* dest = dests.Find(printer);
    const char* model = cupsGetOption("printer-make-and-model", dest->num_options, dest->options);
    // "CUPS" when the destination has no make and model option.
    return model ? QString::fromUtf8(model) : QStringLiteral("CUPS");
}

QString TCupsBackend::PortName(const QString& printer)
{
    TDests dests;
    cups_dest_t* dest = dests.Find(printer);
    const char* uri = cupsGetOption("device-uri", dest->num_options, dest->options);
    // Without a device URI the destination's name stands as its port.
    return uri ? QString::fromUtf8(uri) : NameOf(dest);
}

void TCupsBackend::SetPortName(const QString& printer, const QString& port)
{
    // The port cannot change; setting the same value is accepted and does nothing.
    if (port != PortName(printer))
        throw EPrinter(QStringLiteral("The port of printer \"%1\" cannot be changed").arg(printer));
}

TPrinterCapabilities TCupsBackend::Capabilities(const QString& printer)
{
    TDestInfo info(printer);
    TPrinterCapabilities caps;
    for (const TMedia& m : MediaOf(info))
        caps.Papers.push_back(m.Paper);
    for (const TBin& b : BinsOf(info))
        caps.Bins.push_back(b.Bin);
    caps.Resolutions = ResolutionsOf(info);
    caps.DefaultResolution = DefaultResolutionOf(info, caps.Resolutions);
    // The list always holds at least the default resolution.
    if (caps.Resolutions.empty())
        caps.Resolutions.push_back(caps.DefaultResolution);
    cups_size_t size{};
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, info.Dest(), info.Info(), CUPS_MEDIA_FLAGS_DEFAULT, &size))
        caps.CustomMargins = QMargins(Tenths(size.left), Tenths(size.top), Tenths(size.right), Tenths(size.bottom));
    if (ipp_attribute_t* copies = info.Supported("copies"); copies && ippGetCount(copies) > 0) {
        int upper = 1;
        // Copies are a range; its upper bound is the maximum, at least 1.
        ippGetRange(copies, 0, &upper);
        caps.MaxCopies = std::max(1, upper);
    }
    caps.Duplex = info.Supports("sides", "two-sided-long-edge");
    // Collation is offered whenever more than one copy can be printed.
    caps.Collate = caps.MaxCopies > 1;
    return caps;
}

TDeviceMode TCupsBackend::DefaultDeviceMode(const QString& printer)
{
    TDestInfo info(printer);
    TDeviceMode mode;
    mode.dmFields
        = DM_ORIENTATION | DM_SCALE | DM_COPIES | DM_PRINTQUALITY | DM_COLOR | DM_DUPLEX | DM_YRESOLUTION | DM_COLLATE;
    mode.dmOrientation = DMORIENT_PORTRAIT;
    mode.dmScale = 100;
    mode.dmCopies = 1;
    mode.dmCollate = DMCOLLATE_TRUE;

    const std::vector<TMedia> media = MediaOf(info);
    cups_size_t size{};
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, info.Dest(), info.Info(), CUPS_MEDIA_FLAGS_DEFAULT, &size))
        for (const TMedia& m : media)
            if (m.MediaName == size.media) {
                // The paper fields are filled only when the default media is among the listed
                // ones.
                mode.dmFields |= DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;
                mode.dmPaperSize = m.Paper.Code;
                mode.dmPaperLength = int16_t(m.Paper.Size.height());
                mode.dmPaperWidth = int16_t(m.Paper.Size.width());
                mode.SetFormName(m.Paper.Name);
            }

    const std::vector<TBin> bins = BinsOf(info);
    const char* source = DefaultString(info, "media-source");
    for (const TBin& b : bins)
        if (source && b.Keyword == source) {
            mode.dmFields |= DM_DEFAULTSOURCE;
            mode.dmDefaultSource = b.Bin.Code;
        }

    const TPrinterResolution resolution = DefaultResolutionOf(info, ResolutionsOf(info));
    // A positive value in dots per inch, not one of the DMRES_ levels.
    mode.dmPrintQuality = int16_t(resolution.X);
    mode.dmYResolution = int16_t(resolution.Y);

    const char* color = DefaultString(info, "print-color-mode");
    const bool colorSupported = info.Supports("print-color-mode", "color");
    // The server's default colour mode decides when it has one; otherwise colour when the printer
    // supports it.
    mode.dmColor = (color ? qstrcmp(color, "monochrome") != 0 : colorSupported) ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;

    const char* sides = DefaultString(info, "sides");
    // No default means simplex; short edge maps to horizontal and any other value to vertical.
    mode.dmDuplex = !sides || qstrcmp(sides, "one-sided") == 0 ? DMDUP_SIMPLEX
        : qstrcmp(sides, "two-sided-short-edge") == 0          ? DMDUP_HORIZONTAL
                                                               : DMDUP_VERTICAL;
    return mode;
}

std::unique_ptr<TPrintJob> TCupsBackend::StartDoc(const QString& printer, const QString& title, const TDeviceMode&)
{
    // The constructor queries the printer and opens the spool file, so an unknown printer or a
    // failed spool file raises EPrinter here.
    return std::make_unique<TCupsJob>(printer, title);
}
