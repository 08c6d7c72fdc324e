// A command's arguments.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class QTextStream;

// A command's arguments: one file, options that take a value, given as "--name VALUE"
// or "--name=VALUE", and flags that take none ("--name").
struct TCommandArguments {
    QString File;
    std::map<QString, QString> Options;
    QStringList Flags;

    std::optional<QString> Option(const QString& name) const;
    bool Flag(const QString& name) const { return Flags.contains(name); }
};

// Reads arguments for a command that knows the given options and flags (without their
// "--") and takes one file, which the message of its absence calls fileKind. Answers
// what is wrong, naming the argument, or nothing when they are right.
std::optional<QString> ParseCommandArguments(const QStringList& arguments, const QStringList& options,
    TCommandArguments& parsed, const QStringList& flags = {}, const QString& fileKind = QStringLiteral("page file"));

// Writes "kemreport COMMAND: MESSAGE" and the command's usage to err; answers 2.
int CommandUsageError(const QString& command, const QString& synopsis, const QString& message, QTextStream& err);
