object KemPrintDestination: TKemPrintDestination
  Left = 0
  Top = 0
  ClientWidth = 323
  ClientHeight = 176
  BorderStyle = bsDialog
  Caption = 'Print Preview'
  FormStyle = fsStayOnTop
  Font.Height = -12
  Font.Name = 'Arial'
  PixelsPerInch = 96
  Position = poScreenCenter
  OnShow = FormShow
  object lbCopies: TLabel
    Left = 12
    Top = 124
    Width = 36
    Height = 15
    Caption = 'Copies'
  end
  object btnPrint: TButton
    Left = 228
    Top = 12
    Width = 85
    Height = 25
    Caption = '&Print'
    Default = True
    TabOrder = 0
    OnClick = btnPrintClick
  end
  object btnCancel: TButton
    Left = 228
    Top = 44
    Width = 85
    Height = 25
    Cancel = True
    Caption = '&Cancel'
    ModalResult = 2
    TabOrder = 1
  end
  object printersetup: TButton
    Left = 228
    Top = 76
    Width = 85
    Height = 25
    Caption = 'Printer &Setup'
    TabOrder = 2
    OnClick = printersetupClick
  end
  object rangegroup: TGroupBox
    Left = 8
    Top = 8
    Width = 209
    Height = 97
    Caption = 'Range'
    TabOrder = 3
    object lbFrom: TLabel
      Left = 72
      Top = 62
      Width = 24
      Height = 15
      Caption = 'From'
    end
    object lbTo: TLabel
      Left = 142
      Top = 62
      Width = 14
      Height = 15
      Caption = 'To'
    end
    object rangeAll: TRadioButton
      Left = 10
      Top = 18
      Width = 120
      Height = 17
      Caption = 'All'
      Checked = True
      TabOrder = 0
      OnClick = rangeAllClick
    end
    object rangeCurrent: TRadioButton
      Left = 10
      Top = 38
      Width = 120
      Height = 17
      Caption = 'Current Page'
      TabOrder = 1
      OnClick = rangeCurrentClick
    end
    object rangePages: TRadioButton
      Left = 10
      Top = 60
      Width = 58
      Height = 17
      Caption = 'Pages'
      TabOrder = 2
      OnClick = rangePagesClick
    end
    object StartRange: TEdit
      Left = 100
      Top = 58
      Width = 38
      Height = 21
      Enabled = False
      TabOrder = 3
    end
    object EndRange: TEdit
      Left = 160
      Top = 58
      Width = 38
      Height = 21
      Enabled = False
      TabOrder = 4
    end
  end
  object Copies: TEdit
    Left = 56
    Top = 120
    Width = 50
    Height = 21
    TabOrder = 4
  end
  object CollatedCopies: TCheckBox
    Left = 120
    Top = 122
    Width = 97
    Height = 17
    Caption = 'Collate'
    TabOrder = 5
  end
  object Printsetup: TPrinterSetupDialog
  end
end
