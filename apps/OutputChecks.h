// Refuses an output that is one of the command's own inputs.
#pragma once

#include <QString>

#include <vector>

// A file the command reads, and how a refusal names it ("the form file "a.dfm"").
struct TCommandInput {
    QString File;
    QString Named;
};

// Raises Exception "SUBJECT: --output OUTPUT is NAMED; an output never replaces an input"
// when output is the file of one of inputs: the same file by device and inode, whatever
// the names (a link, a hard link, another path). Nothing there yet is no input.
void RefuseOutputOverInputs(const QString& subject, const QString& output, const std::vector<TCommandInput>& inputs);
