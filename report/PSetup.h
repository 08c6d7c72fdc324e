// A page's setup: paper, margins, destination, copies and preview settings.
#pragma once

#include "output/KemPrev.h"
#include "platform/classes/Persistent.h"
#include "platform/classes/TypInfo.h"
#include "report/QorUtil.h"

#include <QString>
#include <memory>

class TComponent;
class TFiler;
class TKemPrinterSetup;

KEM_ENUM(TQorDestination, destPrinter, destScreen, destFile)

// Scoped because the platform's printer orientation already names poPortrait and
// poLandscape; the values are stored in form files by these names.
enum class TQorPaperOrientation { poPortrait, poLandscape, poUseCurrent };
KEM_ENUM_INFO(TQorPaperOrientation, poPortrait, poLandscape, poUseCurrent)

// The device-mode papers in the order of their paper codes; psCustom stands for the
// user-defined size and psUseCurrent leaves the printer's paper alone.
KEM_ENUM(TQorPaperSize, psLetter, psLetterSmall, psTabloid, psLedger, psCustom, psLegal, psStatement, psExecutive, psA3,
    psA4, psA4Small, psA5, psB4, psB5, psFolio, psQuarto, ps10x14, ps11x17, psNote, psEnv_9, psEnv_10, psEnv_11,
    psEnv_12, psEnv_14, psCSheet, psDSheet, psESheet, psUseCurrent, psENV_DL, psENV_C5, psENV_C3, psENV_C4, psENV_C6,
    psENV_C65, psENV_B4, psENV_B5, psENV_B6, psENV_ITALY, psENV_MONARCH, psENV_PERSONAL, psFANFOLD_US,
    psFANFOLD_STD_GERMAN, psFANFOLD_LGL_GERMAN, psISO_B4, psJAPANESE_POSTCARD, ps9X11, ps10X11, ps15X11, psENV_INVITE,
    psLETTER_EXTRA, psLEGAL_EXTRA, psTABLOID_EXTRA, psA4_EXTRA, psLETTER_TRANSVERSE, psA4_TRANSVERSE,
    psLETTER_EXTRA_TRANSVERSE, psA_PLUS, psB_PLUS, psLETTER_PLUS, psA4_PLUS, psA5_TRANSVERSE, psB5_TRANSVERSE,
    psA3_EXTRA, psA5_EXTRA, psB5_EXTRA, psA2, psA3_TRANSVERSE, psA3_EXTRA_TRANSVERSE, psDBL_JAPANESE_POSTCARD, psA6,
    psLETTER_ROTATED, psA3_ROTATED, psA4_ROTATED, psA5_ROTATED, psB4_JIS_ROTATED, psB5_JIS_ROTATED,
    psJAPANESE_POSTCARD_ROTATED, psDBL_JAPANESE_POSTCARD_ROTATED, psA6_ROTATED, psB6_JIS, psB6_JIS_ROTATED, ps12X11,
    psP16K, psP32K, psP32KBIG, psPENV_1, psPENV_2, psPENV_3, psPENV_4, psPENV_5, psPENV_6, psPENV_7, psPENV_8, psPENV_9,
    psPENV_10, psPENV_1_ROTATED, psPENV_2_ROTATED, psPENV_3_ROTATED, psPENV_4_ROTATED, psPENV_5_ROTATED,
    psPENV_6_ROTATED, psPENV_7_ROTATED, psPENV_8_ROTATED, psPENV_9_ROTATED, psPENV_10_ROTATED)

KEM_ENUM(TQorPaperSource, psUpper, psLower, psAuto, psManual, psEnvelope, psEnvelopeManual, psCassette, psMiddle,
    psSmallFmt, psLargeCapacity, psTractor, psLargeFmt, ppsUseCurrent, psOverride)
KEM_ENUM(TQorPaperDuplex, pdSimplex, pdDuplexLongEdge, pdDuplexShortEdge, pdUseCurrent)
// 0 to 9999 copies; 0 leaves the printer's count alone.
using TQorPaperCopies = int;
inline constexpr TQorPaperCopies QorMaxCopies = 9999;
KEM_ENUM(TQorPreviewStream, psFile, psMemory)
KEM_ENUM(TQorPrintQuality, pqHigh, pqMedium, pqLow, pqDraft, pqCustom, pqUseCurrent)
KEM_ENUM(TQorTrueTypeOption, ttBitmap, ttDownLoad, ttSubDev, ttDownLoadOutline, ttUseCurrent)
KEM_ENUM(TQorModalPreview, mpModal, mpNonModal, mpDefault)
// Scoped because the form position already names poDefault.
enum class TQorPreviewOwner { poFormOwned, poAppOwned, poDefault };
KEM_ENUM_INFO(TQorPreviewOwner, poFormOwned, poAppOwned, poDefault)
KEM_ENUM(TQorFormStyle, pfsNormal, pfsMDIChild, pfsStayOnTop, pfsDefault)

