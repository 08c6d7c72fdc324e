// The printer setup a page file records with its pages.
#pragma once

#include "output/KemPSet.h"
#include "platform/classes/Object.h"

#include <QString>
#include <cstdint>
#include <memory>

class TStream;

// The fixed printer record of the page file: 37 bytes, little-endian, no padding. The
// older form of 36 bytes lacks CollatedCopies, which then reads as true.
#pragma pack(push, 1)
struct TKemFilePrinterInfo {
    uint16_t Orientation = 0;
    uint16_t PaperSize = 0;
    double Length = 0; // inches
    double Width = 0;  // inches
    uint16_t Scale = 0;
    uint16_t Copies = 0;
    uint16_t Source = 0;
    int16_t PrintQuality = 0;
    uint16_t Color = 0;
    uint16_t Duplex = 0;
    uint16_t YResolution = 0;
    uint16_t TTOption = 0;
    uint8_t CollatedCopies = 0;
};
#pragma pack(pop)
static_assert(sizeof(TKemFilePrinterInfo) == 37);

inline constexpr int KemFilePrinterInfoSize = 37;
inline constexpr int KemOldFilePrinterInfoSize = 36;

// Reads or writes the record in its form of the given size (37 or 36 bytes).
void KemReadFilePrinterInfo(TStream& stream, TKemFilePrinterInfo& info, int size = KemFilePrinterInfoSize);
void KemWriteFilePrinterInfo(TStream& stream, const TKemFilePrinterInfo& info, int size = KemFilePrinterInfoSize);

// The record type of the printer-setup record.
inline constexpr uint16_t KemPrinterSetupRecord = 101;

// The printer setup of a run, an output job, a page file or a page: thirteen printer values
// and a form name, each with a set-flag saying that it is to reach the printer.
class TKemPrinterSetup : public TObject {
    KEM_CLASS(TKemPrinterSetup, TObject)
public:
    TKemPrinterSetup();
    ~TKemPrinterSetup() override;

    virtual void Assign(const TObject* source);

    void ClearSettings();
    void CopyToPrinterSettings();
    void CopyFromPrinterSettings();
    void SetDataWithFlag(bool reset);
    void SetData() { SetDataWithFlag(false); }
    void SetDataReset() { SetDataWithFlag(true); }
    void GetData();
    bool IsEqual(const TKemPrinterSetup& other) const;
    bool IsRunningEqual(const TKemPrinterSetup& other) const;
    void SetPrintInfo(const TKemFilePrinterInfo& info);
    void GetPrintInfo(TKemFilePrinterInfo& info) const;

    // Record 101 at the stream's position, its record type included.
    void WriteToStream(TStream& stream) const;
    // Record 101 behind its record type, which the caller has read. False for a record of
    // length 0 or less. A record whose items do not fit its length raises EReadError;
    // the stream is left at the end of the record.
    bool ReadFromStream(TStream& stream);

    bool IsSet(TKemPrintSettings setting) const { return FPrintSet[setting]; }

    int Orientation() const { return FOrientation; }
    void SetOrientation(int value);
    int PaperSize() const { return FPaperSize; }
    void SetPaperSize(int value);
    double Length() const { return FLength; }
    void SetLength(double value);
    double Width() const { return FWidth; }
    void SetWidth(double value);
    int Scale() const { return FScale; }
    void SetScale(int value);
    int Copies() const { return FCopies; }
    void SetCopies(int value);
    int Source() const { return FSource; }
    void SetSource(int value);
    int PrintQuality() const { return FPrintQuality; }
    void SetPrintQuality(int value);
    int Color() const { return FColor; }
    void SetColor(int value);
    int Duplex() const { return FDuplex; }
    void SetDuplex(int value);
    int YResolution() const { return FYResolution; }
    void SetYResolution(int value);
    int TTOption() const { return FTTOption; }
    void SetTTOption(int value);
    bool CollatedCopies() const { return FCollatedCopies; }
    void SetCollatedCopies(bool value);
    const QString& FormName() const { return FFormName; }
    void SetFormName(const QString& value);

    double LeftPrintArea() const { return FLeftPrintArea; }
    double RightPrintArea() const { return FRightPrintArea; }
    double TopPrintArea() const { return FTopPrintArea; }
    double BottomPrintArea() const { return FBottomPrintArea; }

    TKemPrinterSettings& PrinterSettings() const { return *FPrinterSettings; }

    // The number of installed printers, 0 when there is no default printer.
    static int PrinterCount();
    static int PixelsPerInchX();
    static int PixelsPerInchY();

private:
    template <typename T>
    void Change(T& field, T value, TKemPrintSettings setting);

    int FOrientation = 1;
    int FPaperSize = 1;
    double FLength = 11.0;
    double FWidth = 8.5;
    int FScale = 100;
    int FCopies = 1;
    int FSource = 1;
    int FPrintQuality = -4;
    int FColor = 2;
    int FDuplex = 1;
    int FYResolution = 0;
    int FTTOption = 2;
    bool FCollatedCopies = true;
    QString FFormName;
    double FLeftPrintArea = 0;
    double FRightPrintArea = 0;
    double FTopPrintArea = 0;
    double FBottomPrintArea = 0;
    std::unique_ptr<TKemPrinterSettings> FPrinterSettings;
    bool FPrintSet[KemPrintSettingCount] = {};
};
