object QorPageManager: TQorPageManager
  Left = 0
  Top = 0
  Width = 443
  Height = 400
  Caption = 'Band Manager'
  Font.Color = clBlack
  Font.Height = -11
  Font.Name = 'Arial'
  HelpContext = 1001
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnShow = FormShow
  object BandPanel: TPanel
    Left = 0
    Top = 0
    Width = 435
    Height = 222
    Align = alClient
    BevelOuter = bvLowered
    TabOrder = 0
    object Panel2: TPanel
      Left = 1
      Top = 1
      Width = 433
      Height = 21
      Align = alTop
      BorderStyle = bsSingle
      TabOrder = 0
      object Label1: TLabel
        Left = 5
        Top = 2
        Width = 30
        Height = 14
        Caption = 'Bands'
      end
      object dslabel: TLabel
        Left = 259
        Top = 2
        Width = 64
        Height = 14
        Caption = 'DataSources'
      end
    end
    object BandList: TListBox
      Left = 1
      Top = 22
      Width = 433
      Height = 199
      Align = alClient
      DragMode = dmAutomatic
      ItemHeight = 14
      PopupMenu = BandListPopup
      Style = lbOwnerDrawFixed
      TabOrder = 1
      OnClick = BandListClick
      OnDragDrop = BandListDragDrop
      OnDragOver = BandListDragOver
      OnDrawItem = BandListDrawItem
    end
  end
  object GroupPanel: TPanel
    Left = 0
    Top = 222
    Width = 435
    Height = 151
    Align = alBottom
    TabOrder = 1
    object Panel5: TPanel
      Left = 1
      Top = 1
      Width = 433
      Height = 149
      Align = alClient
      TabOrder = 0
      object Panel1: TPanel
        Left = 1
        Top = 1
        Width = 431
        Height = 21
        Align = alTop
        BorderStyle = bsSingle
        BorderWidth = 1
        TabOrder = 0
        object GroupLabel: TLabel
          Left = 5
          Top = 2
          Width = 34
          Height = 14
          Caption = 'Groups'
        end
        object VariableLabel: TLabel
          Left = 133
          Top = 2
          Width = 40
          Height = 14
          Caption = 'Variable'
        end
        object EventLabel: TLabel
          Left = 259
          Top = 2
          Width = 105
          Height = 14
          Caption = 'OnCheckBroken Event'
        end
      end
      object grouplist: TListBox
        Left = 1
        Top = 22
        Width = 431
        Height = 126
        Align = alClient
        ItemHeight = 14
        PopupMenu = GroupListPopup
        Style = lbOwnerDrawFixed
        TabOrder = 1
        OnClick = grouplistClick
        OnDrawItem = grouplistDrawItem
      end
    end
  end
  object GroupListPopup: TPopupMenu
    OnPopup = GroupListPopupPopup
    object GroupAdd: TMenuItem
      Caption = '&Add'
      OnClick = GroupAddClick
    end
    object GroupDelete: TMenuItem
      Caption = '&Delete'
      OnClick = GroupDeleteClick
    end
    object MoveUp: TMenuItem
      Caption = 'Move&Up'
      OnClick = MoveUpClick
    end
    object MoveDown: TMenuItem
      Caption = 'Move&Down'
      OnClick = MoveDownClick
    end
  end
  object BandListPopup: TPopupMenu
    OnPopup = BandListPopupPopup
    object MoveUp1: TMenuItem
      Caption = 'Move Up'
      OnClick = MoveUp1Click
    end
    object MoveDown1: TMenuItem
      Tag = 1
      Caption = 'Move Down'
      OnClick = MoveUp1Click
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object AddSubBand1: TMenuItem
      Caption = 'Add Sub Band'
      object Above1: TMenuItem
        Caption = 'Above'
        OnClick = addbandClick
      end
      object Below1: TMenuItem
        Caption = 'Below'
        OnClick = addbandClick
      end
    end
    object AddDataBand1: TMenuItem
      Caption = 'Add Data Band'
    end
    object AddHeadFoot1: TMenuItem
      Caption = 'Add Head/Foot'
      object DataHeader1: TMenuItem
        Caption = 'Header'
        OnClick = addheadfootbandClick
      end
      object DataFooter1: TMenuItem
        Caption = 'Footer'
        OnClick = addheadfootbandClick
      end
    end
    object AddOverlay1: TMenuItem
      Caption = 'Add Overlay'
      object PrintFirst1: TMenuItem
        Caption = 'Print First'
        OnClick = AddOverLayClick
      end
      object PrintLast1: TMenuItem
        Caption = 'Print Last'
        OnClick = AddOverLayClick
      end
    end
    object N2: TMenuItem
      Caption = '-'
    end
    object Delete1: TMenuItem
      Caption = 'Delete'
      OnClick = btnDeleteClick
    end
  end
end
