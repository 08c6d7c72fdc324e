#pragma once

#include "platform/controls/Forms.h"

class TButton;
class TMemo;
class TPanel;

// The data control center's help text in a window of fixed size.
class TQorVarHelp : public TForm {
    KEM_CLASS(TQorVarHelp, TForm)
public:
    explicit TQorVarHelp(TComponent* owner);

    TMemo* Memo1 = nullptr;
    TPanel* Panel1 = nullptr;
    TButton* ExitButton = nullptr;

    void FormCreate(TObject* sender);
    void ExitButtonClick(TObject* sender);
};
