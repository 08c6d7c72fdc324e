#pragma once

#include "platform/controls/Forms.h"

class IDesigner;
class TQorGrouppage;

// The band manager of one group page: its band tree, groups and the actions on them.
// Made hidden by the page's component editor, owned by the application object; the
// page frees it.
class TQorPageManager : public TForm {
    KEM_CLASS(TQorPageManager, TForm)
public:
    explicit TQorPageManager(TComponent* owner);

    TQorGrouppage* Page() const { return FPage; }
    void SetPage(TQorGrouppage* value) { FPage = value; }
    // The form designer of the page's form, kept current by the component editor.
    IDesigner* PageDesigner() const { return FPageDesigner; }
    void SetPageDesigner(IDesigner* value) { FPageDesigner = value; }

private:
    TQorGrouppage* FPage = nullptr;
    IDesigner* FPageDesigner = nullptr;
};
