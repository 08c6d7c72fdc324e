// The viewer window: panes, navigation, zoom, printing and saving of page files.
#include "output/KemView.h"

#include "output/KemConst.h"
#include "output/KemDest.h"
#include "output/KemFile.h"
#include "output/KemFileError.h"
#include "output/KemGoto.h"
#include "output/KemMeter.h"
#include "output/KemPStat.h"
#include "output/KemPrintFile.h"
#include "output/KemSetup.h"
#include "output/KemUtil.h"
#include "output/KemXport.h"

#include "platform/app/Application.h"
#include "platform/app/Dialogs.h"
#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/CommonDialogs.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/GlyphResources.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FileNames.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Parse.h"
#include "platform/rtl/StringTable.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TempFile.h"

#include <QScopeGuard>
#include <algorithm>
#include <memory>

// Starting folder of the open and save dialogs, read in FormCreate; a change made later does not
// reach a viewer already created.
QString KemViewerDir;
// Called with each new viewer as the last step of FormCreate, once captions, glyphs and dialogs
// are set.
TKemViewEvent KemViewEvent = nullptr;
TKemViewer* KemViewer = nullptr;

namespace {

// Key codes of WM_KEYDOWN.
constexpr WORD VK_PRIOR = 0x21;
constexpr WORD VK_NEXT = 0x22;
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;

// Registered while this file's statics are initialised, so LoadStr finds the viewer's texts by the
// time a viewer runs.
const bool KemViewStringsRegistered = (RegisterStringTable({
                                           {SKemPageLabel, u"Page:"},
                                           {SKemViewerCaption, u"Kem Viewer"},
                                           {SKemMenuFile, u"&File"},
                                           {SKemMenuOptions, u"&Options"},
                                           {SKemMenuNavigate, u"&Navigate"},
                                           {SKemMenuOpen, u"&Open"},
                                           {SKemMenuClose, u"&Close"},
                                           {SKemMenuSave, u"&Save"},
                                           {SKemMenuPrinterSetup, u"Printer Setup"},
                                           {SKemMenuPrint, u"Print"},
                                           {SKemMenuExit, u"&Exit"},
                                           {SKemMenuSynchronize, u"&Synchronize"},
                                           {SKemMenuToolbar, u"&Toolbar"},
                                           {SKemMenuTwoPages, u"Two Pa&ge"},
                                           {SKemNextPage, u"Next Page"},
                                           {SKemPreviousPage, u"Previous Page"},
                                           {SKemFirstPage, u"First Page"},
                                           {SKemLastPage, u"Last Page"},
                                           {SKemJumpToPage, u"Jump To Page"},
                                           {SKemCloseButton, u"&Close"},
                                           {SKemCloseHint, u"Close the Preview Window"},
                                           {SKemSendToPrinterHint, u"Send To Printer, Right-Click to skip prompt"},
                                           {SKemAbortReportHint, u"Abort Report"},
                                           {SKemZoomHint, u"Double Click Toolbar for Zoom Toggle between Page/100%"},
                                           {SKemPageNumberHint, u"Double Click for Jump to specific page"},
                                           {SKemGotoCaption, u"Page Movement"},
                                           {SKemGotoLabel, u"GoTo Page:"},
                                           {SKemGotoButton, u"&Go"},
                                           {SKemGotoCancel, u"&Cancel"},
                                       }),
    true);

// Shown joined with newlines by KeyboardHelp1Click; the lines describe what FormKeyDown does and
// must follow it.
const char* const KeyboardHelpLines[] = {
    "Keyboard Navigation in the KEM Previewer",
    "",
    "UP - scroll current page up one line",
    "CTRL-UP - scroll current page up one screenful within the page",
    "DOWN - scroll current page down one line",
    "CTRL-DOWN - scroll current page down one screenful within the page",
    "PGUP - move to previous page",
    "CTRL-PGUP - move to first page",
    "PGDN - move to next page",
    "CTRL-PGDN - move to last page",
    "RIGHT - incremental movement right",
    "CTRL-RIGHT - move one screenful to the right",
    "LEFT - incremental movement left",
    "CTRL-LEFT - move one screenful to the left",
    "HOME - move screen to left edge of page",
    "END - move screen to right edge of page",
};

// The toolbar's image buttons and the glyphs they show.
const struct {
    // Each Button must name a TSpeedButton of the form resource: FormCreate finds it with
    // FindComponent and loads the glyph into it straight away.
    const char* Button;
    const char* Glyph;
} ToolbarGlyphs[] = {
    // clang-format off
    {"OpenButton", "OPEN"}, {"btnSave", "SAVE"},         {"sendprinter", "PRINT"}, {"firstpage", "FIRST"},
    {"PreviousPage", "PREVIOUS"}, {"NextPage", "NEXT"}, {"LastPage", "LAST"},     {"Stop", "STOP"},
    // clang-format on
};

// Null without a list or for an index out of range, so callers can walk until null and can pass
// FilterIndex() - 2, which is negative for the Kem entry.
TKemExportFilter* ExportFilter(int index)
{
    if (!ExportFiltersList || index < 0 || index >= ExportFiltersList->Count())
        return nullptr;
    return static_cast<TKemExportFilter*>(ExportFiltersList->Items(index));
}

// Calls and clears an abort handler: it runs once, however often the user asks.
void FireAbort(TNotifyEvent& event, TObject* sender)
{
    if (!event.Assigned())
        return;
    // The handler is copied and the event cleared before the call, so a second request made while
    // it runs, or through it, finds nothing to call; the handler may also set a new event.
    const TNotifyEvent handler = event;
    event = nullptr;
    handler(sender);
}

} // namespace

