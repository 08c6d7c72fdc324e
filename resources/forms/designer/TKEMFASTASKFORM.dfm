object KemFastAskForm: TKemFastAskForm
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Kem Reporter'
  ClientHeight = 210
  ClientWidth = 330
  ParentFont = False
  Font.Name = 'Arial'
  Font.Height = -13
  PixelsPerInch = 96
  Position = poScreenCenter
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 16
    Top = 12
    Width = 300
    Height = 16
    Caption = 'Labels will be placed beyond the printable width.'
  end
  object Label2: TLabel
    Left = 16
    Top = 32
    Width = 300
    Height = 16
    Caption = 'Choose one of the following options.'
  end
  object Wrap: TRadioButton
    Left = 32
    Top = 58
    Width = 200
    Height = 20
    Caption = 'Wrap labels?'
    Checked = True
    TabOrder = 0
  end
  object Shrink: TRadioButton
    Left = 32
    Top = 80
    Width = 200
    Height = 20
    Caption = 'Shrink labels to fit?'
    TabOrder = 1
  end
  object Delete: TRadioButton
    Left = 32
    Top = 102
    Width = 200
    Height = 20
    Caption = 'Delete excess labels?'
    TabOrder = 2
  end
  object Ignore: TRadioButton
    Left = 32
    Top = 124
    Width = 200
    Height = 20
    Caption = 'Ignore?'
    TabOrder = 3
  end
  object OkBtn: TButton
    Left = 144
    Top = 156
    Width = 75
    Height = 25
    Caption = 'Ok'
    Default = True
    TabOrder = 4
    OnClick = OkBtnClick
  end
  object CancelBtn: TButton
    Left = 232
    Top = 156
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    TabOrder = 5
    OnClick = CancelBtnClick
  end
end
