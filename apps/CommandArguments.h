#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class QTextStream;

// A command's arguments: one file and options that take a value, given as
// "--name VALUE" or "--name=VALUE".
struct TCommandArguments {
    QString File;
    std::map<QString, QString> Options;

    std::optional<QString> Option(const QString& name) const;
};

// Reads arguments for a command that knows the given options (without their "--").
// Answers what is wrong, naming the argument, or nothing when they are right.
std::optional<QString> ParseCommandArguments(const QStringList& arguments, const QStringList& options,
                                             TCommandArguments& parsed);

// Writes "kemreport COMMAND: MESSAGE" and the command's usage to err; answers 2.
int CommandUsageError(const QString& command, const QString& synopsis, const QString& message, QTextStream& err);