// How the viewer of a screen run is shown.
class TQorPreviewSettings : public TPersistent {
    KEM_CLASS(TQorPreviewSettings, TPersistent)
public:
    TQorPreviewSettings() = default;

    // Copies everything but the zoom.
    void Assign(const TPersistent* source) override;

    TQorModalPreview ModalPreview() const { return FModalPreview; }
    void SetModalPreview(TQorModalPreview value) { FModalPreview = value; }
    TQorPreviewOwner PreviewOwner() const { return FPreviewOwner; }
    void SetPreviewOwner(TQorPreviewOwner value) { FPreviewOwner = value; }
    TQorFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TQorFormStyle value) { FFormStyle = value; }
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState value) { FWindowState = value; }
    TKemZoom Zoom() const { return FZoom; }
    void SetZoom(TKemZoom value) { FZoom = value; }

private:
    TQorModalPreview FModalPreview = mpDefault;
    TQorPreviewOwner FPreviewOwner = TQorPreviewOwner::poDefault;
    TQorFormStyle FFormStyle = pfsDefault;
    TWindowState FWindowState = wsMaximized;
    TKemZoom FZoom = kz100;
};

// The report page's printer settings in the page's units. It converts them to and from
// the printer setup it owns, which holds device-mode codes and inches.
class TQorPageSetup : public TPersistent {
    KEM_CLASS(TQorPageSetup, TPersistent)
public:
    // Fills the owned printer setup from the current printer.
    TQorPageSetup();
    ~TQorPageSetup() override;

    // From another page setup: the printer setup first, then the chosen values; the
    // source bin number, TrueType option, AdjustMargin, TextDriverCompatibility, the
    // printable area and PreviewStream stay as they are.
    void Assign(const TPersistent* source) override;
    // The four margins, each only when not 0.5, and the dropped PixelsPerUnit of old files.
    void DefineProperties(TFiler& filer) override;

    // Pushes the page setup into the current printer and reads the printer's answer.
    virtual void LoadSettings();
    // Reads the current printer into the page setup.
    virtual void CopySettings();
    // With psUseCurrent and a printer installed, Height and Width become the current
    // printer's paper in Orientation, the paper a run prints on; nothing else is read.
    // A page at design time calls it, so that the surface shows the page that prints.
    void FollowPrinterPaper();
    void WriteToKPS();
    void ReadFromKPS();
    // The owned printer setup takes setup's values, then the page setup reads them.
    void SetKemPrinterSetup(const TKemPrinterSetup* setup);
    // setup takes the owned printer setup's values.
    void GetKemPrinterSetup(TKemPrinterSetup* setup) const;
    TKemPrinterSetup* KemPrinterSetup() const { return FKemPrinterSetup.get(); }

    TComponent* Page() const { return FPage; }
    void SetPage(TComponent* page) { FPage = page; }
    TQorUnitMaster* UM() const { return FUM.get(); }

    virtual void SetOrientation(TQorPaperOrientation value);
    TQorPaperOrientation Orientation() const { return FOrientation; }
    virtual void SetSize(TQorPaperSize value);
    TQorPaperSize Size() const { return FSize; }
    virtual void SetSource(TQorPaperSource value);
    TQorPaperSource Source() const { return FSource; }
    int SourceNum() const { return FSourceNum; }
    void SetSourceNum(int value) { FSourceNum = value; }
    virtual void SetDuplex(TQorPaperDuplex value);
    TQorPaperDuplex Duplex() const { return FDuplex; }
    // Raises EPropertyError "Value N out of range" outside 0 to 9999.
    virtual void SetCopies(TQorPaperCopies value);
    TQorPaperCopies Copies() const { return FCopies; }
    virtual void SetHeight(double value);
    double Height() const { return FHeight; }
    virtual void SetWidth(double value);
    double Width() const { return FWidth; }
    // Pixels per unit length of Units.
    virtual void SetPixelsPerUnit(double value);
    double PixelsPerUnit() const { return FPixelsPerUnit; }
    virtual void SetPrintQuality(TQorPrintQuality value);
    TQorPrintQuality PrintQuality() const { return FPrintQuality; }
    virtual void SetLeftMargin(double value);
    double LeftMargin() const { return FLeftMargin; }
    virtual void SetTopMargin(double value);
    double TopMargin() const { return FTopMargin; }
    virtual void SetBottomMargin(double value);
    double BottomMargin() const { return FBottomMargin; }
    virtual void SetRightMargin(double value);
    double RightMargin() const { return FRightMargin; }
    virtual void SetColor(bool value);
    bool Color() const { return FColor; }
    // Converts every length to the new unit when the page is there and not being read.
    virtual void SetUnits(TQorUnits value);
    TQorUnits Units() const { return FUnits; }
    virtual void SetTrueTypeOption(TQorTrueTypeOption value);
    TQorTrueTypeOption TrueTypeOption() const { return FTrueTypeOption; }

