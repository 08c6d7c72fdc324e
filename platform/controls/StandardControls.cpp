// The platform's plain controls as the design palette groups them.
#include "platform/controls/StandardControls.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Grids.h"
#include "platform/controls/StdCtrls.h"

// The pages are built once, on the first call, as a function-local static. Their order, and the
// order of classes inside each page, is the palette order that callers see.
const std::vector<TStandardControlPage>& StandardControlPages()
{
    static const std::vector<TStandardControlPage> pages{
        {QStringLiteral("Standard"),
            {&TLabel::StaticClass(), &TEdit::StaticClass(), &TMemo::StaticClass(), &TButton::StaticClass(),
                &TCheckBox::StaticClass(), &TRadioButton::StaticClass(), &TListBox::StaticClass(),
                &TComboBox::StaticClass(), &TGroupBox::StaticClass(), &TRadioGroup::StaticClass(),
                &TPanel::StaticClass()}},
        {QStringLiteral("Additional"),
            {&TSpeedButton::StaticClass(), &TMaskEdit::StaticClass(), &TStringGrid::StaticClass(),
                &TImage::StaticClass(), &TBevel::StaticClass(), &TPaintBox::StaticClass(), &TScrollBox::StaticClass()}},
    };
    return pages;
}

void RegisterStandardControlClasses()
{
    // The form and frame classes are registered first; neither appears on any page.
    RegisterClasses({&TForm::StaticClass(), &TFrame::StaticClass()});
    // Each class of each page is registered on its own, in page order, through the same list the
    // palette reads, so a control added to a page is also registered for streaming.
    for (const TStandardControlPage& page : StandardControlPages())
        for (const TClassInfo* cls : page.Classes)
            RegisterClass(*cls);
}
