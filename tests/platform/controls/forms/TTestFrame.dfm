object TestFrame: TTestFrame
  Left = 0
  Top = 0
  Width = 200
  Height = 60
  object Caption1: TLabel
    Left = 4
    Top = 4
    Width = 50
    Height = 17
    AutoSize = False
    Caption = 'Frame'
  end
  object Edit1: TEdit
    Left = 60
    Top = 4
    Width = 100
    Height = 21
    TabOrder = 0
    Text = 'x'
  end
end
