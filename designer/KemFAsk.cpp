// The question a horizontal drop asks when its labels run past the width.
#include "designer/KemFAsk.h"

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormResources.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/controls/StdCtrls.h"

// Names the fields and handlers so that the form resource can bind its components and events to
// them.
KEM_CLASS_IMPL(TKemFastAskForm)
{
    p.Field("Label1", &TKemFastAskForm::Label1);
    p.Field("Label2", &TKemFastAskForm::Label2);
    p.Field("Wrap", &TKemFastAskForm::Wrap);
    p.Field("Shrink", &TKemFastAskForm::Shrink);
    p.Field("Delete", &TKemFastAskForm::Delete);
    p.Field("Ignore", &TKemFastAskForm::Ignore);
    p.Field("OkBtn", &TKemFastAskForm::OkBtn);
    p.Field("CancelBtn", &TKemFastAskForm::CancelBtn);
    p.Method("FormCreate", &TKemFastAskForm::FormCreate);
    p.Method("OkBtnClick", &TKemFastAskForm::OkBtnClick);
    p.Method("CancelBtnClick", &TKemFastAskForm::CancelBtnClick);
}

TKemFastAskForm::TKemFastAskForm(TComponent* owner) : TForm(owner)
{
    // The classes are registered before the resource is read, so the reader can create the labels,
    // radio buttons and buttons.
    RegisterClasses({&TLabel::StaticClass(), &TRadioButton::StaticClass(), &TButton::StaticClass()});
    ReadFormResource(this);
}

void TKemFastAskForm::FormCreate(TObject*)
{
    // Fits the client area to the Cancel button plus a margin of 15. Canceled is reset so that
    // closing without Ok counts as cancel.
    SetClientWidth(CancelBtn->Left() + CancelBtn->Width() + 15);
    SetClientHeight(CancelBtn->Top() + CancelBtn->Height() + 15);
    Canceled = true;
}

void TKemFastAskForm::OkBtnClick(TObject*)
{
    // Canceled is cleared before closing, so the caller reads the chosen radio button.
    Canceled = false;
    Close();
}

void TKemFastAskForm::CancelBtnClick(TObject*)
{
    Canceled = true;
    Close();
}
