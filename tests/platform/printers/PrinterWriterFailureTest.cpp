#include "platform/printers/FakePrinterBackend.h"
#include "platform/printers/Printers.h"

#include <QIODevice>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <new>

namespace {

// An output that runs out of memory at its next write once armed, as Qt's writer does
// inside itself when memory runs out: the exception goes up through the writer.
class TFailingOutput : public QIODevice {
public:
    TFailingOutput() { open(WriteOnly | Unbuffered); }

    bool Armed = false;
    int WritesAfterFailure = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 count) override
    {
        if (Failed)
            ++WritesAfterFailure;
        if (Armed) {
            Armed = false;
            Failed = true;
            throw std::bad_alloc();
        }
        return count;
    }

private:
    bool Failed = false;
};

class TFailingJob : public TPrintJob {
public:
    explicit TFailingJob(TFailingOutput& output) : FOutput(output) {}
    QIODevice* Output() override { return &FOutput; }
    void StartPage(int, const TPageSetup&) override {}
    void EndPage() override {}
    void EndDoc() override {}
    void Abort() override {}

private:
    TFailingOutput& FOutput;
};

class TFailingBackend : public TFakePrinterBackend {
public:
    TFailingOutput Output;
    std::unique_ptr<TPrintJob> StartDoc(const QString&, const QString&, const TDeviceMode&) override
    {
        return std::make_unique<TFailingJob>(Output);
    }
};

// Qt's warnings while it lives.
class TQtWarnings {
public:
    TQtWarnings() { FPrevious = qInstallMessageHandler(Collect); }
    ~TQtWarnings() { qInstallMessageHandler(FPrevious); }
    TQtWarnings(const TQtWarnings&) = delete;
    TQtWarnings& operator=(const TQtWarnings&) = delete;
    static inline QStringList Lines;

private:
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& message) { Lines << message; }
    QtMessageHandler FPrevious = nullptr;
};

struct TFailureCase {
    const char* Name;
    std::function<void(TPrinter&)> Fail;    // the step that runs out of memory
    std::function<void(TPrinter&)> Recover; // what the run does on its way out
    bool StillPrinting;                     // until the printer is freed
};

} // namespace

// Memory that runs out inside the PDF writer leaves it in an unknown state: the document is
// dropped without calling into the writer again (no second write), the printer is no
// longer printing, and Qt warns of no device destroyed while painted.
TEST(PrinterWriterFailure, MemoryRunningOutInTheWriterDropsTheDocument)
{
    const std::vector<TFailureCase> cases = {
        {"a new page, then abort", [](TPrinter& p) { p.NewPage(); }, [](TPrinter& p) { p.Abort(); }, false},
        {"a new page, then the printer freed", [](TPrinter& p) { p.NewPage(); }, [](TPrinter&) {}, true},
        {"the end of the document", [](TPrinter& p) { p.EndDoc(); }, [](TPrinter&) {}, false},
    };
    for (const TFailureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto backend = std::make_shared<TFailingBackend>();
        backend->AddPrinter(TFakePrinter::Standard(QStringLiteral("Office")));
        const TQtWarnings warnings;
        TQtWarnings::Lines.clear();
        {
            TPrinter printer({backend});
            printer.BeginDoc();
            backend->Output.Armed = true;
            EXPECT_THROW(c.Fail(printer), std::bad_alloc);
            c.Recover(printer);
            EXPECT_EQ(printer.Printing(), c.StillPrinting);
        }
        EXPECT_EQ(backend->Output.WritesAfterFailure, 0);
        EXPECT_EQ(TQtWarnings::Lines.join(u'\n').toStdString(), "");
    }
}
