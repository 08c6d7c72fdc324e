// The viewer window: panes, navigation, zoom, printing and saving of page files.
#pragma once

#include "output/KemPrev.h"

#include "platform/classes/Sets.h"
#include "platform/controls/Forms.h"

#include <QString>

class TComboBox;
class TKemKemFile;
class TKemMeter;
class TKemViewer;
class TLabel;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TPrinterSetupDialog;
class TSaveDialog;
class TSpeedButton;

KEM_ENUM(TKemViewerModeItem, vmGenerating, vmPrinting)
using TKemViewerMode = TSet<TKemViewerModeItem>;

using TKemViewEvent = void (*)(TKemViewer* av);

// Start directory of the viewer's open and save dialogs.
extern QString KemViewerDir;
// Called with every new viewer at the end of its creation.
extern TKemViewEvent KemViewEvent;
// A form variable for applications; the system itself never sets or reads it.
extern TKemViewer* KemViewer;

// The preview window: one page file in one pane or in two side by side, with a menu, a
// toolbar (zoom, paging, load meter, Stop), printing, opening, saving and exporting.
// It owns the page files its panes hold; a file shown in both panes is freed once.
class TKemViewer : public TForm {
    KEM_CLASS(TKemViewer, TForm)
public:
    explicit TKemViewer(TComponent* owner);
    ~TKemViewer() override;

    // Published controls of the form file.
    TKemPreview* LeftPreview = nullptr;
    TPrinterSetupDialog* PrinterSetup = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TOpenDialog* OpenFileDialog = nullptr;
    TSaveDialog* SaveFileDialog = nullptr;
    TPanel* ToolBar = nullptr;
    TSpeedButton* sendprinter = nullptr;
    TSpeedButton* btnClose = nullptr;
    TComboBox* ZoomValues = nullptr;
    TKemPreview* RightPreview = nullptr;
    TPanel* Divider = nullptr;
    TPanel* CursorPosition = nullptr;
    TSpeedButton* firstpage = nullptr;
    TSpeedButton* PreviousPage = nullptr;
    TSpeedButton* NextPage = nullptr;
    TSpeedButton* LastPage = nullptr;
    TLabel* PageNum = nullptr;
    TKemMeter* LoadMeter = nullptr;
    TSpeedButton* Stop = nullptr;
    TSpeedButton* btnSave = nullptr;
    TMenuItem* File1 = nullptr;
    TMenuItem* Open1 = nullptr;
    TMenuItem* Close1 = nullptr;
    TMenuItem* Save1 = nullptr;
    TMenuItem* PrintSetup1 = nullptr;
    TMenuItem* Print1 = nullptr;
    TMenuItem* mitemExit = nullptr;
    TMenuItem* Options1 = nullptr;
    TMenuItem* Synchronized = nullptr;
    TMenuItem* ViewToolbar = nullptr;
    TMenuItem* TwoPages = nullptr;
    TMenuItem* Navigate1 = nullptr;
    TMenuItem* Next1 = nullptr;
    TMenuItem* Back1 = nullptr;
    TMenuItem* FirstPage1 = nullptr;
    TMenuItem* LastPage1 = nullptr;
    TMenuItem* GotoPage1 = nullptr;
    TMenuItem* Help1 = nullptr;
    TMenuItem* KeyboardHelp1 = nullptr;

    // The pane that commands act on.
    TKemPreview* CurrentPreview = nullptr;

    const TNotifyEvent& OnAbort() const { return FOnAbort; }
    void SetOnAbort(TNotifyEvent value) { FOnAbort = std::move(value); }
    bool Generating() const { return FGenerating; }
    void SetGenerating(bool value);
    TKemViewerMode ViewerMode() const { return FViewerMode; }
    void SetViewerMode(TKemViewerMode value) { FViewerMode = value; }

    // Feeding by the report and the output job.
    void SetZoom(TKemZoom zoom);
    // Shows a page file that may still be growing; the viewer owns it from now on.
    void SetKemFile(TKemKemFile* kemFile);
    void UpdatePage();
    void UpdateStatus(TObject* sender);

    // Handlers of the form file.
    void FormCreate(TObject* sender);
    void FormClose(TObject* sender, TCloseAction& action);
    void FormDestroy(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);
    void Open1Click(TObject* sender);
    void Close1Click(TObject* sender);
    void Save1Click(TObject* sender);
    void SaveFileDialogTypeChange(TObject* sender);
    void PrintSetup1Click(TObject* sender);
    void sendprinterClick(TObject* sender);
    void sendprinterMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void btnCloseClick(TObject* sender);
    void ViewToolbarClick(TObject* sender);
    void TwoPagesClick(TObject* sender);
    void LeftPreviewClick(TObject* sender);
    void RightPreviewClick(TObject* sender);
    void firstpageClick(TObject* sender);
    void PreviousPageClick(TObject* sender);
    void NextPageClick(TObject* sender);
    void LastPageClick(TObject* sender);
    void GotoPage1Click(TObject* sender);
    void ZoomValuesChange(TObject* sender);
    void SynchronizedClick(TObject* sender);
    void LeftPreviewVertScroll(TObject* sender);
    void LeftPreviewHorzScroll(TObject* sender);
    void RightPreviewVertScroll(TObject* sender);
    void RightPreviewHorzScroll(TObject* sender);
    void DividerMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void DividerMouseMove(TObject* sender, TShiftState shift, int x, int y);
    void DividerMouseUp(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void ToolBarDblClick(TObject* sender);
    void ToolBarMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void KeyboardHelp1Click(TObject* sender);
    void StopClick(TObject* sender);

private:
    void SelectPreview(TKemPreview* preview);
    void UpdateControls();
    double GetLoadPercent() const;
    TKemPreview* OtherPreview() const;
    // Prints from the current pane with the printing-status form; the pane stays the
    // printing one even if another becomes current meanwhile.
    void PrintPages(TKemPreview* preview, bool ignorePrinterSettings, int startPage, int endPage);
    void SaveExported(TKemPreview* preview, int filterIndex, const QString& fileName);

    bool MouseIsDown = false;
    bool ShowFirst = true;
    TNotifyEvent FOnAbort;
    bool FGenerating = false;
    TKemViewerMode FViewerMode;
    // A close asked for while a print runs, carried out when it ends.
    bool FCloseAfterPrint = false;
};
