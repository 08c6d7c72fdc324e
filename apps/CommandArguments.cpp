// A command's arguments.
#include "apps/CommandArguments.h"

#include <QTextStream>

// After ParseCommandArguments, a value found here is never empty, because parsing refuses an empty
// value.
std::optional<QString> TCommandArguments::Option(const QString& name) const
{
    const auto found = Options.find(name);
    if (found == Options.end())
        return std::nullopt;
    return found->second;
}

// Walks the arguments once, left to right, filling parsed and answering at the first wrong one, so
// the order of the checks decides which message is given.
std::optional<QString> ParseCommandArguments(const QStringList& arguments, const QStringList& options,
    TCommandArguments& parsed, const QStringList& flags, const QString& fileKind)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument.startsWith(QLatin1String("--"))) {
            const qsizetype equals = argument.indexOf(u'=');
            // The name is the text between "--" and "=": for "--to=pdf" equals is 4, so mid(2, 2)
            // gives "to"; without "=", mid(2, -1) takes the rest.
            const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
            // Flags are checked before options, so a name in both lists acts as a flag.
            if (flags.contains(name)) {
                if (equals >= 0)
                    return QStringLiteral("--%1 takes no value").arg(name);
                if (parsed.Flags.contains(name))
                    return QStringLiteral("--%1 is given twice").arg(name);
                parsed.Flags.append(name);
                continue;
            }
            if (!options.contains(name))
                return QStringLiteral("unknown option \"%1\"").arg(argument);
            QString value;
            if (equals >= 0)
                value = argument.mid(equals + 1);
            else if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1String("--")))
                value = arguments[++i];
            // "--name=" with nothing after the "=" also ends here.
            if (value.isEmpty())
                return QStringLiteral("--%1 needs a value").arg(name);
            if (parsed.Options.count(name) != 0)
                return QStringLiteral("--%1 is given twice").arg(name);
            parsed.Options.emplace(name, value);
        } else if (argument.isEmpty() || !parsed.File.isEmpty() || argument.startsWith(u'-')) {
            return QStringLiteral("unexpected argument \"%1\"").arg(argument);
        } else {
            parsed.File = argument;
        }
    }
    // Checked only after every argument, so a wrong argument is named before a missing file.
    if (parsed.File.isEmpty())
        return QStringLiteral("the %1 is missing").arg(fileKind);
    return std::nullopt;
}

int CommandUsageError(const QString& command, const QString& synopsis, const QString& message, QTextStream& err)
{
    err << "kemreport " << command << ": " << message << "\nusage: " << synopsis << '\n';
    // 2 is the exit code for wrong arguments.
    return 2;
}
