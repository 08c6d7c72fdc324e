#include "apps/DumpCommand.h"
#include "apps/PrintCommand.h"
#include "apps/ViewCommand.h"

#include "platform/app/GuiApplication.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>

namespace {

using TCommand = std::function<int(const QStringList&, QTextStream&, QTextStream&)>;

const std::map<QString, TCommand>& Commands()
{
    static const std::map<QString, TCommand> commands = {
        {QStringLiteral("dump"), DumpCommand},
        {QStringLiteral("print"), PrintCommand},
        {QStringLiteral("view"), ViewCommand},
    };
    return commands;
}

int Usage(QTextStream& err)
{
    err << "usage: kemreport COMMAND [ARGUMENTS]\ncommands:";
    for (const auto& [name, command] : Commands())
        err << ' ' << name;
    err << '\n';
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    TGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.isEmpty())
        return Usage(err);
    const auto found = Commands().find(arguments.takeFirst());
    if (found == Commands().end())
        return Usage(err);
    return found->second(arguments, out, err);
}
