object KemGotoPage: TKemGotoPage
  Left = 0
  Top = 0
  ClientWidth = 244
  ClientHeight = 111
  ActiveControl = PageNum
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Page Movement'
  ParentFont = False
  Font.Name = 'Arial'
  Font.Height = -13
  PixelsPerInch = 96
  Position = poScreenCenter
  object Label1: TLabel
    Left = 16
    Top = 24
    Width = 80
    Height = 16
    Caption = 'Goto Page: '
  end
  object PageNum: TMaskEdit
    Left = 104
    Top = 20
    Width = 121
    Height = 24
    EditMask = '999999;0'
    MaxLength = 6
    TabOrder = 0
  end
  object Button1: TButton
    Left = 32
    Top = 64
    Width = 75
    Height = 25
    Caption = '&Go'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object Button2: TButton
    Left = 136
    Top = 64
    Width = 75
    Height = 25
    Cancel = True
    Caption = '&Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
