object ResourceDialog: TResourceDialog
  Left = 0
  Top = 0
  Width = 240
  Height = 120
  Caption = 'Go to page'
  PixelsPerInch = 96
  OnCreate = FormCreate
  object PageLabel: TLabel
    Left = 8
    Top = 12
    Width = 60
    Height = 17
    AutoSize = False
    Caption = 'Page:'
  end
  object PageEdit: TEdit
    Left = 72
    Top = 8
    Width = 60
    Height = 21
    TabOrder = 0
    Text = '1'
  end
  object OkButton: TButton
    Left = 150
    Top = 8
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
    OnClick = OkButtonClick
  end
end