// Fields and handlers are bound by these strings when the form resource is read, so each must stay
// equal to the name the resource uses, whatever the member is called.
KEM_CLASS_IMPL(TKemViewer)
{
    p.Field("LeftPreview", &TKemViewer::LeftPreview);
    p.Field("PrinterSetup", &TKemViewer::PrinterSetup);
    p.Field("MainMenu1", &TKemViewer::MainMenu1);
    p.Field("OpenFileDialog", &TKemViewer::OpenFileDialog);
    p.Field("SaveFileDialog", &TKemViewer::SaveFileDialog);
    p.Field("ToolBar", &TKemViewer::ToolBar);
    p.Field("sendprinter", &TKemViewer::sendprinter);
    p.Field("btnClose", &TKemViewer::btnClose);
    p.Field("ZoomValues", &TKemViewer::ZoomValues);
    p.Field("RightPreview", &TKemViewer::RightPreview);
    p.Field("Divider", &TKemViewer::Divider);
    p.Field("CursorPosition", &TKemViewer::CursorPosition);
    p.Field("firstpage", &TKemViewer::firstpage);
    p.Field("PreviousPage", &TKemViewer::PreviousPage);
    p.Field("NextPage", &TKemViewer::NextPage);
    p.Field("LastPage", &TKemViewer::LastPage);
    p.Field("PageNum", &TKemViewer::PageNum);
    p.Field("LoadMeter", &TKemViewer::LoadMeter);
    p.Field("Stop", &TKemViewer::Stop);
    p.Field("btnSave", &TKemViewer::btnSave);
    p.Field("File1", &TKemViewer::File1);
    p.Field("Open1", &TKemViewer::Open1);
    p.Field("Close1", &TKemViewer::Close1);
    p.Field("Save1", &TKemViewer::Save1);
    p.Field("PrintSetup1", &TKemViewer::PrintSetup1);
    p.Field("Print1", &TKemViewer::Print1);
    p.Field("mitemExit", &TKemViewer::mitemExit);
    p.Field("Options1", &TKemViewer::Options1);
    p.Field("Synchronized", &TKemViewer::Synchronized);
    p.Field("ViewToolbar", &TKemViewer::ViewToolbar);
    p.Field("TwoPages", &TKemViewer::TwoPages);
    p.Field("Navigate1", &TKemViewer::Navigate1);
    p.Field("Next1", &TKemViewer::Next1);
    p.Field("Back1", &TKemViewer::Back1);
    p.Field("FirstPage1", &TKemViewer::FirstPage1);
    p.Field("LastPage1", &TKemViewer::LastPage1);
    p.Field("GotoPage1", &TKemViewer::GotoPage1);
    p.Field("Help1", &TKemViewer::Help1);
    p.Field("KeyboardHelp1", &TKemViewer::KeyboardHelp1);
    p.Method("FormCreate", &TKemViewer::FormCreate);
    p.Method("FormClose", &TKemViewer::FormClose);
    p.Method("FormDestroy", &TKemViewer::FormDestroy);
    p.Method("Open1Click", &TKemViewer::Open1Click);
    p.Method("Close1Click", &TKemViewer::Close1Click);
    p.Method("Save1Click", &TKemViewer::Save1Click);
    p.Method("PrintSetup1Click", &TKemViewer::PrintSetup1Click);
    p.Method("sendprinterClick", &TKemViewer::sendprinterClick);
    p.Method("sendprinterMouseDown", &TKemViewer::sendprinterMouseDown);
    p.Method("btnCloseClick", &TKemViewer::btnCloseClick);
    p.Method("ViewToolbarClick", &TKemViewer::ViewToolbarClick);
    p.Method("TwoPagesClick", &TKemViewer::TwoPagesClick);
    p.Method("LeftPreviewClick", &TKemViewer::LeftPreviewClick);
    p.Method("RightPreviewClick", &TKemViewer::RightPreviewClick);
    p.Method("firstpageClick", &TKemViewer::firstpageClick);
    p.Method("PreviousPageClick", &TKemViewer::PreviousPageClick);
    p.Method("NextPageClick", &TKemViewer::NextPageClick);
    p.Method("LastPageClick", &TKemViewer::LastPageClick);
    p.Method("GotoPage1Click", &TKemViewer::GotoPage1Click);
    p.Method("ZoomValuesChange", &TKemViewer::ZoomValuesChange);
    p.Method("SynchronizedClick", &TKemViewer::SynchronizedClick);
    p.Method("LeftPreviewVertScroll", &TKemViewer::LeftPreviewVertScroll);
    p.Method("LeftPreviewHorzScroll", &TKemViewer::LeftPreviewHorzScroll);
    p.Method("RightPreviewVertScroll", &TKemViewer::RightPreviewVertScroll);
    p.Method("RightPreviewHorzScroll", &TKemViewer::RightPreviewHorzScroll);
    p.Method("DividerMouseDown", &TKemViewer::DividerMouseDown);
    p.Method("DividerMouseMove", &TKemViewer::DividerMouseMove);
    p.Method("DividerMouseUp", &TKemViewer::DividerMouseUp);
    p.Method("ToolBarDblClick", &TKemViewer::ToolBarDblClick);
    p.Method("ToolBarMouseDown", &TKemViewer::ToolBarMouseDown);
    p.Method("KeyboardHelp1Click", &TKemViewer::KeyboardHelp1Click);
    p.Method("StopClick", &TKemViewer::StopClick);
}

