// The window system's dialogs: open, save, print and printer set-up.
#include "platform/controls/CommonDialogs.h"

#include "platform/app/Dialogs.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/printers/DeviceCapabilities.h"
#include "platform/printers/DeviceMode.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exceptions.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QSpinBox>

namespace {

// The one handler shared by every common dialog; it stays empty until SetHandler installs one, and
// Execute tests it on each run.
TCommonDialog::THandler& Handler()
{
    static TCommonDialog::THandler handler;
    return handler;
}

// A small form dialog with OK and Cancel around the given rows; accepted reads the
// rows' widgets back while they still exist (they go with the dialog).
bool RunForm(
    const QString& title, const std::function<void(QFormLayout&)>& build, const std::function<void()>& accepted)
{
    QDialog dialog;
    dialog.setWindowTitle(title);
    auto* layout = new QFormLayout(&dialog);
    build(*layout);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    // Cancel or closing the window answers false without calling accepted, so the caller's fields
    // keep their old values.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    accepted();
    return true;
}

// A filter as the file dialog shows it, "Kem File (*.kem)": the patterns in parentheses
// after the description, once, also when the description ends with them already.
QString NameFilter(const QString& description, const QString& patterns)
{
    // Example: description "Text files" with patterns "*.txt;*.log" gives shown "(*.txt *.log)"
    // and the result "Text files (*.txt *.log)"; an empty description gives just "(*.txt *.log)".
    const QString shown
        = QLatin1Char('(') + QString(patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    QString text = description.trimmed();
    // Both the raw and the space-separated form of the patterns are cut off, so "Text files
    // (*.txt;*.log)" also ends up as "Text files (*.txt *.log)" and never repeats them; only the
    // first match is removed.
    for (const QString& tail : {QLatin1Char('(') + patterns + QLatin1Char(')'), shown})
        if (text.endsWith(tail)) {
            text = text.chopped(tail.size()).trimmed();
            break;
        }
    return text.isEmpty() ? shown : text + QLatin1Char(' ') + shown;
}

} // namespace

KEM_CLASS_IMPL(TCommonDialog) { p.String("Title", &TCommonDialog::Title, &TCommonDialog::SetTitle).Default(""); }

TCommonDialog::TCommonDialog(TComponent* owner) : TComponent(owner) {}

bool TCommonDialog::Execute()
{
    // A handler takes the place of Show only; Accepted runs after either, so a handler's answer
    // still gets the default extension, the file checks and the page-range check.
    const bool accepted = Handler() ? Handler()(*this) : Show();
    return accepted && Accepted();
}

TCommonDialog::THandler TCommonDialog::SetHandler(THandler handler)
{
    // The old handler is moved out before the new one goes in, so the caller can put it back
    // later; installing an empty function makes Handler() test false and brings back the built-in
    // dialogs.
    THandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TOpenDialog)
{
    p.String("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt).Default("");
    p.String("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName).Default("");
    p.String("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter).Default("");
    p.Integer("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
    p.String("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir).Default("");
    p.Set("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions)
        .Default(TOpenOptions{ofHideReadOnly, ofEnableSizing});
    p.Event("OnTypeChange", &TOpenDialog::FOnTypeChange);
}

TOpenDialog::TOpenDialog(TComponent* owner) : TCommonDialog(owner) {}

void TOpenDialog::SetFilterIndex(int value)
{
    // Setting the index it already has does nothing, so only a real change reaches OnTypeChange.
    if (value == FFilterIndex)
        return;
    FFilterIndex = value;
    FOnTypeChange(this);
}

std::vector<std::pair<QString, QString>> TOpenDialog::FilterPairs() const
{
    std::vector<std::pair<QString, QString>> pairs;
    if (FFilter.isEmpty())
        return pairs;
    // Example: "Text|*.txt|All|*.*" splits into four parts and gives (Text, *.txt) and (All, *.*);
    // an odd count such as "Text|*.txt|All" gives a last pair with empty patterns. An empty Filter
    // returns early because splitting it would give one empty part.
    const QStringList parts = FFilter.split(QLatin1Char('|'));
    for (int i = 0; i < parts.size(); i += 2)
        pairs.emplace_back(parts[i], i + 1 < parts.size() ? parts[i + 1] : QString());
    return pairs;
}

bool TOpenDialog::Show()
{
    QFileDialog dialog(nullptr, Title(), FInitialDir);
    // A save dialog takes any name; an open dialog takes one existing file, or several with
    // ofAllowMultiSelect.
    dialog.setAcceptMode(Saving() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Saving()                     ? QFileDialog::AnyFile
            : FOptions.Contains(ofAllowMultiSelect) ? QFileDialog::ExistingFiles
                                                    : QFileDialog::ExistingFile);
    // Overwrites are confirmed by Accepted, through the dialog service.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    QStringList filters;
    for (const auto& [description, patterns] : FilterPairs())
        filters << NameFilter(description, patterns);
    dialog.setNameFilters(filters);
    // FilterIndex counts from 1; an index outside the list leaves the dialog's own first filter
    // selected.
    if (FFilterIndex >= 1 && FFilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FFilterIndex - 1]);
    if (!FFileName.isEmpty())
        dialog.selectFile(FFileName);
    // Capturing filters by reference holds because the dialog lives only inside this method. A
    // filter text not in the list gives indexOf -1, so FilterIndex becomes 0.
    QObject::connect(&dialog, &QFileDialog::filterSelected,
        [this, &filters](const QString& f) { SetFilterIndex(int(filters.indexOf(f)) + 1); });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Files keeps every chosen name and FileName the first of them.
    FFiles = dialog.selectedFiles();
    FFileName = FFiles.isEmpty() ? QString() : FFiles.first();
    return true;
}

bool TOpenDialog::Accepted()
{
    // An empty name takes the answer back; this also catches a handler that answered true without
    // setting FileName.
    if (FFileName.isEmpty())
        return false;
    // Example: with DefaultExt "kem", "report" becomes "report.kem", while "report.txt" stays as
    // it is.
    if (!FDefaultExt.isEmpty() && QFileInfo(FFileName).suffix().isEmpty())
        FFileName += QLatin1Char('.') + FDefaultExt;
    // A handler that set only FileName still gets Files holding that one name.
    if (FFiles.isEmpty())
        FFiles = QStringList{FFileName};
    const bool exists = QFileInfo::exists(FFileName);
    // The message is shown and false returned, so Execute answers false.
    if (!Saving() && FOptions.Contains(ofFileMustExist) && !exists) {
        ShowMessage(QStringLiteral("%1\nFile not found.").arg(FFileName));
        return false;
    }
    // The user's answer to the overwrite question decides; an empty Title falls back to "Save As"
    // as the message box caption.
    if (Saving() && FOptions.Contains(ofOverwritePrompt) && exists)
        return MessageBox(QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(FFileName),
                   Title().isEmpty() ? QStringLiteral("Save As") : Title(), MB_YESNO | MB_ICONWARNING)
            == IDYES;
    return true;
}

KEM_CLASS_IMPL(TSaveDialog) {}

TSaveDialog::TSaveDialog(TComponent* owner) : TOpenDialog(owner) {}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TPrinterSetupDialog) {}

TPrinterSetupDialog::TPrinterSetupDialog(TComponent* owner) : TCommonDialog(owner) {}

namespace {

// Fills a combo box with the names of a list capability of device, each carrying
// its code, and selects the entry of code current.
void FillCapability(QComboBox& box, const QString& device, int codes, int names, int current)
{
    box.clear();
    // With no device the box stays empty, its current index is -1, and the accepted form reads 0
    // for it, which keeps the printer's own value.
    if (device.isEmpty())
        return;
    TCapabilityOutput codeList;
    TCapabilityOutput nameList;
    DeviceCapabilities(device, codes, &codeList);
    DeviceCapabilities(device, names, &nameList);
    // The code list drives the entries; a code without a matching name shows its number. When no
    // code equals current, the combo keeps its first entry selected.
    for (size_t i = 0; i < codeList.Words.size(); ++i) {
        const QString name
            = qsizetype(i) < nameList.Names.size() ? nameList.Names[qsizetype(i)] : QString::number(codeList.Words[i]);
        box.addItem(name, int(codeList.Words[i]));
        if (codeList.Words[i] == current)
            box.setCurrentIndex(box.count() - 1);
    }
}

} // namespace

bool TPrinterSetupDialog::Show()
{
    TPrinter& printer = Printer();
    QComboBox* names = nullptr;
    QComboBox* papers = nullptr;
    QComboBox* sources = nullptr;
    QComboBox* orientation = nullptr;
    int paper = 0;
    int source = 0;
    int orient = 0;
    TPrinterSetupChoice choice;
    // Without a selected printer the form starts with paper and source 0 and portrait orientation.
    if (printer.PrinterIndex() >= 0) {
        QString device, driver, port;
        TDeviceMode* mode = nullptr;
        printer.GetPrinter(device, driver, port, mode);
        if (mode) {
            paper = mode->dmPaperSize;
            source = mode->dmDefaultSource;
        }
        orient = int(printer.Orientation());
    }
    const bool ok = RunForm(
        Title().isEmpty() ? QStringLiteral("Print Setup") : Title(),
        [&](QFormLayout& form) {
            names = new QComboBox;
            names->setObjectName(QStringLiteral("printer"));
            names->addItems(printer.Printers());
            names->setCurrentIndex(printer.PrinterIndex());
            form.addRow(QStringLiteral("Name:"), names);
            papers = new QComboBox;
            papers->setObjectName(QStringLiteral("paper"));
            form.addRow(QStringLiteral("Size:"), papers);
            sources = new QComboBox;
            sources->setObjectName(QStringLiteral("source"));
            form.addRow(QStringLiteral("Source:"), sources);
            orientation = new QComboBox;
            orientation->setObjectName(QStringLiteral("orientation"));
            orientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
            orientation->setCurrentIndex(orient);
            form.addRow(QStringLiteral("Orientation:"), orientation);
            // The widget pointers are captured by value, paper and source by reference; they stay
            // the starting codes, so switching printer preselects the same paper and source where
            // the new printer offers them.
            auto fill = [&printer, papers, sources, &paper, &source](int index) {
                const QString device
                    = index >= 0 && index < printer.Printers().size() ? printer.Printers()[index] : QString();
                FillCapability(*papers, device, DC_PAPERS, DC_PAPERNAMES, paper);
                FillCapability(*sources, device, DC_BINS, DC_BINNAMES, source);
            };
            fill(names->currentIndex());
            // Connected with names as context, so the connection ends when the combo goes with the
            // dialog.
            QObject::connect(names, &QComboBox::currentIndexChanged, names, fill);
        },
        [&] {
            choice.PrinterIndex = names->currentIndex();
            // An empty box gives 0, which ApplyPrinterSetup reads as keeping the printer's paper
            // or source.
            choice.PaperSize = papers->currentIndex() >= 0 ? papers->currentData().toInt() : 0;
            choice.DefaultSource = sources->currentIndex() >= 0 ? sources->currentData().toInt() : 0;
            choice.Landscape = orientation->currentIndex() == 1;
        });
    // An empty printer list leaves index -1, and that counts as a cancel even after OK.
    if (!ok || choice.PrinterIndex < 0)
        return false;
    ApplyPrinterSetup(choice);
    return true;
}

void ApplyPrinterSetup(const TPrinterSetupChoice& choice)
{
    TPrinter& printer = Printer();
    // Selecting a printer loads its defaults: only a change of printer does.
    if (choice.PrinterIndex != printer.PrinterIndex())
        printer.SetPrinterIndex(choice.PrinterIndex);
    // Orientation is set after the printer selection, since selecting a printer loads its defaults
    // and would replace it.
    printer.SetOrientation(choice.Landscape ? poLandscape : poPortrait);
    QString device, driver, port;
    TDeviceMode* mode = nullptr;
    printer.GetPrinter(device, driver, port, mode);
    if (!mode)
        return;
    // The device mode is changed on a copy and handed back through SetPrinter with the same
    // device, driver and port.
    TDeviceMode changed = *mode;
    if (choice.PaperSize > 0) {
        // A form name or custom size of the old paper would override the new code.
        changed.dmPaperSize = int16_t(choice.PaperSize);
        changed.dmFields |= DM_PAPERSIZE;
        changed.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
        changed.SetFormName(QString());
    }
    // A source of 0 keeps the printer's current default source.
    if (choice.DefaultSource > 0) {
        changed.dmDefaultSource = int16_t(choice.DefaultSource);
        changed.dmFields |= DM_DEFAULTSOURCE;
    }
    printer.SetPrinter(device, driver, port, &changed);
}

// ---------------------------------------------------------------------------------

KEM_CLASS_IMPL(TPrintDialog)
{
    p.Boolean("Collate", &TPrintDialog::Collate, &TPrintDialog::SetCollate).Default(false);
    p.Integer("Copies", &TPrintDialog::Copies, &TPrintDialog::SetCopies).Default(1);
    p.Integer("FromPage", &TPrintDialog::FromPage, &TPrintDialog::SetFromPage).Default(0);
    p.Integer("MaxPage", &TPrintDialog::MaxPage, &TPrintDialog::SetMaxPage).Default(0);
    p.Integer("MinPage", &TPrintDialog::MinPage, &TPrintDialog::SetMinPage).Default(0);
    p.Enum("PrintRange", &TPrintDialog::PrintRange, &TPrintDialog::SetPrintRange).Default(prAllPages);
    p.Integer("ToPage", &TPrintDialog::ToPage, &TPrintDialog::SetToPage).Default(0);
}

TPrintDialog::TPrintDialog(TComponent* owner) : TCommonDialog(owner) {}

bool TPrintDialog::Show()
{
    QSpinBox* copies = nullptr;
    QSpinBox* from = nullptr;
    QSpinBox* to = nullptr;
    QComboBox* range = nullptr;
    const bool ok = RunForm(
        Title().isEmpty() ? QStringLiteral("Print") : Title(),
        [&](QFormLayout& form) {
            range = new QComboBox;
            range->addItems({QStringLiteral("All"), QStringLiteral("Selection"), QStringLiteral("Pages")});
            // The entries follow the enum order prAllPages, prSelection, prPageNums, so the combo
            // index and the enum convert directly both ways.
            range->setCurrentIndex(int(FPrintRange));
            form.addRow(QStringLiteral("Print range:"), range);
            from = new QSpinBox;
            // The std::max keeps the range valid when MaxPage is 0 or below MinPage: MinPage 1
            // with MaxPage 0 gives 1..1, and the spin box clamps FromPage into it.
            from->setRange(FMinPage, std::max(FMaxPage, FMinPage));
            from->setValue(FFromPage);
            form.addRow(QStringLiteral("From:"), from);
            to = new QSpinBox;
            to->setRange(FMinPage, std::max(FMaxPage, FMinPage));
            to->setValue(FToPage);
            form.addRow(QStringLiteral("To:"), to);
            copies = new QSpinBox;
            // The lower bound of 1 matches the floor that SetCopies keeps.
            copies->setRange(1, 9999);
            copies->setValue(FCopies);
            form.addRow(QStringLiteral("Number of copies:"), copies);
        },
        [&] {
            // Collate has no row in the form and keeps its value.
            FPrintRange = TPrintRange(range->currentIndex());
            FFromPage = from->value();
            FToPage = to->value();
            FCopies = copies->value();
        });
    return ok;
}

bool TPrintDialog::Accepted()
{
    // Example: MinPage 1, MaxPage 10, FromPage 3, ToPage 12 raises; with MaxPage 0 only FromPage >
    // ToPage is checked. The check raises instead of answering false, so the exception leaves
    // Execute.
    if (FPrintRange == prPageNums
        && (FFromPage > FToPage || (FMaxPage > 0 && (FFromPage < FMinPage || FToPage > FMaxPage))))
        throw EInvalidArgument(QStringLiteral("This value is not within the page range"));
    return true;
}
