// The question a horizontal drop asks when its labels run past the width.
#pragma once

#include "platform/controls/Forms.h"

class TButton;
class TLabel;
class TRadioButton;

// The question a horizontal drop asks when its labels run past the printable width:
// wrap, shrink, delete the excess or ignore. Closing it any way but "Ok" cancels.
class TKemFastAskForm : public TForm {
    KEM_CLASS(TKemFastAskForm, TForm)
public:
    explicit TKemFastAskForm(TComponent* owner);

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TRadioButton* Wrap = nullptr;
    TRadioButton* Shrink = nullptr;
    TRadioButton* Delete = nullptr;
    TRadioButton* Ignore = nullptr;
    TButton* OkBtn = nullptr;
    TButton* CancelBtn = nullptr;
    bool Canceled = true;

    void FormCreate(TObject* sender);
    void OkBtnClick(TObject* sender);
    void CancelBtnClick(TObject* sender);
};