TKemViewer::TKemViewer(TComponent* owner) : TForm(owner)
{
    // The static runs the registration once per process, before the first resource read needs
    // these classes to build the form's components.
    static const bool registered
        = (RegisterClasses({&TKemPreview::StaticClass(), &TKemMeter::StaticClass(), &TPanel::StaticClass(),
               &TSpeedButton::StaticClass(), &TComboBox::StaticClass(), &TLabel::StaticClass(),
               &TMainMenu::StaticClass(), &TMenuItem::StaticClass(), &TOpenDialog::StaticClass(),
               &TSaveDialog::StaticClass(), &TPrinterSetupDialog::StaticClass()}),
            true);
    (void)registered;
    ReadFormResource(this);
}

TKemViewer::~TKemViewer() = default;

void TKemViewer::SelectPreview(TKemPreview* preview)
{
    // CurrentPreview is set first because OtherPreview decides by it. The single border marks the
    // chosen pane; the zoom list follows the pane's zoom step only when that step is one of its
    // entries.
    CurrentPreview = preview;
    preview->SetBorderStyle(bsSingle);
    OtherPreview()->SetBorderStyle(bsNone);
    UpdatePage();
    const int step = int(preview->KemZoom());
    if (step >= 0 && step < ZoomValues->Items()->Count())
        ZoomValues->SetItemIndex(step);
}

// Answers LeftPreview while no pane is current.
TKemPreview* TKemViewer::OtherPreview() const { return CurrentPreview == LeftPreview ? RightPreview : LeftPreview; }

void TKemViewer::UpdateControls()
{
    const bool printing = FViewerMode.Contains(vmPrinting);
    // The File menu and the Save button work only in no mode at all, neither generating nor
    // printing; the toolbar stays enabled while generating.
    File1->SetEnabled(FViewerMode.Empty());
    btnSave->SetEnabled(File1->Enabled());
    ToolBar->SetEnabled(!printing);
    // A print replays the pane's file page by page: paging or changing the panes
    // meanwhile would change the printer's settings or free the file.
    Navigate1->SetEnabled(!printing);
    Options1->SetEnabled(!printing);
}

// 0 before a pane is chosen.
double TKemViewer::GetLoadPercent() const { return CurrentPreview ? CurrentPreview->LoadPercent() : 0; }

void TKemViewer::SetGenerating(bool value)
{
    FGenerating = value;
    // Stop is enabled exactly while generating; the mode set and the controls that depend on it
    // follow.
    Stop->SetEnabled(value);
    if (value)
        FViewerMode = FViewerMode + TKemViewerMode{vmGenerating};
    else
        FViewerMode = FViewerMode - TKemViewerMode{vmGenerating};
    UpdateControls();
}

void TKemViewer::SetZoom(TKemZoom zoom)
{
    const int step = int(zoom);
    // A step outside the zoom list raises EInvalidArgument; any other goes through
    // ZoomValuesChange, so Synchronized applies just as for a choice made by hand.
    if (step < 0 || step >= ZoomValues->Items()->Count())
        throw EInvalidArgument(QStringLiteral("Invalid zoom step %1").arg(step));
    ZoomValues->SetItemIndex(step);
    ZoomValuesChange(this);
}

