#include "designer/QORVREP.h"

#include "report/QorCtrl.h"
#include "report/QorRep.h"
#include "platform/controls/Forms.h"
#include "platform/graphics/Colors.h"

namespace {

template <class T>
std::vector<T> Copied(const std::vector<std::unique_ptr<T>>& rows)
{
    std::vector<T> copy;
    copy.reserve(rows.size());
    for (const std::unique_ptr<T>& row : rows)
        copy.push_back(*row);
    return copy;
}

// Section titles are green in the template and print in a paler green.
constexpr TColor SectionTitleColor = TColor(0xC0DCC0);

} // namespace

void RunVReport(TQorPage* page, const std::vector<std::unique_ptr<TDsgItem>>& dsgList,
    const std::vector<std::unique_ptr<TExprItem>>& exprList, const std::vector<std::unique_ptr<TTotalItem>>& totalList,
    const std::vector<std::unique_ptr<TDBItem>>& dbList)
{
    const TObjectPtr<TQORVREPForm> form(new TQORVREPForm(nullptr));
    form->pg = page;
    form->dsglist = Copied(dsgList);
    form->exprList = Copied(exprList);
    form->totallist = Copied(totalList);
    form->dblist = Copied(dbList);
    for (TQorTextLabel* title : {form->DsgTitle, form->TotalTitle, form->ExprTitle, form->DBTitle})
        title->SetColor(SectionTitleColor);
    if (page) {
        form->lbPage->SetCaption(page->Name());
        if (const auto* report = dynamic_cast<const TQorReport*>(page->Parent())) {
            form->lbRep->SetCaption(report->Name());
            if (const auto* owner = dynamic_cast<const TCustomForm*>(report->Owner()))
                form->lbForm->SetCaption(owner->Name());
        }
    }
    // One short page: its modal preview would show under a progress window that only
    // closes once the preview is closed.
    form->QORVRpt->SetSuppressStatus(true);
    form->QORVRpt->Run();
}
