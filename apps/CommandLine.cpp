// The kemreport command line.
#include "apps/CommandLine.h"

#include "apps/CommandArguments.h"
#include "apps/DumpCommand.h"
#include "apps/PrintCommand.h"
#include "apps/RunCommand.h"
#include "apps/ViewCommand.h"

#include "output/KemUtil.h"

#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// progress: err is a terminal, on which a command may show its progress.
using TCommand = std::function<int(const QStringList&, QTextStream& out, QTextStream& err, bool progress)>;
using TNeedsDisplay = std::function<bool(const TCommandArguments&)>;

// One command the line knows: its help texts, how it runs, and what ParseCommandArguments is given
// to check its arguments before it runs.
struct TCommandEntry {
    QString Name;
    QString Synopsis;
    QString Summary;
    TCommand Run;
    // Called with the already checked arguments; when it answers true and there is no display,
    // RunCommandLine answers 1 without running the command.
    TNeedsDisplay NeedsDisplay; // null: never
    QStringList Options;        // besides the one file every command takes
    QStringList Flags;
    QString FileKind;
};

// A command that shows no progress.
template <int (*Command)(const QStringList&, QTextStream&, QTextStream&)>
int Plain(const QStringList& arguments, QTextStream& out, QTextStream& err, bool)
{
    // Drops the progress flag, so a command that shows no progress fits TCommand.
    return Command(arguments, out, err);
}

bool Always(const TCommandArguments&) { return true; }

const QString PageFile = QStringLiteral("page file");

// Built once, on the first call; Help lists the commands in this order, and the lookup by name
// takes the first match.
const std::vector<TCommandEntry>& Commands()
{
    // The run entry takes its synopsis, options, flags and display test from the run command, so
    // this line checks the same things run checks itself.
    static const std::vector<TCommandEntry> commands = {
        {QStringLiteral("dump"), QStringLiteral("kemreport dump FILE.kem"),
            QStringLiteral("writes a page file's header, printer setup, objects and records as text"),
            Plain<DumpCommand>, nullptr, {}, {}, PageFile},
        {QStringLiteral("print"), QString::fromLatin1(PrintSynopsis),
            QStringLiteral("prints a page file with its own page settings on the default printer or the\n"
                           "printer NAME; --output writes it through the \"PDF file\" printer into FILE.pdf"),
            Plain<PrintCommand>, nullptr, {QStringLiteral("printer"), QStringLiteral("output")}, {}, PageFile},
        {QStringLiteral("view"), QString::fromLatin1(ViewSynopsis),
            QStringLiteral("shows a page file in the viewer window; needs a display"), Plain<ViewCommand>, Always, {},
            {}, PageFile},
        {QStringLiteral("run"), QString::fromLatin1(RunSynopsis),
            QStringLiteral("runs the first report of a form file (or the report NAME) into the viewer (needs a\n"
                           "display; the default), on a printer, into a page file, through the \"PDF file\"\n"
                           "printer or into an RTF file; --output names the file (without --to: a PDF), --printer\n"
                           "the printer, --database the SQLite file the form's database opens instead of its own;\n"
                           "--prompt asks for the destination first (needs a display)"),
            RunCommand, RunNeedsDisplay, RunOptions(), RunFlags(), QStringLiteral("form file")},
    };
    return commands;
}

bool IsHelp(const QString& argument) { return argument == QLatin1String("--help") || argument == QLatin1String("-h"); }

void CommandHelp(const TCommandEntry& command, QTextStream& out)
{
    out << "usage: " << command.Synopsis << '\n';
    // Each line of a summary is split at "\n" and indented under the synopsis.
    for (const QString& line : command.Summary.split(u'\n'))
        out << "  " << line << '\n';
}

void Help(QTextStream& out)
{
    out << "usage: kemreport COMMAND [ARGUMENTS]\n       kemreport --help | --version\n\ncommands:\n";
    for (const TCommandEntry& command : Commands()) {
        out << "  " << command.Synopsis << '\n';
        for (const QString& line : command.Summary.split(u'\n'))
            out << "      " << line << '\n';
    }
    out << "\nkemreport COMMAND --help shows the usage of one command.\n";
}

// Unlike CommandUsageError, this shows the whole command list, not one command's usage; it also
// answers 2.
int WrongArgument(const QString& message, QTextStream& err)
{
    err << "kemreport: " << message << '\n';
    Help(err);
    return 2;
}

} // namespace

int RunCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err, bool headless, bool errTerminal)
{
    if (arguments.isEmpty())
        return WrongArgument(QStringLiteral("no command given"), err);
    const QString& first = arguments.first();
    // "--help", "-h" and "--version" must stand alone: "--version x" names x as unexpected.
    if (IsHelp(first) || first == QLatin1String("--version")) {
        if (arguments.size() > 1)
            return WrongArgument(QStringLiteral("unexpected argument \"%1\" after %2").arg(arguments[1], first), err);
        if (IsHelp(first))
            Help(out);
        else
            out << "kemreport " << KemVersion() << '\n';
        return 0;
    }
    const auto found = std::find_if(
        Commands().begin(), Commands().end(), [&](const TCommandEntry& command) { return command.Name == first; });
    // An unknown first word that starts with "-" is called an option, any other a command; "-v"
    // gives unknown option "-v".
    if (found == Commands().end())
        return WrongArgument(first.startsWith(u'-') ? QStringLiteral("unknown option \"%1\"").arg(first)
                                                    : QStringLiteral("unknown command \"%1\"").arg(first),
            err);
    const QStringList rest = arguments.mid(1);
    // A "--help" or "-h" anywhere after the command wins, even among wrong arguments: "print
    // --bogus -h" shows print's usage and answers 0.
    if (std::any_of(rest.begin(), rest.end(), IsHelp)) {
        CommandHelp(*found, out);
        return 0;
    }
    // Checked here as well, so that every command names a wrong argument alike.
    TCommandArguments parsed;
    if (const std::optional<QString> wrong
        = ParseCommandArguments(rest, found->Options, parsed, found->Flags, found->FileKind))
        return CommandUsageError(found->Name, found->Synopsis, *wrong, err);
    // NeedsDisplay sees the parsed arguments, so run asks for a display only for a target that
    // needs one; a null entry never does.
    if (found->NeedsDisplay && found->NeedsDisplay(parsed) && headless) {
        err << "kemreport " << found->Name << ": needs a display, and there is none (set DISPLAY or WAYLAND_DISPLAY)\n";
        return 1;
    }
    // The command gets the raw arguments and parses them again itself; errTerminal becomes its
    // progress flag.
    return found->Run(rest, out, err, errTerminal);
}
