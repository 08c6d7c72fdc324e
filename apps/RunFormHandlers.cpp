// The host form of a run and the handlers its form file may name.
#include "apps/RunForm_p.h"

#include "platform/classes/PropertyBuilder.h"
#include "report/QorFormHandlers.h"

KEM_CLASS_IMPL(TRunHostForm) { p.Method("PageOfPages", &TRunHostForm::PageOfPages); }

TRunHostForm::TRunHostForm(TComponent* owner) : TForm(owner) {}

void TRunHostForm::PageOfPages(TQorVar* var) { QorPageOfPages(var); }