    int RangeStart() const { return FRangeStart; }
    void SetRangeStart(int value) { FRangeStart = value; }
    int RangeEnd() const { return FRangeEnd; }
    void SetRangeEnd(int value) { FRangeEnd = value; }
    TQorDestination Destination() const { return FDestination; }
    void SetDestination(TQorDestination value) { FDestination = value; }
    bool AdjustMargin() const { return FAdjustMargin; }
    void SetAdjustMargin(bool value) { FAdjustMargin = value; }
    TQorPreviewSettings* PreviewSettings() const { return FPreviewSettings.get(); }
    bool TextDriverCompatibility() const { return FTextDriverCompatibility; }
    void SetTextDriverCompatibility(bool value) { FTextDriverCompatibility = value; }
    bool DirectPrinter() const { return FDirectPrinter; }
    void SetDirectPrinter(bool value) { FDirectPrinter = value; }
    bool CollatedCopies() const { return FCollatedCopies; }
    void SetCollatedCopies(bool value) { FCollatedCopies = value; }
    const QString& FormName() const { return FFormName; }
    void SetFormName(const QString& value) { FFormName = value; }
    TQorPreviewStream PreviewStream() const { return FPreviewStream; }
    void SetPreviewStream(TQorPreviewStream value) { FPreviewStream = value; }

    // Whether a printer is installed; the stored value is kept but not answered.
    bool AnyPrinters() const;
    void SetAnyPrinters(bool value) { FAnyPrinters = value; }
    // PixelsPerUnit as pixels per inch, rounded.
    int PixelsPerInch() const;
    // The paper less the margins, in Units.
    double PrintHeight() const { return FHeight - FTopMargin - FBottomMargin; }
    double PrintWidth() const { return FWidth - FLeftMargin - FRightMargin; }
    // The printer's unprintable margins in Units, as last read from the printer setup.
    double LeftPrint() const { return FLeftPrint; }
    double TopPrint() const { return FTopPrint; }
    double BottomPrint() const { return FBottomPrint; }
    double RightPrint() const { return FRightPrint; }
    // Whether the size was last set to psCustom.
    bool StoreHW() const { return FStoreHW; }

private:
    void PageRefresh();
    bool PageReading() const;
    template <typename T>
    void Change(T& field, T value);

    TComponent* FPage = nullptr;
    TQorPaperOrientation FOrientation = TQorPaperOrientation::poUseCurrent;
    TQorPaperSize FSize = psUseCurrent;
    TQorPaperSource FSource = ppsUseCurrent;
    int FSourceNum = 0;
    TQorPaperDuplex FDuplex = pdUseCurrent;
    TQorPaperCopies FCopies = 1;
    double FHeight = 11.0;
    double FWidth = 8.5;
    double FPixelsPerUnit = 300.0;
    double FLeftMargin = 0.5;
    double FTopMargin = 0.5;
    double FBottomMargin = 0.5;
    double FRightMargin = 0.5;
    bool FColor = true;
    TQorUnits FUnits = unitInches;
    std::unique_ptr<TQorUnitMaster> FUM;
    int FRangeStart = 0;
    int FRangeEnd = 0;
    TQorDestination FDestination = destScreen;
    bool FAnyPrinters = false;
    TQorPreviewStream FPreviewStream = psFile;
    TQorPrintQuality FPrintQuality = pqUseCurrent;
    TQorTrueTypeOption FTrueTypeOption = ttUseCurrent;
    double FLeftPrint = 0;
    double FTopPrint = 0;
    double FBottomPrint = 0;
    double FRightPrint = 0;
    bool FAdjustMargin = true;
    std::unique_ptr<TQorPreviewSettings> FPreviewSettings;
    std::unique_ptr<TKemPrinterSetup> FKemPrinterSetup;
    bool FTextDriverCompatibility = false;
    bool FDirectPrinter = false;
    bool FCollatedCopies = true;
    QString FFormName;
    bool FStoreHW = false;
};
