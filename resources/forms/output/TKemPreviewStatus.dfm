object KemPreviewStatus: TKemPreviewStatus
  Left = 0
  Top = 0
  Width = 309
  Height = 130
  AutoScroll = False
  Caption = 'Printing'
  Font.Height = -13
  Font.Name = 'Arial'
  PixelsPerInch = 96
  Position = poScreenCenter
  OnCreate = FormCreate
  object Label1: TLabel
    Left = 24
    Top = 10
    Width = 260
    Height = 23
    Caption = 'Printing, Please Wait.'
    Font.Height = -20
    Font.Name = 'Arial'
  end
  object lbPage: TLabel
    Left = 24
    Top = 46
    Width = 100
    Height = 20
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'Page:'
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = [fsBold]
  end
  object AbortButton: TButton
    Left = 112
    Top = 72
    Width = 85
    Height = 25
    Caption = 'Abort'
    Default = True
    TabOrder = 0
    OnClick = AbortButtonClick
  end
  object pagenumber: TPanel
    Left = 132
    Top = 42
    Width = 80
    Height = 26
    Alignment = taLeftJustify
    BevelOuter = bvNone
    Caption = '1'
    Font.Height = -17
    Font.Name = 'Arial'
    Font.Style = [fsBold]
    TabOrder = 1
  end
end
