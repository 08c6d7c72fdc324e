// The viewer's dialog that asks for a page number.
#pragma once

#include "platform/controls/Forms.h"

class TButton;
class TLabel;
class TMaskEdit;

// The dialog that asks the viewer's user for a page number.
class TKemGotoPage : public TForm {
    KEM_CLASS(TKemGotoPage, TForm)
public:
    explicit TKemGotoPage(TComponent* owner);

    TLabel* Label1 = nullptr;
    TMaskEdit* PageNum = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
};

// A form variable for applications; the system itself never sets or reads it.
extern TKemGotoPage* KemGotoPage;
