// kemreport run FORM.dfm: runs a report of a form file.
#include "apps/RunCommand.h"

#include "apps/CommandArguments.h"
#include "apps/PrintCommand.h"
#include "apps/RunForm.h"
#include "apps/RunProgress.h"
#include "apps/RunSignals.h"

#include "output/KemFileError.h"
#include "output/KemUtilView.h"
#include "output/KemView.h"
#include "platform/app/Application.h"
#include "platform/controls/Forms.h"
#include "platform/printers/PdfFileBackend.h"
#include "platform/printers/Printers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/MemoryLimit.h"
#include "report/PSetup.h"
#include "report/QorRep.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QTextStream>

#include <array>
#include <exception>
#include <functional>
#include <new>
#include <utility>

namespace {

enum class TRunTo { Preview, Printer, File, Pdf, Rtf };

struct TRunTarget {
    const char* Name;
    TRunTo To;
    const char* OutputKind; // what --output names; null when the target takes none
};

constexpr std::array<TRunTarget, 5> RunTargets = {{
    {"preview", TRunTo::Preview, nullptr},
    {"printer", TRunTo::Printer, nullptr},
    {"file", TRunTo::File, "FILE.kem"},
    {"pdf", TRunTo::Pdf, "FILE.pdf"},
    {"rtf", TRunTo::Rtf, "FILE.rtf"},
}};

const QString ToOption = QStringLiteral("to");
const QString OutputOption = QStringLiteral("output");
const QString PrinterOption = QStringLiteral("printer");
const QString PromptFlag = QStringLiteral("prompt");

// The target --to names; without it the printer when --printer is given, the "PDF file"
// printer when --output is (as print does), else the viewer. Null for an unknown name.
const TRunTarget* Target(const TCommandArguments& arguments)
{
    const std::optional<QString> to = arguments.Option(ToOption);
    if (!to) {
        if (arguments.Option(PrinterOption))
            return &RunTargets[1];
        return &RunTargets[arguments.Option(OutputOption) ? 3 : 0];
    }
    for (const TRunTarget& target : RunTargets)
        if (to->compare(QLatin1String(target.Name), Qt::CaseInsensitive) == 0)
            return &target;
    return nullptr;
}

// What is wrong with the destination the arguments ask for, or nothing.
std::optional<QString> WrongTarget(const TCommandArguments& arguments)
{
    const TRunTarget* target = Target(arguments);
    if (!target)
        return QStringLiteral("--to takes preview, printer, file, pdf or rtf, not \"%1\"")
            .arg(*arguments.Option(ToOption));
    if (target->To == TRunTo::Preview && arguments.Option(OutputOption))
        return QStringLiteral("--output does not go with --to preview");
    return std::nullopt;
}

// The settings the run starts with, and where its pages went, for the message of success.
class TRunDestination {
public:
    TRunDestination(const TCommandArguments& arguments, const TRunTarget& target)
        : FArguments(arguments),
          FTarget(target)
    {
    }

    // Checks --output and selects the printer; before the form is read, since its page
    // setups read the current printer.
    void SelectPrinter()
    {
        const std::optional<QString> output = FArguments.Option(OutputOption);
        if (FTarget.OutputKind && !output)
            throw Exception(QStringLiteral("%1: --to %2 needs --output %3")
                                .arg(FArguments.File, QLatin1String(FTarget.Name), QLatin1String(FTarget.OutputKind)));
        try {
            if (FTarget.To == TRunTo::Printer || FTarget.To == TRunTo::Pdf) {
                ::SelectPrinter(FArguments);
            } else if (const std::optional<QString> name = FArguments.Option(PrinterOption)) {
                // The printer whose papers and margins the report is laid out for.
                Printer().SetPrinter(*name, QString(), QString(), nullptr);
            }
        } catch (const EPrinter& e) {
            throw EPrinter(QStringLiteral("%1: %2").arg(FArguments.File, e.Message()));
        }
    }

    // Points the page at the target: its destination, output type and file names. A
    // form's own file names are never written to.
    void Apply(TQorPage* page) const
    {
        const QString output = FArguments.Option(OutputOption).value_or(QString());
        const QString path = output.isEmpty() ? QString() : QFileInfo(output).absoluteFilePath();
        TQorPageSetup* setup = page->PageSetup();
        page->SetOutputType(FTarget.To == TRunTo::Rtf ? otRichText : otNormal);
        page->SetKemFileName(FTarget.To == TRunTo::File ? path : QString());
        page->SetRtfFile(FTarget.To == TRunTo::Rtf ? path : QString());
        switch (FTarget.To) {
        case TRunTo::Preview: setup->SetDestination(destScreen); break;
        case TRunTo::Printer:
        case TRunTo::Pdf: setup->SetDestination(destPrinter); break;
        case TRunTo::File:
        case TRunTo::Rtf: setup->SetDestination(destFile); break;
        }
        // The viewer opens as the run starts and shows the pages as they are made; the
        // command waits for it to close after the run.
        setup->PreviewSettings()->SetModalPreview(mpNonModal);
    }

