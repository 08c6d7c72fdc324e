// The report package's component editor of group pages.
#include "designer/QORREG.h"

#include "designer/PAGEMAN.h"
#include "report/QorRep.h"

#include "platform/app/Application.h"

namespace {

TQorGrouppage* EditedPage(TComponent* component) { return dynamic_cast<TQorGrouppage*>(component); }

} // namespace

TQorGrouppageEditor::TQorGrouppageEditor(TComponent* component, IDesigner* designer)
    : TComponentEditor(component, designer)
{
    TQorGrouppage* page = EditedPage(component);
    if (!page || page->PageManager())
        return;
    FFirst = true;
    // The page frees its band manager with itself.
    auto* manager = new TQorPageManager(Application);
    page->SetPageManager(manager);
    manager->SetPage(page);
    manager->Hide();
    manager->SetPageDesigner(designer);
}

void TQorGrouppageEditor::Edit()
{
    TQorGrouppage* page = EditedPage(Component());
    auto* manager = page ? dynamic_cast<TQorPageManager*>(page->PageManager()) : nullptr;
    if (!manager)
        return;
    // The band manager always talks to the designer that edits the page now.
    manager->SetPageDesigner(Designer());
    if (FFirst) {
        FFirst = false;
        return;
    }
    manager->Show();
}

void TQorGrouppageEditor::ExecuteVerb(int index)
{
    if (index == 0)
        Edit();
}

QString TQorGrouppageEditor::GetVerb(int index) { return index == 0 ? QStringLiteral("Page Manager") : QString(); }

int TQorGrouppageEditor::GetVerbCount() { return 1; }