void TKemViewer::SetKemFile(TKemKemFile* kemFile)
{
    if (!kemFile)
        return;
    // Generating runs from here until UpdatePage sees the meter at 100, and ShowFirst makes the
    // pane repaint once the first pages arrive. The file's printer setup is given to the pane
    // before the pages load.
    LoadMeter->SetProgress(0);
    SetGenerating(true);
    ShowFirst = true;
    // A file shown in both panes stays with the other pane.
    if (LeftPreview->Filer().KemFile() == RightPreview->Filer().KemFile())
        CurrentPreview->Filer().SetKemFile(nullptr);
    CurrentPreview->SetKemPrinterSetup(kemFile->KemPrinterSetup());
    CurrentPreview->LoadFromKemFile(kemFile);
}

void TKemViewer::UpdatePage()
{
    if (!CurrentPreview)
        return;
    // Example: page 3 of 10 at 42.6 % shows "Page: 3/10" and a meter of 43.
    const int meter = int(Round(GetLoadPercent()));
    LoadMeter->SetProgress(meter);
    PageNum->SetCaption(QStringLiteral("%1 %2/%3")
                            .arg(LoadStr(SKemPageLabel))
                            .arg(CurrentPreview->Page())
                            .arg(CurrentPreview->PageCount()));
    // The first repaint waits for a second page or a complete load, and ShowFirst makes it happen
    // once per load; one page at 40 % does not repaint yet.
    if (ShowFirst && (CurrentPreview->PageCount() > 1 || meter == 100)) {
        ShowFirst = false;
        CurrentPreview->Repaint();
    }
    const QString description = CurrentPreview->Description();
    SetCaption(description.isEmpty() ? LoadStr(SKemViewerCaption) : description);
    // A complete load ends generating, which disables Stop.
    if (meter == 100)
        SetGenerating(false);
}

// Lets a notify event refresh the page display.
void TKemViewer::UpdateStatus(TObject*) { UpdatePage(); }

void TKemViewer::FormCreate(TObject*)
{
    FGenerating = false;
    ShowFirst = true;
    // 90 % of the screen's height, a width of three quarters of that but at most 90 % of the
    // screen's width, placed 5 % in from each edge. Example: a 1920 x 1080 screen gives 729 x 972
    // at (96, 54).
    const int height = Screen->Height() * 9 / 10;
    SetBounds(Screen->Width() / 20, Screen->Height() / 20, std::min(height * 3 / 4, Screen->Width() * 9 / 10), height);
    File1->SetCaption(LoadStr(SKemMenuFile));
    Options1->SetCaption(LoadStr(SKemMenuOptions));
    Navigate1->SetCaption(LoadStr(SKemMenuNavigate));
    Open1->SetCaption(LoadStr(SKemMenuOpen));
    Close1->SetCaption(LoadStr(SKemMenuClose));
    Save1->SetCaption(LoadStr(SKemMenuSave));
    PrintSetup1->SetCaption(LoadStr(SKemMenuPrinterSetup));
    Print1->SetCaption(LoadStr(SKemMenuPrint));
    mitemExit->SetCaption(LoadStr(SKemMenuExit));
    Synchronized->SetCaption(LoadStr(SKemMenuSynchronize));
    ViewToolbar->SetCaption(LoadStr(SKemMenuToolbar));
    TwoPages->SetCaption(LoadStr(SKemMenuTwoPages));
    NextPage->SetHint(LoadStr(SKemNextPage));
    Next1->SetCaption(LoadStr(SKemNextPage));
    PreviousPage->SetHint(LoadStr(SKemPreviousPage));
    Back1->SetCaption(LoadStr(SKemPreviousPage));
    firstpage->SetHint(LoadStr(SKemFirstPage));
    FirstPage1->SetCaption(LoadStr(SKemFirstPage));
    LastPage->SetHint(LoadStr(SKemLastPage));
    LastPage1->SetCaption(LoadStr(SKemLastPage));
    GotoPage1->SetCaption(LoadStr(SKemJumpToPage));
    btnClose->SetCaption(LoadStr(SKemCloseButton));
    btnClose->SetHint(LoadStr(SKemCloseHint));
    sendprinter->SetHint(LoadStr(SKemSendToPrinterHint));
    Stop->SetHint(LoadStr(SKemAbortReportHint));
    ZoomValues->SetHint(LoadStr(SKemZoomHint));
    PageNum->SetHint(LoadStr(SKemPageNumberHint));
    for (const auto& entry : ToolbarGlyphs) {
        auto* button = static_cast<TSpeedButton*>(FindComponent(QLatin1String(entry.Button)));
        LoadGlyphResource(*button->Glyph(), QLatin1String(entry.Glyph), button->Color());
    }
    // Makes the left pane current; it needs ZoomValues and the meter already read from the
    // resource.
    SelectPreview(LeftPreview);
    OpenFileDialog->SetInitialDir(KemViewerDir);
    SaveFileDialog->SetInitialDir(KemViewerDir);
    SaveFileDialog->SetOnTypeChange(TNotifyEvent(this, &TKemViewer::SaveFileDialogTypeChange));
    // Key preview lets FormKeyDown see keys before the focused control does.
    SetKeyPreview(true);
    SetOnKeyDown(TKeyEvent(this, &TKemViewer::FormKeyDown));
    if (KemViewEvent)
        KemViewEvent(this);
}