    // What the run made, by the destination a pass started with (the destination dialog
    // may have changed it).
    QString Made(const TQorPage* page, TQorDestination destination, int copies) const
    {
        const QString output = FArguments.Option(OutputOption).value_or(QString());
        if (FTarget.To == TRunTo::Rtf)
            return QStringLiteral("rich text to %1").arg(output);
        const int pages = page->PagesRecorded();
        switch (destination) {
        case destScreen: return PrintedText(pages, 1, QStringLiteral("the viewer"));
        case destFile: return PrintedText(pages, 1, output);
        case destPrinter: break;
        }
        // The printer the pages went to: the printer set-up of the destination dialog may
        // have chosen another one; "PDF file" wrote where --output said.
        TPrinter& printer = Printer();
        const QString name = printer.PrinterIndex() >= 0 ? printer.Printers()[printer.PrinterIndex()] : QString();
        const bool pdfFile = name.compare(TPdfFileBackend::PrinterName, Qt::CaseInsensitive) == 0;
        return PrintedText(pages, copies, pdfFile && !output.isEmpty() ? output : name);
    }

private:
    const TCommandArguments& FArguments;
    const TRunTarget& FTarget;
};

// The first failure the run shows through the application's exception handler (a
// query that does not open, a variable that does not evaluate) discards the run: the
// command fails with it, and the target keeps what it held.
class TRunFailures {
public:
    TRunFailures(TQorReport* report, TQorPage* page) : FSaved(Application->OnException())
    {
        Application->SetOnException(TApplication::TExceptionEvent([this, report, page](TObject*, const Exception& e) {
            if (!FFirst.isEmpty())
                return;
            FFirst = e.Message();
            report->SetCancelPrintJob(true);
            page->SetAbortPrinting(true);
        }));
    }
    ~TRunFailures() { Application->SetOnException(FSaved); }
    TRunFailures(const TRunFailures&) = delete;
    TRunFailures& operator=(const TRunFailures&) = delete;

    const QString& First() const { return FFirst; }

private:
    TApplication::TExceptionEvent FSaved;
    QString FFirst;
};

// The run's abort path, as the viewer's Abort button takes it: the run is discarded and
// the target keeps what it held.
void StopRun(TQorReport* report, TQorPage* page)
{
    report->SetCancelPrintJob(true);
    page->SetAbortPrinting(true);
}

// Closes the windows that show, a modal viewer or dialog among them.
void CloseShownForms()
{
    for (int i = Application->ComponentCount() - 1; i >= 0; --i)
        if (auto* form = dynamic_cast<TCustomForm*>(Application->Components(i)); form && form->Visible())
            form->Close();
}

struct TPassStart {
    bool Started = false;
    TQorDestination Destination = destScreen;
    int Copies = 1;
};

// Runs the report with the terminal's progress in place of the status window, which
// shows only while the first of two passes makes the viewer wait; answers how its last
// pass started.
TPassStart RunReport(TQorReport* report, TQorPage* page, QTextStream* terminal, const TRunSignals& runSignals)
{
    TPassStart start;
    TRunProgress progress(terminal);
    const TQorOverrideEvent savedStatus = CustomStatus;
    const TQorOverrideEvent noStatus = [](TQorPage*) {};
    report->SetOnBeforePrint(TQorReportPrintEvent([&](TQorReport*) {
        start.Started = true;
        start.Destination = page->PageSetup()->Destination();
        start.Copies = page->PageSetup()->Copies();
        CustomStatus = start.Destination == destScreen ? savedStatus : noStatus;
    }));
    page->SetOnUpdateStatus(TQorOnUpdateStatus([&progress, &runSignals, report](TQorPage* p, TQorStatus status) {
        if (runSignals.Caught())
            StopRun(report, p);
        progress.Update(p, status);
    }));
    CustomStatus = noStatus;
    const auto restore = qScopeGuard([&] {
        CustomStatus = savedStatus;
        page->SetOnUpdateStatus(nullptr);
        report->SetOnBeforePrint(nullptr);
    });
    report->Run();
    return start;
}

// The viewer the run left open, owned by the application or by the form; null when none is.
TKemViewer* ShownViewer(TComponent* form)
{
    for (TComponent* owner : {static_cast<TComponent*>(Application), form})
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (auto* viewer = dynamic_cast<TKemViewer*>(owner->Components(i)); viewer && viewer->Visible())
                return viewer;
    return nullptr;
}

void WaitForViewers(TComponent* form)
{
    while (TKemViewer* viewer = ShownViewer(form))
        viewer->WaitUntilClosed();
}

} // namespace

