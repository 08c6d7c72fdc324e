// Runs kemreport run in the test's process and keeps what it said.
#pragma once

#include "apps/RunCommand.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct TCommandRun {
    int Code;
    QString Out;
    QString Err;
};

inline TCommandRun RunForm(const QStringList& arguments, bool progress = false)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = RunCommand(arguments, o, e, progress);
    o.flush();
    e.flush();
    return {code, out, err};
}