void TKemViewer::FormClose(TObject*, TCloseAction& action)
{
    if (FViewerMode.Contains(vmPrinting)) {
        // Closing frees the page file being printed: the window closes when the print ends.
        FCloseAfterPrint = true;
        action = caNone;
        return;
    }
    // The abort handler fires only while generating; it is cleared either way so that no later
    // call reaches it, and caFree frees the form.
    if (FGenerating)
        FireAbort(FOnAbort, this);
    FOnAbort = nullptr;
    SetGenerating(false);
    action = caFree;
}

void TKemViewer::FormDestroy(TObject*)
{
    // A file that both panes show is dropped from the right pane, so only the left pane holds it
    // while the panes are destroyed.
    if (LeftPreview->Filer().KemFile() == RightPreview->Filer().KemFile())
        RightPreview->Filer().SetKemFile(nullptr);
}

void TKemViewer::FormKeyDown(TObject*, WORD& key, TShiftState shift)
{
    if (!CurrentPreview)
        return;
    const bool ctrl = shift.Contains(ssCtrl);
    // Paging is refused while printing, as UpdateControls disables the Navigate menu; scrolling
    // stays allowed.
    const bool printing = FViewerMode.Contains(vmPrinting);
    auto scroll = [this](unsigned msg, int code, int position = 0) {
        // Posted rather than sent, so the pane scrolls after this handler returns; the scroll code
        // goes in the low word of WPARAM and the thumb position in the high word.
        PostMessage(CurrentPreview, msg, WPARAM(code) | (WPARAM(position) << 16), 0);
    };
    switch (key) {
    case VK_PRIOR:
        if (!printing) {
            ctrl ? CurrentPreview->FirstPage() : CurrentPreview->PriorPage();
            UpdatePage();
        }
        break;
    case VK_NEXT:
        if (!printing) {
            ctrl ? CurrentPreview->LastPage() : CurrentPreview->NextPage();
            UpdatePage();
        }
        break;
    case VK_UP: scroll(WM_VSCROLL, ctrl ? SB_PAGEUP : SB_LINEUP); break;
    case VK_DOWN: scroll(WM_VSCROLL, ctrl ? SB_PAGEDOWN : SB_LINEDOWN); break;
    case VK_LEFT: scroll(WM_HSCROLL, ctrl ? SB_PAGELEFT : SB_LINELEFT); break;
    case VK_RIGHT: scroll(WM_HSCROLL, ctrl ? SB_PAGERIGHT : SB_LINERIGHT); break;
    case VK_HOME:
    case VK_END:
        // HOME and END act only with no Shift, Ctrl or Alt held.
        if (!shift.Empty())
            return;
        scroll(WM_HSCROLL, SB_THUMBPOSITION, key == VK_HOME ? 0 : 2000);
        break;
    default: return;
    }
    // Zero marks the key as handled so that the focused control does not act on it too; keys that
    // reach default keep their code.
    key = 0;
}

void TKemViewer::Open1Click(TObject*)
{
    // Only with no mode set.
    if (!FViewerMode.Empty() || !OpenFileDialog->Execute())
        return;
    const QString fileName = OpenFileDialog->FileName();
    // Read apart first, so that a file that fails leaves the pane showing what it showed.
    TKemFiler loader;
    try {
        loader.LoadFromFile(fileName);
    } catch (Exception& e) {
        // The message is rewritten to name the file before the application shows it.
        e.SetMessage(KemFileErrorText(fileName, e.Message()));
        Application->HandleException(this);
        return;
    } catch (...) {
        Application->HandleException(this);
        return;
    }
    // Ownership of the loaded file passes from the loader to loaded, the loader's reference is
    // cleared, and release hands the file on to the pane. A file shared with the other pane is
    // first dropped from this one, as SetKemFile does.
    std::unique_ptr<TKemKemFile> loaded(dynamic_cast<TKemKemFile*>(loader.KemFile()));
    loader.SetKemFile(nullptr);
    if (LeftPreview->Filer().KemFile() == RightPreview->Filer().KemFile())
        CurrentPreview->Filer().SetKemFile(nullptr);
    CurrentPreview->LoadFromKemFile(loaded.release());
    CurrentPreview->Repaint();
    UpdatePage();
}

