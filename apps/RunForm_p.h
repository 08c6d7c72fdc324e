// The form a run reads a form file into when the file's root is a TForm.
#pragma once

#include "platform/controls/Forms.h"
#include "report/QorFormHandlers.h"

// The form a run reads a form file into when the file's root is a TForm: it has no
// application code, so its published handlers are what an expression variable's
// OnGetData may name in the file.
class TRunHostForm : public TForm {
    KEM_CLASS(TRunHostForm, TForm)
public:
    explicit TRunHostForm(TComponent* owner);

    // QorPageOfPages, as the design host's Run offers it too.
    void PageOfPages(TQorVar* var);
};
