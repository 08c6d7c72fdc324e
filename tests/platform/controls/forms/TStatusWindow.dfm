object StatusWindow: TStatusWindow
  Left = 0
  Top = 0
  BorderStyle = bsDialog
  Caption = 'Print Status'
  ClientHeight = 131
  ClientWidth = 302
  HelpContext = 1001
  Position = poScreenCenter
  Visible = True
  OnCreate = FormCreate
  OnShow = FormShow
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 302
    Height = 131
    Align = alClient
    BevelInner = bvLowered
    BevelOuter = bvNone
    BevelWidth = 2
    OnResize = Panel1Resize
    object lbPage: TLabel
      Left = 42
      Top = 60
      Width = 45
      Height = 19
      Alignment = taRightJustify
      Caption = 'Page:'
    end
  end
end