void TKemViewer::Close1Click(TObject*)
{
    if (!FViewerMode.Empty())
        return;
    TKemFile* file = CurrentPreview->Filer().KemFile();
    CurrentPreview->Filer().SetKemFile(nullptr);
    // Freed only when the other pane does not show it too; a shared file stays with that pane.
    if (file != OtherPreview()->Filer().KemFile())
        Free(file);
    CurrentPreview->Repaint();
    UpdatePage();
}

void TKemViewer::Save1Click(TObject*)
{
    TKemKemFile* file = CurrentPreview->KemFile();
    if (!file || !FViewerMode.Empty())
        return;
    if (!file->FileName().isEmpty())
        SaveFileDialog->SetFileName(file->FileName());
    // Pairs of display name and pattern, separated by '|'.
    QString filter = QStringLiteral("Kem File (*.kem)|*.kem");
    for (int i = 0; TKemExportFilter* f = ExportFilter(i); ++i)
        filter += u'|' + f->DisplayName() + u'|' + f->FileExtension();
    SaveFileDialog->SetFilter(filter);
    if (!SaveFileDialog->Execute())
        return;
    // Index 1 (counted from 1) is the Kem file, and index 2 onwards is export filter index - 2:
    // with two filters, index 3 picks filter 1. Saving as a Kem file forces the .kem extension.
    const int index = SaveFileDialog->FilterIndex();
    if (index >= 2 && ExportFilter(index - 2))
        SaveExported(CurrentPreview, index - 2, SaveFileDialog->FileName());
    else
        CurrentPreview->SaveToFile(ChangeFileExt(SaveFileDialog->FileName(), QStringLiteral(".kem")));
}

void TKemViewer::SaveExported(TKemPreview* preview, int filterIndex, const QString& fileName)
{
    TKemExportFilter* filter = ExportFilter(filterIndex);
    TKemKemFile* file = preview->KemFile();
    // A page file that keeps its records on disk is written to a temporary file of its
    // own (deleted with it), a small one to memory.
    if (file->Stream() && !file->Stream()->TempFileName().isEmpty()) {
        TTempFile scratch(QStringLiteral("Kem"));
        file->SaveToStream(scratch.Stream());
        // Each branch rewinds before the filter reads, and passes the pane's current page.
        scratch.Stream().SetPosition(0);
        filter->GenerateToFile(scratch.Stream(), fileName, preview->Page());
    } else {
        TMemoryStream scratch;
        file->SaveToStream(scratch);
        scratch.SetPosition(0);
        filter->GenerateToFile(scratch, fileName, preview->Page());
    }
}

void TKemViewer::SaveFileDialogTypeChange(TObject*)
{
    const QString full = SaveFileDialog->FileName();
    const QString name = ExtractFileName(full);
    // Example: patterns "*.htm;*.html" give the list "*.htm;*.html;". For "report.html" the test
    // finds "*.html;" and keeps .html; for "report.kem" it takes from the first dot to the first
    // ';', ".htm". The added ';' lets the last pattern match and keeps ".htm" from matching
    // "*.html". The Kem entry, or no filter, gives .kem; a list without a dot gives an empty
    // extension.
    const QString folder = full.left(full.size() - name.size());
    QString extension = QStringLiteral(".kem");
    if (TKemExportFilter* filter = ExportFilter(SaveFileDialog->FilterIndex() - 2)) {
        const QString list = filter->FileExtension() + u';';
        const QString current = ExtractFileExt(name);
        if (!current.isEmpty() && list.contains(u'*' + current + u';')) {
            extension = current;
        } else {
            const int dot = list.indexOf(u'.');
            extension = dot < 0 ? QString() : list.mid(dot, list.indexOf(u';') - dot);
        }
    }
    SaveFileDialog->SetFileName(folder + ChangeFileExt(name, extension));
}

void TKemViewer::PrintSetup1Click(TObject*)
{
    // The dialog runs between the pane's SetDataReset and GetData, so what it changes is taken
    // back into this pane's setup.
    CurrentPreview->KemPrinterSetup().SetDataReset();
    PrinterSetup->Execute();
    CurrentPreview->KemPrinterSetup().GetData();
}

void TKemViewer::btnCloseClick(TObject*) { Close(); }

void TKemViewer::ViewToolbarClick(TObject*)
{
    // The check mark and the toolbar's visibility always change together.
    ViewToolbar->SetChecked(!ViewToolbar->Checked());
    ToolBar->SetVisible(ViewToolbar->Checked());
}

