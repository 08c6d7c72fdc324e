// The file the "PDF file" printer writes, asked of the user.
#pragma once

#include <QString>

// The file the "PDF file" printer writes, asked of the user for one print and forgotten
// when the choice is destroyed, so that no later print writes there unasked.
class TKemPrintFileChoice {
public:
    TKemPrintFileChoice() = default;
    ~TKemPrintFileChoice();
    TKemPrintFileChoice(const TKemPrintFileChoice&) = delete;
    TKemPrintFileChoice& operator=(const TKemPrintFileChoice&) = delete;

    // Whether the selected printer is "PDF file".
    static bool FilePrinterSelected();
    // Whether the selected printer is "PDF file" without a file to write (none given
    // on the command line).
    static bool FileMissing();

    // Asks for the file when the selected printer is "PDF file", through a save dialog
    // that asks before replacing a file; proposedName is offered. False when the user
    // cancels.
    bool Ask(const QString& proposedName);

private:
    QString FPrevious;
    bool FChosen = false;
};

// A PDF file name for a print: the page file's own name, else its description, else
// "KemFile".
QString KemPrintFileName(const QString& fileName, const QString& description);
