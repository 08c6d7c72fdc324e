/*
 * A help form: the constructor registers the memo, panel and button classes, then reads its form
 * resource. FormCreate fits the client width to the exit button's right edge plus 10, and above 96
 * pixels per inch it widens the form by 70 and uses a smaller font. The exit button closes the
 * form.
 */
#include "designer/qorvhelp.h"

#include "platform/app/Screen.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/ExtCtrls.h"
#include "platform/controls/StdCtrls.h"
#include "platform/graphics/Font.h"

KEM_CLASS_IMPL(TQorVarHelp)
{
    p.Field("Memo1", &TQorVarHelp::Memo1);
    p.Field("Panel1", &TQorVarHelp::Panel1);
    p.Field("ExitButton", &TQorVarHelp::ExitButton);
    p.Method("FormCreate", &TQorVarHelp::FormCreate);
    p.Method("ExitButtonClick", &TQorVarHelp::ExitButtonClick);
}

TQorVarHelp::TQorVarHelp(TComponent* owner) : TForm(owner)
{
    RegisterClasses({&TMemo::StaticClass(), &TPanel::StaticClass(), &TButton::StaticClass()});
    ReadFormResource(this);
}

void TQorVarHelp::FormCreate(TObject*)
{
    SetClientWidth(ExitButton->Left() + ExitButton->Width() + 10);
    SetClientHeight(440);
    if (Screen->PixelsPerInch() > 96) {
        Font()->SetSize(7);
        SetClientWidth(ClientWidth() + 70);
    }
}

void TQorVarHelp::ExitButtonClick(TObject*) { Close(); }