void TKemViewer::TwoPagesClick(TObject*)
{
    // Refused while printing, because it can change the panes.
    if (FViewerMode.Contains(vmPrinting))
        return;
    TwoPages->SetChecked(!TwoPages->Checked());
    const bool two = TwoPages->Checked();
    // An empty right pane shows the left pane's file, shared; this is why other methods test both
    // panes for the same file. Unchecking while the right pane is current moves the selection to
    // the left.
    if (two && !RightPreview->Filer().KemFile())
        RightPreview->LoadFromKemFile(LeftPreview->KemFile());
    if (!two && CurrentPreview == RightPreview)
        SelectPreview(LeftPreview);
    RightPreview->SetWidth(Width() / 2);
    RightPreview->SetVisible(two);
    Divider->SetVisible(two);
}

void TKemViewer::LeftPreviewClick(TObject*) { SelectPreview(LeftPreview); }

void TKemViewer::RightPreviewClick(TObject*) { SelectPreview(RightPreview); }

// These four handlers are not guarded themselves; UpdateControls disables the toolbar and the
// Navigate menu while printing.
void TKemViewer::firstpageClick(TObject*)
{
    CurrentPreview->FirstPage();
    UpdatePage();
}

void TKemViewer::PreviousPageClick(TObject*)
{
    CurrentPreview->PriorPage();
    UpdatePage();
}

void TKemViewer::NextPageClick(TObject*)
{
    CurrentPreview->NextPage();
    UpdatePage();
}

void TKemViewer::LastPageClick(TObject*)
{
    CurrentPreview->LastPage();
    UpdatePage();
}

void TKemViewer::GotoPage1Click(TObject*)
{
    if (FViewerMode.Contains(vmPrinting))
        return;
    TObjectPtr<TKemGotoPage> dialog(new TKemGotoPage(this));
    dialog->Label1->SetCaption(LoadStr(SKemGotoLabel));
    dialog->SetCaption(LoadStr(SKemGotoCaption));
    dialog->Button1->SetCaption(LoadStr(SKemGotoButton));
    dialog->Button2->SetCaption(LoadStr(SKemGotoCancel));
    if (dialog->ShowModal() != mrOk)
        return;
    // Unfilled places of the mask read as trailing blanks.
    const int n = StrToInt(KemRightTrim(dialog->PageNum->Text()));
    const int count = CurrentPreview->PageCount();
    if (n < count)
        CurrentPreview->SetPage(std::max(n, 1));
    else
        CurrentPreview->LastPage();
    UpdatePage();
}

void TKemViewer::ZoomValuesChange(TObject*)
{
    const int step = ZoomValues->ItemIndex();
    // -1 when no entry is selected.
    if (step < 0)
        return;
    CurrentPreview->SetKemZoom(TKemZoom(step));
    if (Synchronized->Checked())
        OtherPreview()->SetKemZoom(TKemZoom(step));
}

void TKemViewer::SynchronizedClick(TObject*)
{
    Synchronized->SetChecked(!Synchronized->Checked());
    // Turning it on gives the other pane the current pane's Zoom; turning it off changes neither
    // pane.
    if (Synchronized->Checked())
        OtherPreview()->SetZoom(CurrentPreview->Zoom());
}

void TKemViewer::LeftPreviewVertScroll(TObject*)
{
    // Scroll positions follow the other pane only while both Synchronized and TwoPages are
    // checked.
    if (Synchronized->Checked() && TwoPages->Checked())
        RightPreview->VertScrollBar()->SetPosition(LeftPreview->VertScrollBar()->Position());
}

void TKemViewer::LeftPreviewHorzScroll(TObject*)
{
    if (Synchronized->Checked() && TwoPages->Checked())
        RightPreview->HorzScrollBar()->SetPosition(LeftPreview->HorzScrollBar()->Position());
}

void TKemViewer::RightPreviewVertScroll(TObject*)
{
    if (Synchronized->Checked() && TwoPages->Checked())
        LeftPreview->VertScrollBar()->SetPosition(RightPreview->VertScrollBar()->Position());
}

void TKemViewer::RightPreviewHorzScroll(TObject*)
{
    if (Synchronized->Checked() && TwoPages->Checked())
        LeftPreview->HorzScrollBar()->SetPosition(RightPreview->HorzScrollBar()->Position());
}

void TKemViewer::DividerMouseDown(TObject*, TMouseButton, TShiftState, int x, int)
{
    // All four lose their alignment at once, so that none moves while the others still
    // align, and the line is placed before it shows.
    DisableAlign();
    for (TControl* c : {static_cast<TControl*>(CursorPosition), static_cast<TControl*>(LeftPreview),
             static_cast<TControl*>(RightPreview), static_cast<TControl*>(Divider)})
        c->SetAlign(alNone);
    EnableAlign();
    // x is relative to the divider, so the line starts where the mouse went down.
    CursorPosition->SetLeft(Divider->Left() + x);
    MouseIsDown = true;
    CursorPosition->Show();
}