QStringList RunOptions()
{
    return {QStringLiteral("report"), ToOption, PrinterOption, OutputOption, QStringLiteral("database")};
}

QStringList RunFlags() { return {PromptFlag}; }

bool RunNeedsDisplay(const TCommandArguments& arguments)
{
    // Wrong arguments are named by the command first.
    if (WrongTarget(arguments))
        return false;
    return arguments.Flag(PromptFlag) || Target(arguments)->To == TRunTo::Preview;
}

namespace {

// Reads the form and runs its report; a stop that comes meanwhile leaves the rest undone
// (what it answers then does not count: the caller reports the stop). stopRun is pointed
// at the report's abort path while there is one.
int ReadFormAndRun(const TCommandArguments& parsed, QTextStream& out, QTextStream& err, bool progress,
    const TRunSignals& runSignals, std::function<void()>& stopRun)
{
    TRunDestination destination(parsed, *Target(parsed));
    destination.SelectPrinter();
    const TRunFormPtr form = ReadRunForm(parsed.File, parsed.Option(QStringLiteral("database")));
    if (const std::optional<QString> output = parsed.Option(OutputOption))
        RefuseOutputOverInputs(parsed.File, *output, RunInputs(form.get(), parsed.File));
    TQorReport* report = FindRunReport(form.get(), parsed.File, parsed.Option(QStringLiteral("report")));
    if (!report->Pages() || report->Pages()->empty())
        throw Exception(QStringLiteral("%1: %2 has no page to run").arg(parsed.File, report->Name()));
    TQorPage* page = report->Pages()->front();
    CheckRunData(page, parsed.File);
    for (const QString& warning : RunFormWarnings(form.get(), page, parsed.File))
        err << warning << '\n';
    err.flush();
    if (runSignals.Caught())
        return 0;
    destination.Apply(page);
    report->SetPrompt(parsed.Flag(PromptFlag));
    TRunFailures failures(report, page);
    stopRun = [report, page] { StopRun(report, page); };
    const auto noStop = qScopeGuard([&stopRun] { stopRun = nullptr; });
    TPassStart start;
    try {
        start = RunReport(report, page, progress ? &err : nullptr, runSignals);
        if (!runSignals.Caught())
            WaitForViewers(form.get());
    } catch (const Exception& e) {
        if (!runSignals.Caught())
            throw Exception(KemFileErrorText(parsed.File, e.Message()));
    }
    if (runSignals.Caught())
        return 0;
    if (!failures.First().isEmpty())
        throw Exception(KemFileErrorText(parsed.File, failures.First()));
    if (!start.Started)
        throw Exception(parsed.Flag(PromptFlag)
                ? QStringLiteral("%1: the destination dialog was cancelled, nothing was made").arg(parsed.File)
                : QStringLiteral("%1: %2 did not run").arg(parsed.File, report->Name()));
    MadeStream(parsed.Option(OutputOption), out, err)
        << destination.Made(page, start.Destination, start.Copies) << '\n';
    return 0;
}

} // namespace

int RunCommand(const QStringList& arguments, QTextStream& out, QTextStream& err, bool progress)
{
    const QString synopsis = QString::fromLatin1(RunSynopsis);
    TCommandArguments parsed;
    std::optional<QString> wrong
        = ParseCommandArguments(arguments, RunOptions(), parsed, RunFlags(), QStringLiteral("form file"));
    if (!wrong)
        wrong = WrongTarget(parsed);
    if (wrong)
        return CommandUsageError(QStringLiteral("run"), synopsis, *wrong, err);
    try {
        // Watched from the start: reading the form and opening its data may block as well.
        std::function<void()> stopRun;
        TRunSignals runSignals(parsed.File, [&stopRun] {
            if (stopRun)
                stopRun();
            CloseShownForms();
        });
        int code = 0;
        try {
            code = ReadFormAndRun(parsed, out, err, progress, runSignals, stopRun);
        } catch (const std::exception&) {
            // What a stop breaks off is no failure of its own.
            if (!runSignals.Caught())
                throw;
        }
        if (runSignals.Caught())
            return runSignals.ReportStop(err);
        return code;
    } catch (const Exception& e) {
        err << e.Message() << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        err << parsed.File << ": " << NotEnoughMemoryText() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << parsed.File << ": " << e.what() << '\n';
        return 1;
    }
}
