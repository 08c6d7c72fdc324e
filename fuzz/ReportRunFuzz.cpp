// libFuzzer entry for reading a report form and running its report, as the run command
// does, into a page file over a fresh copy of the sample database. Any input must either
// run or fail with an exception of the library. A run stops after MaxPages pages, so
// that long but sound reports do not stall the fuzzer.
#include "apps/RunForm.h"

#include "platform/app/Application.h"
#include "platform/app/ScriptedDialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "report/PSetup.h"
#include "report/QorRep.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int MaxPages = 30;

struct TFuzzFolder {
    QTemporaryDir Dir;
    QByteArray Database;
    TScriptedDialogs* Dialogs = nullptr;
    QString File(const char* name) const { return Dir.filePath(QLatin1String(name)); }
};

TFuzzFolder* Folder = nullptr;

void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        std::abort();
    }
}

// Runs the page's report into the page file out; the first exception the run shows
// stops it, as in the run command.
void RunToFile(TQorReport* report, TQorPage* page, const QString& out)
{
    TQorPageSetup* setup = page->PageSetup();
    page->SetOutputType(otNormal);
    page->SetKemFileName(out);
    page->SetRtfFile(QString());
    setup->SetDestination(destFile);
    report->SetPrompt(false);
    const auto savedException = Application->OnException();
    const TQorOverrideEvent savedStatus = std::exchange(CustomStatus, [](TQorPage*) {});
    const auto restore = qScopeGuard([&] {
        Application->SetOnException(savedException);
        CustomStatus = savedStatus;
    });
    Application->SetOnException(TApplication::TExceptionEvent([report, page](TObject*, const Exception&) {
        report->SetCancelPrintJob(true);
        page->SetAbortPrinting(true);
    }));
    page->SetOnUpdateStatus(TQorOnUpdateStatus([](TQorPage* p, TQorStatus) {
        if (p->PageNumber() > MaxPages)
            p->SetAbortPrinting(true);
    }));
    report->Run();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Never freed: at exit Qt's SQL registry is gone before the application's routines run.
    new QApplication(*argc, *argv);
    SetFormatSettings(TFormatSettings::USEnglish());
    // A dialog the run would show answers at once instead of waiting for a user.
    static TScriptedDialogs dialogs;
    static TFuzzFolder folder;
    QFile database(QStringLiteral(KEM_SAMPLE_DB));
    if (!folder.Dir.isValid() || !database.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no temporary folder or no sample database %s\n", KEM_SAMPLE_DB);
        std::abort();
    }
    folder.Database = database.readAll();
    folder.Dialogs = &dialogs;
    Folder = &folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each input starts from the sample data: a form's statements may change it.
    const QString db = Folder->File("sample.db");
    const QString form = Folder->File("form.dfm");
    WriteFile(db, Folder->Database);
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    WriteFile(form, text);
    QFile::remove(Folder->File("out.kem"));
    Folder->Dialogs->ClearRequests();
    try {
        // A form without a database component runs on its own data.
        const bool hasDatabase = text.contains("TDatabase");
        const TRunFormPtr root = ReadRunForm(form, hasDatabase ? std::optional<QString>(db) : std::nullopt);
        TQorReport* report = FindRunReport(root.get(), form, std::nullopt);
        if (!report->Pages() || report->Pages()->empty())
            return 0;
        TQorPage* page = report->Pages()->front();
        CheckRunData(page, form);
        RunToFile(report, page, Folder->File("out.kem"));
    } catch (const Exception&) {
        // A run that fails with an error is a sound answer to bad input.
    }
    return 0;
}