void TKemViewer::DividerMouseMove(TObject*, TShiftState, int x, int)
{
    // The line stays between 20 and 24 short of the client's right edge; max keeps the upper bound
    // no lower than the lower one, as std::clamp requires, in a window narrower than 44.
    if (MouseIsDown)
        CursorPosition->SetLeft(std::clamp(Divider->Left() + x, 20, std::max(ClientWidth() - 24, 20)));
}

void TKemViewer::DividerMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    if (!MouseIsDown)
        return;
    // The right pane takes the width right of the line, and the alignments are restored between
    // DisableAlign and EnableAlign so the layout is redone once.
    RightPreview->SetWidth(ClientWidth() - CursorPosition->Left());
    DisableAlign();
    CursorPosition->SetAlign(alRight);
    RightPreview->SetAlign(alRight);
    Divider->SetAlign(alRight);
    LeftPreview->SetAlign(alClient);
    CursorPosition->Hide();
    EnableAlign();
    MouseIsDown = false;
    // The zoom is applied again to the resized panes, to the other one too when synchronized.
    ZoomValuesChange(this);
}

// Toggles between kzPage and kz100; any other zoom goes to kzPage.
void TKemViewer::ToolBarDblClick(TObject*) { SetZoom(CurrentPreview->KemZoom() == kzPage ? kz100 : kzPage); }

void TKemViewer::ToolBarMouseDown(TObject*, TMouseButton button, TShiftState shift, int, int)
{
    // Ctrl with the left button shows the version.
    if (button == mbLeft && shift.Contains(ssCtrl))
        ShowMessage(QStringLiteral("Kem Reporter Version ") + KemVersion());
}

void TKemViewer::KeyboardHelp1Click(TObject*)
{
    QStringList lines;
    for (const char* line : KeyboardHelpLines)
        lines << QString::fromLatin1(line);
    ShowMessage(lines.join(u'\n'));
}

void TKemViewer::StopClick(TObject*)
{
    // The abort handler runs at most once; generating ends even when there is none.
    FireAbort(FOnAbort, this);
    SetGenerating(false);
}

void TKemViewer::sendprinterClick(TObject*)
{
    if (FViewerMode.Contains(vmPrinting))
        return;
    TKemPreview* preview = CurrentPreview;
    // The setup is copied before the dialog so that a change made there can be detected
    // afterwards.
    TKemPrinterSetup kept;
    kept.Assign(&preview->KemPrinterSetup());
    const TObjectPtr<TKemPrintDestination> dialog(new TKemPrintDestination(this));
    dialog->Viewer = this;
    dialog->Preview = preview;
    dialog->KemPrinterSetup = &preview->KemPrinterSetup();
    preview->KemPrinterSetup().SetDataReset();
    // Cancelling prints nothing.
    if (dialog->ShowModal() != mrOk)
        return;
    // Settings changed in the dialog apply to every page.
    PrintPages(preview, !preview->KemPrinterSetup().IsEqual(kept), dialog->StartPage, dialog->EndPage);
}

void TKemViewer::sendprinterMouseDown(TObject*, TMouseButton button, TShiftState, int, int)
{
    // A right-click prints with no dialog, start and end page 0, and the file's per-page settings
    // kept.
    if (button == mbRight && !FViewerMode.Contains(vmPrinting))
        PrintPages(CurrentPreview, false, 0, 0);
}

void TKemViewer::PrintPages(TKemPreview* preview, bool ignorePrinterSettings, int startPage, int endPage)
{
    TKemPrintFileChoice printFile;
    const TKemKemFile* file = preview->KemFile();
    // The print-to-file choice is asked first; cancelling it returns before any mode is set.
    if (!printFile.Ask(KemPrintFileName(file ? file->FileName() : QString(), file ? file->Description() : QString())))
        return;
    FViewerMode = FViewerMode + TKemViewerMode{vmPrinting};
    UpdateControls();
    auto finish = [this] {
        FViewerMode = FViewerMode - TKemViewerMode{vmPrinting};
        UpdateControls();
        if (FCloseAfterPrint) {
            FCloseAfterPrint = false;
            Close();
        }
    };
    // The guard clears vmPrinting and runs a deferred Close even when sending fails; declared
    // before status, it runs after the status window is destroyed.
    const auto finished = qScopeGuard(finish);
    const TObjectPtr<TKemPreviewStatus> status(new TKemPreviewStatus(this));
    status->Preview = preview;
    status->Show();
    preview->SetIgnorePrinterSettings(ignorePrinterSettings);
    // The status window learns of progress through the pane's print status event.
    preview->SetPrintStatus(TNotifyEvent(status.get(), &TKemPreviewStatus::UpdateStatus));
    preview->SendPagesToPrinter(startPage, endPage);
}
