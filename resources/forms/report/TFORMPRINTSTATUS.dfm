object FormPrintStatus: TFormPrintStatus
  Left = 0
  Top = 0
  ClientWidth = 302
  ClientHeight = 131
  BorderStyle = bsDialog
  Caption = 'Print Status'
  Font.Height = -13
  Font.Name = 'Arial'
  PixelsPerInch = 96
  Position = poScreenCenter
  Visible = True
  OnCreate = FormCreate
  OnShow = FormShow
  OnClose = FormClose
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 302
    Height = 131
    Align = alClient
    BevelInner = bvLowered
    BevelWidth = 2
    TabOrder = 0
    object lbWait: TLabel
      Left = 16
      Top = 16
      Width = 271
      Height = 19
      AutoSize = False
      Caption = 'Printing Please Wait...'
      Font.Height = -16
      Font.Name = 'Arial'
      Font.Style = [fsBold]
    end
    object lbPage: TLabel
      Left = 42
      Top = 60
      Width = 45
      Height = 19
      Alignment = taRightJustify
      AutoSize = False
      Caption = 'Page:'
      Font.Height = -13
      Font.Name = 'Arial'
      Font.Style = [fsBold]
    end
    object LoadMeter: TKemMeter
      Left = 16
      Top = 90
      Width = 271
      Height = 29
      MeterColor = clRed
      BackGroundColor = clWhite
      BorderStyle = bsSingle
      Style = msHorizontal
      Min = 0
      Max = 100
      Progress = 0
      ShowText = True
    end
    object Abortbutton: TButton
      Left = 180
      Top = 50
      Width = 109
      Height = 33
      Caption = 'Abort'
      Default = True
      TabOrder = 0
      OnClick = abortbuttonClick
    end
    object pagenumber: TPanel
      Left = 92
      Top = 58
      Width = 81
      Height = 23
      BevelOuter = bvNone
      Caption = '1'
      Font.Height = -17
      Font.Name = 'Arial'
      Font.Style = [fsBold]
      TabOrder = 1
    end
  end
end
