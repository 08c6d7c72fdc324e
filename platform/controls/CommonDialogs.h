// The window system's dialogs: open, save, print and printer set-up.
#pragma once

#include "platform/classes/Component.h"
#include "platform/classes/Events.h"
#include "platform/classes/Sets.h"
#include "platform/classes/TypInfo.h"

#include <QStringList>
#include <algorithm>
#include <functional>

// A dialog of the window system run by Execute, which answers whether the user
// accepted it. An installed dialog handler answers every common dialog instead (tests
// fill in the dialog's properties there and answer true or false).
class TCommonDialog : public TComponent {
    KEM_CLASS(TCommonDialog, TComponent)
public:
    using THandler = std::function<bool(TCommonDialog& dialog)>;

    explicit TCommonDialog(TComponent* owner);

    bool Execute();
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }

    // Installs a handler (empty: the built-in dialogs) and answers the one it replaces.
    static THandler SetHandler(THandler handler);

protected:
    // Shows the built-in dialog.
    virtual bool Show() = 0;
    // Checks and completes an accepted answer; false takes the answer back.
    virtual bool Accepted() { return true; }

private:
    QString FTitle;
};

KEM_ENUM(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
    ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
    ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, ofNoDereferenceLinks,
    ofEnableIncludeNotify, ofEnableSizing)
using TOpenOptions = TSet<TOpenOption>;

// Choosing a file to open. Filter is "Description|*.ext;*.ex2|..." and FilterIndex
// counts its pairs from 1. An accepted name without extension gets DefaultExt.
class TOpenDialog : public TCommonDialog {
    KEM_CLASS(TOpenDialog, TCommonDialog)
public:
    explicit TOpenDialog(TComponent* owner);

    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& value) { FFilter = value; }
    int FilterIndex() const { return FFilterIndex; }
    // Also fires OnTypeChange when it changes while the dialog is shown.
    void SetFilterIndex(int value);
    const QString& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& value) { FDefaultExt = value; }
    const QString& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& value) { FInitialDir = value; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    const QStringList& Files() const { return FFiles; }
    void SetFiles(const QStringList& files) { FFiles = files; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions value) { FOptions = value; }

    // The description and the patterns of each filter pair.
    std::vector<std::pair<QString, QString>> FilterPairs() const;

    const TNotifyEvent& OnTypeChange() const { return FOnTypeChange; }
    void SetOnTypeChange(TNotifyEvent e) { FOnTypeChange = std::move(e); }

protected:
    bool Show() override;
    bool Accepted() override;
    virtual bool Saving() const { return false; }

private:
    QString FFilter;
    int FFilterIndex = 1;
    QString FDefaultExt;
    QString FInitialDir;
    QString FFileName;
    QStringList FFiles;
    TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
    bool FShowing = false;
    TNotifyEvent FOnTypeChange;
};

// Choosing a file to save; with ofOverwritePrompt an existing file is confirmed
// through a message box ("<name> already exists.\nDo you want to replace it?").
class TSaveDialog : public TOpenDialog {
    KEM_CLASS(TSaveDialog, TOpenDialog)
public:
    explicit TSaveDialog(TComponent* owner);

protected:
    bool Saving() const override { return true; }
};

// What the printer set-up dialog chooses: a printer of the printer layer's list and
// its paper (DMPAPER code), paper source (DMBIN code) and orientation; 0 keeps the
// printer's paper or source.
struct TPrinterSetupChoice {
    int PrinterIndex = -1;
    int PaperSize = 0;
    int DefaultSource = 0;
    bool Landscape = false;
};
// Makes the choice the global printer's: selects the printer, then sets its device
// mode. Raises EPrinter for an index outside the printer list.
void ApplyPrinterSetup(const TPrinterSetupChoice& choice);

// Choosing the printer of the printer layer, its paper, source and orientation;
// accepting makes the choice the global printer's (ApplyPrinterSetup).
class TPrinterSetupDialog : public TCommonDialog {
    KEM_CLASS(TPrinterSetupDialog, TCommonDialog)
public:
    explicit TPrinterSetupDialog(TComponent* owner);

protected:
    bool Show() override;
};

KEM_ENUM(TPrintRange, prAllPages, prSelection, prPageNums)

// Choosing copies and the pages to print.
class TPrintDialog : public TCommonDialog {
    KEM_CLASS(TPrintDialog, TCommonDialog)
public:
    explicit TPrintDialog(TComponent* owner);

    int Copies() const { return FCopies; }
    void SetCopies(int value) { FCopies = std::max(value, 1); }
    bool Collate() const { return FCollate; }
    void SetCollate(bool value) { FCollate = value; }
    int FromPage() const { return FFromPage; }
    void SetFromPage(int value) { FFromPage = value; }
    int ToPage() const { return FToPage; }
    void SetToPage(int value) { FToPage = value; }
    int MinPage() const { return FMinPage; }
    void SetMinPage(int value) { FMinPage = value; }
    int MaxPage() const { return FMaxPage; }
    void SetMaxPage(int value) { FMaxPage = value; }
    TPrintRange PrintRange() const { return FPrintRange; }
    void SetPrintRange(TPrintRange value) { FPrintRange = value; }

protected:
    bool Show() override;
    // A page range outside MinPage..MaxPage raises EInvalidArgument.
    bool Accepted() override;

private:
    int FCopies = 1;
    bool FCollate = false;
    int FFromPage = 0;
    int FToPage = 0;
    int FMinPage = 0;
    int FMaxPage = 0;
    TPrintRange FPrintRange = prAllPages;
};
