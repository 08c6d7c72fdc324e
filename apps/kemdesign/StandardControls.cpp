#include "apps/kemdesign/StandardControls.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/controls/Buttons.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Grids.h"
#include "platform/controls/StdCtrls.h"
#include "platform/ide/DesignRegistry.h"

void RegisterStandardControls()
{
    RegisterClasses({&TForm::StaticClass(), &TFrame::StaticClass()});
    RegisterComponents(QStringLiteral("Standard"),
        {&TLabel::StaticClass(), &TEdit::StaticClass(), &TMemo::StaticClass(), &TButton::StaticClass(),
            &TCheckBox::StaticClass(), &TRadioButton::StaticClass(), &TListBox::StaticClass(),
            &TComboBox::StaticClass(), &TGroupBox::StaticClass(), &TRadioGroup::StaticClass(),
            &TPanel::StaticClass()});
    RegisterComponents(QStringLiteral("Additional"),
        {&TSpeedButton::StaticClass(), &TMaskEdit::StaticClass(), &TStringGrid::StaticClass(),
            &TImage::StaticClass(), &TBevel::StaticClass(), &TPaintBox::StaticClass(), &TScrollBox::StaticClass()});
}
