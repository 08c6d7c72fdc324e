// The viewer's dialog that asks for a page number.
#include "output/KemGoto.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/StdCtrls.h"

// Starts null; nothing in this file assigns it.
TKemGotoPage* KemGotoPage = nullptr;

KEM_CLASS_IMPL(TKemGotoPage)
{
    p.Field("Label1", &TKemGotoPage::Label1);
    p.Field("PageNum", &TKemGotoPage::PageNum);
    p.Field("Button1", &TKemGotoPage::Button1);
    p.Field("Button2", &TKemGotoPage::Button2);
}

TKemGotoPage::TKemGotoPage(TComponent* owner) : TForm(owner)
{
    // The function-local static makes the class registration run once, on the first dialog built.
    // It runs before ReadFormResource, which loads this form's resource.
    static const bool registered
        = (RegisterClasses({&TLabel::StaticClass(), &TMaskEdit::StaticClass(), &TButton::StaticClass()}), true);
    (void)registered;
    ReadFormResource(this);
}
