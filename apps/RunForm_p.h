// The form a run reads a form file into when the file's root is a TForm.
#pragma once

#include "platform/controls/Forms.h"

#include <QString>

class TQorPage;
class TQorVar;

// The form a run reads a form file into when the file's root is a TForm: it has no
// application code, so its published handlers are what an expression variable's
// OnGetData may name in the file.
class TRunHostForm : public TForm {
    KEM_CLASS(TRunHostForm, TForm)
public:
    explicit TRunHostForm(TComponent* owner);

    // "Page n of N" while the page count is known, else "Page n"; the variable's
    // DataType must be dtypeString.
    void PageOfPages(TQorVar* var);
};

// The page count known to the run of the page: the first pass's count while the second
// of two passes runs, else 0 (the first pass, a run in one pass, which still holds the
// previous run's count).
int KnownPageCount(const TQorPage& page);
// "Page n of N", or "Page n" when pageCount is 0.
QString PageOfPagesText(int pageNumber, int pageCount);
