object QorReportDestination: TQorReportDestination
  Left = 0
  Top = 0
  ClientWidth = 366
  ClientHeight = 212
  BorderStyle = bsDialog
  Caption = 'Report Destination'
  FormStyle = fsStayOnTop
  Font.Height = -12
  Font.Name = 'Arial'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnShow = FormShow
  object lbCopies: TLabel
    Left = 241
    Top = 148
    Width = 40
    Height = 15
    Alignment = taRightJustify
    AutoSize = False
    Caption = 'Copies'
  end
  object btnPrint: TButton
    Left = 238
    Top = 13
    Width = 115
    Height = 33
    Caption = '&Print'
    Default = True
    TabOrder = 2
    OnClick = btnPrintClick
  end
  object btnCancel: TButton
    Left = 238
    Top = 58
    Width = 115
    Height = 32
    Cancel = True
    Caption = '&Cancel'
    ModalResult = 2
    TabOrder = 3
  end
  object printersetup: TButton
    Left = 238
    Top = 102
    Width = 115
    Height = 33
    Caption = 'Printer &Setup'
    TabOrder = 4
    OnClick = printersetupClick
  end
  object destgroup: TGroupBox
    Left = 8
    Top = 3
    Width = 143
    Height = 76
    Caption = 'Destination'
    TabOrder = 0
    object goPrinter: TRadioButton
      Left = 13
      Top = 21
      Width = 112
      Height = 20
      Caption = 'P&rinter'
      TabOrder = 0
    end
    object goScreen: TRadioButton
      Left = 13
      Top = 47
      Width = 112
      Height = 20
      Caption = 'Scr&een'
      Checked = True
      TabOrder = 1
    end
  end
  object rangegroup: TGroupBox
    Left = 8
    Top = 92
    Width = 185
    Height = 101
    Caption = 'Range'
    TabOrder = 1
    object lbFrom: TLabel
      Left = 20
      Top = 70
      Width = 29
      Height = 15
      Alignment = taRightJustify
      AutoSize = False
      Caption = 'From'
    end
    object lbTo: TLabel
      Left = 117
      Top = 70
      Width = 14
      Height = 15
      Alignment = taRightJustify
      AutoSize = False
      Caption = 'To'
    end
    object rangeAll: TRadioButton
      Left = 13
      Top = 22
      Width = 80
      Height = 17
      Caption = 'All'
      Checked = True
      TabOrder = 0
      OnClick = rangeAllClick
    end
    object rangePages: TRadioButton
      Left = 13
      Top = 45
      Width = 78
      Height = 17
      Caption = 'Pages'
      TabOrder = 1
      OnClick = rangePagesClick
    end
    object StartRange: TEdit
      Left = 54
      Top = 68
      Width = 37
      Height = 23
      Enabled = False
      TabOrder = 2
    end
    object EndRange: TEdit
      Left = 136
      Top = 68
      Width = 37
      Height = 23
      Enabled = False
      TabOrder = 3
    end
  end
  object CollatedCopies: TCheckBox
    Left = 248
    Top = 176
    Width = 113
    Height = 17
    Caption = 'Collate'
    TabOrder = 6
  end
  object Copies: TEdit
    Left = 288
    Top = 146
    Width = 37
    Height = 23
    TabOrder = 5
  end
  object Printsetup: TPrinterSetupDialog
  end
end
