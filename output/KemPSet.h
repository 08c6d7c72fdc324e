// Printer settings and what the current printer can do.
#pragma once

#include "platform/classes/Object.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/printers/DeviceMode.h"

#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

enum TKemWinVersion { kwvWin31, kwvWin95, kwvWinNT };

// The fourteen printer settings, in the order by which set-flags are indexed.
enum TKemPrintSettings {
    kpsOrientation,
    kpsPaperSize,
    kpsPaperLength,
    kpsPaperWidth,
    kpsScale,
    kpsCopies,
    kpsDefaultSource,
    kpsPrintQuality,
    kpsColor,
    kpsDuplex,
    kpsYResolution,
    kpsTTOption,
    kpsCollate,
    kpsFormName
};
inline constexpr int KemPrintSettingCount = 14;

class TKemBinInfo {
public:
    QString binName;
    uint16_t binNumber = 0;
};

class TKemResolution {
public:
    int HorzRes = 0;
    int VertRes = 0;
};

class TKemPaper {
public:
    QString PaperName;
    uint16_t PaperNum = 0;
    QPoint PaperSize; // portrait width (X) and length (Y), tenths of a millimetre
};

class TKemPrinterSettings;

// What the current printer can do, copied from a process-wide cache that asks each
// printer's driver once; and access to the printer object's device mode.
class TKemPrinterInfo : public TObject {
    KEM_CLASS(TKemPrinterInfo, TObject)
public:
    // A copy of the cached capabilities of the printer selected now.
    TKemPrinterInfo();
    ~TKemPrinterInfo() override;

    virtual void Assign(const TObject* source);

    void GetPrinter(bool reset);
    void GetDeviceMode(bool reset);
    void ReleaseDeviceMode();
    void Update();

    const TKemPaper* GetPaperByNum(int number) const;
    const TKemPaper* GetPaperByName(const QString& name) const;
    const TKemPaper* FindPaperByName(const QString& name) const;
    static QString GetPaperName(int number);
    const TKemResolution* GetResolution(int x, int y) const;
    static QString GetBinName(int number);
    const TKemBinInfo* GetBinByNum(int number) const;
    const TKemBinInfo* FindBinByNum(int number) const;
    const TKemBinInfo* FindBinByName(const QString& name) const;
    static bool CompareStrings(const QString& a, const QString& b);
    bool PrinterChanged() const;

    TKemPrinterSettings& PrinterSettings() const { return *FPrinterSettings; }
    const std::vector<TKemBinInfo>& BinList() const { return FBinList; }
    int Copies() const { return FCopies; }
    bool Duplex() const { return FDuplex; }
    const std::vector<TKemResolution>& Resolutions() const { return FResolutions; }
    const std::vector<TKemPaper>& PaperList() const { return FPaperList; }
    const QString& PrinterName() const { return FPrinterName; }
    int TrueType() const { return FTrueType; }
    void SetTrueType(int value) { FTrueType = value; }

    // The names the printer object reported, at most 254 characters each.
    QString Driver;
    QString Device;
    QString Port;
    // The printer's device context and device mode while the device mode is held.
    HDC Handle = nullptr;
    TDeviceMode* DeviceMode = nullptr;

private:
    void SetCopies();
    void FillBinList();
    void SetDuplex();
    void SetResolutions();
    void SetPapers();

    std::vector<TKemBinInfo> FBinList;
    int FCopies = 0;
    bool FDuplex = false;
    std::vector<TKemResolution> FResolutions;
    std::vector<TKemPaper> FPaperList;
    QString FPrinterName;
    int FTrueType = 0;
    TDeviceMode* DevHandle = nullptr;
    std::unique_ptr<TKemPrinterSettings> FPrinterSettings;
};

// The device-mode values of the printer settings, each with a set-flag; read from and
// written into the current printer's device mode.
class TKemPrinterSettings : public TObject {
    KEM_CLASS(TKemPrinterSettings, TObject)
public:
    TKemPrinterSettings();

    virtual void Assign(const TObject* source);

    int GetPSProperty(int index) const;
    void SetPSProperty(int index, int value);
    bool IsSet(TKemPrintSettings setting) const { return FPrintSet[setting]; }

    void GetValues();
    void SetValues(bool reset);

    int Orientation() const { return GetPSProperty(kpsOrientation); }
    void SetOrientation(int v) { SetPSProperty(kpsOrientation, v); }
    int PaperSize() const { return GetPSProperty(kpsPaperSize); }
    void SetPaperSize(int v) { SetPSProperty(kpsPaperSize, v); }
    int PaperLength() const { return GetPSProperty(kpsPaperLength); }
    void SetPaperLength(int v) { SetPSProperty(kpsPaperLength, v); }
    int PaperWidth() const { return GetPSProperty(kpsPaperWidth); }
    void SetPaperWidth(int v) { SetPSProperty(kpsPaperWidth, v); }
    int Scale() const { return GetPSProperty(kpsScale); }
    void SetScale(int v) { SetPSProperty(kpsScale, v); }
    int Copies() const { return GetPSProperty(kpsCopies); }
    void SetCopies(int v) { SetPSProperty(kpsCopies, v); }
    int DefaultSource() const { return GetPSProperty(kpsDefaultSource); }
    void SetDefaultSource(int v) { SetPSProperty(kpsDefaultSource, v); }
    int PrintQuality() const { return GetPSProperty(kpsPrintQuality); }
    void SetPrintQuality(int v) { SetPSProperty(kpsPrintQuality, v); }
    int Color() const { return GetPSProperty(kpsColor); }
    void SetColor(int v) { SetPSProperty(kpsColor, v); }
    int Duplex() const { return GetPSProperty(kpsDuplex); }
    void SetDuplex(int v) { SetPSProperty(kpsDuplex, v); }
    int YResolution() const { return GetPSProperty(kpsYResolution); }
    void SetYResolution(int v) { SetPSProperty(kpsYResolution, v); }
    int TTOption() const { return GetPSProperty(kpsTTOption); }
    void SetTTOption(int v) { SetPSProperty(kpsTTOption, v); }
    int Collate() const { return GetPSProperty(kpsCollate); }
    void SetCollate(int v) { SetPSProperty(kpsCollate, v); }
    const QString& FormName() const { return FFormName; }
    void SetFormName(const QString& value);
    bool CustomPaperSize() const { return FCustomPaperSize; }
    void SetCustomPaperSize(bool value) { FCustomPaperSize = value; }

private:
    // The value a setting resolves to: its own when flagged, else the fallback's.
    bool Resolve(const TKemPrinterSettings& fallback, int index, int& value) const;

    int FPSProperties[KemPrintSettingCount - 1] = {};
    QString FFormName;
    bool FPrintSet[KemPrintSettingCount] = {};
    int FPropCount = KemPrintSettingCount;
    bool FCustomPaperSize = false;
};

int KemGetPrinterCount();
TKemWinVersion KemWinVersion();
void KemResetPrinter();
