object KemViewer: TKemViewer
  Left = 0
  Top = 0
  ClientWidth = 752
  ClientHeight = 486
  AutoScroll = False
  Caption = 'KemViewer'
  Color = clBtnFace
  ParentFont = False
  Font.Name = 'Arial'
  Font.Height = -13
  Menu = MainMenu1
  PixelsPerInch = 96
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object LeftPreview: TKemPreview
    Left = 0
    Top = 37
    Width = 374
    Height = 449
    Align = alClient
    HorzScrollBar.Increment = 24
    VertScrollBar.Increment = 24
    OnClick = LeftPreviewClick
    OnVertScroll = LeftPreviewVertScroll
    OnHorzScroll = LeftPreviewHorzScroll
  end
  object PrinterSetup: TPrinterSetupDialog
  end
  object MainMenu1: TMainMenu
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = '&Open'
        OnClick = Open1Click
      end
      object Close1: TMenuItem
        Caption = '&Close'
        OnClick = Close1Click
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Save1: TMenuItem
        Caption = '&Save'
        OnClick = Save1Click
      end
      object N2: TMenuItem
        Caption = '-'
      end
      object PrintSetup1: TMenuItem
        Caption = 'Printer Setup'
        OnClick = PrintSetup1Click
      end
      object Print1: TMenuItem
        Caption = 'Print'
        OnClick = sendprinterClick
      end
      object N3: TMenuItem
        Caption = '-'
      end
      object mitemExit: TMenuItem
        Caption = '&Exit'
        OnClick = btnCloseClick
      end
    end
    object Options1: TMenuItem
      Caption = '&Options'
      object Synchronized: TMenuItem
        Caption = '&Synchronize'
        OnClick = SynchronizedClick
      end
      object ViewToolbar: TMenuItem
        Caption = '&Toolbar'
        Checked = True
        OnClick = ViewToolbarClick
      end
      object TwoPages: TMenuItem
        Caption = 'Two Pa&ge'
        OnClick = TwoPagesClick
      end
    end
    object Navigate1: TMenuItem
      Caption = '&Navigate'
      object Next1: TMenuItem
        Caption = 'Next Page'
        OnClick = NextPageClick
      end
      object Back1: TMenuItem
        Caption = 'Previous Page'
        OnClick = PreviousPageClick
      end
      object FirstPage1: TMenuItem
        Caption = 'First Page'
        OnClick = firstpageClick
      end
      object LastPage1: TMenuItem
        Caption = 'Last Page'
        OnClick = LastPageClick
      end
      object GotoPage1: TMenuItem
        Caption = 'Jump To Page'
        OnClick = GotoPage1Click
      end
    end
    object Help1: TMenuItem
      Caption = 'Help'
      object KeyboardHelp1: TMenuItem
        Caption = 'Keyboard Help'
        OnClick = KeyboardHelp1Click
      end
    end
  end
  object OpenFileDialog: TOpenDialog
    DefaultExt = 'Kem'
    FileName = 'KemFile.kem'
    Filter = 'Kem File (*.kem)|*.kem|All Files (*.*)|*.*'
  end
  object SaveFileDialog: TSaveDialog
    FileName = 'KemFile.kem'
    Filter = 'Kem File (*.kem)|*.kem|All Files (*.*)|*.*'
  end
  object ToolBar: TPanel
    Left = 0
    Top = 0
    Width = 752
    Height = 37
    Align = alTop
    OnDblClick = ToolBarDblClick
    OnMouseDown = ToolBarMouseDown
    object OpenButton: TSpeedButton
      Left = 4
      Top = 6
      Width = 25
      Height = 25
      Hint = 'Open Report'
      ShowHint = True
      OnClick = Open1Click
    end
    object btnSave: TSpeedButton
      Left = 30
      Top = 6
      Width = 25
      Height = 25
      Hint = 'Save Report'
      ShowHint = True
      OnClick = Save1Click
    end
    object sendprinter: TSpeedButton
      Left = 56
      Top = 6
      Width = 25
      Height = 25
      Hint = 'Send To Printer, Right-Click to skip prompt'
      ShowHint = True
      OnMouseDown = sendprinterMouseDown
      OnClick = sendprinterClick
    end
    object btnClose: TSpeedButton
      Left = 84
      Top = 6
      Width = 70
      Height = 25
      Caption = '&Close'
      Hint = 'Close the Preview Window'
      ShowHint = True
      ParentFont = False
      Font.Name = 'Arial'
      Font.Height = -13
      Font.Style = [fsBold]
      OnClick = btnCloseClick
    end
    object ZoomValues: TComboBox
      Left = 158
      Top = 8
      Width = 105
      Height = 21
      Hint = 'Double Click Toolbar for Zoom Toggle between Page/100%'
      ShowHint = True
      Style = csDropDownList
      DropDownCount = 15
      Items.Strings = (
        '200%'
        '150%'
        '100%'
        '75%'
        '50%'
        '25%'
        '10%'
        'Page Width'
        'Page Height'
        'Whole Page')
      OnChange = ZoomValuesChange
    end
    object firstpage: TSpeedButton
      Left = 268
      Top = 6
      Width = 25
      Height = 25
      Hint = 'First Page'
      ShowHint = True
      OnClick = firstpageClick
    end
    object PreviousPage: TSpeedButton
      Left = 294
      Top = 6
      Width = 25
      Height = 25
      Hint = 'Previous Page'
      ShowHint = True
      OnClick = PreviousPageClick
    end
    object PageNum: TLabel
      Left = 322
      Top = 11
      Width = 132
      Height = 16
      Alignment = taCenter
      AutoSize = False
      Caption = 'Page:'
      Hint = 'Double Click for Jump to specific page'
      ShowHint = True
      OnDblClick = GotoPage1Click
    end
    object NextPage: TSpeedButton
      Left = 458
      Top = 6
      Width = 25
      Height = 25
      Hint = 'Next Page'
      ShowHint = True
      OnClick = NextPageClick
    end
    object LastPage: TSpeedButton
      Left = 484
      Top = 6
      Width = 25
      Height = 25
      Hint = 'Last Page'
      ShowHint = True
      OnClick = LastPageClick
    end
    object LoadMeter: TKemMeter
      Left = 514
      Top = 9
      Width = 100
      Height = 19
      Color = clWhite
      MeterColor = clYellow
      BackGroundColor = clWhite
      BorderStyle = bsSingle
      Min = 0
      Max = 100
      Progress = 0
      ShowText = True
    end
    object Stop: TSpeedButton
      Left = 620
      Top = 6
      Width = 25
      Height = 25
      Hint = 'Abort Report'
      ShowHint = True
      Enabled = False
      OnClick = StopClick
    end
  end
  object RightPreview: TKemPreview
    Left = 378
    Top = 37
    Width = 374
    Height = 449
    Align = alRight
    Visible = False
    HorzScrollBar.Increment = 24
    VertScrollBar.Increment = 24
    OnClick = RightPreviewClick
    OnVertScroll = RightPreviewVertScroll
    OnHorzScroll = RightPreviewHorzScroll
  end
  object Divider: TPanel
    Left = 374
    Top = 37
    Width = 4
    Height = 449
    Align = alRight
    Cursor = -14
    Visible = False
    OnMouseDown = DividerMouseDown
    OnMouseMove = DividerMouseMove
    OnMouseUp = DividerMouseUp
  end
  object CursorPosition: TPanel
    Left = 373
    Top = 37
    Width = 1
    Height = 449
    Align = alRight
    BevelOuter = bvNone
    Color = clBlack
    Visible = False
  end
end
