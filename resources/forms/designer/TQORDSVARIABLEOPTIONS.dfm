object DSVariableOptions: TQorDSVariableOptions
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu, biMaximize]
  Caption = 'Data Control Center'
  ClientHeight = 397
  ClientWidth = 537
  Color = clBtnFace
  Font.Color = clBlack
  Font.Height = -11
  Font.Name = 'Arial'
  PixelsPerInch = 96
  Position = poScreenCenter
  ShowHint = True
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnResize = FormResize
  OnShow = FormShow
  object DataSourcePanel: TPanel
    Left = 0
    Top = 0
    Width = 100
    Height = 100
    BevelOuter = bvLowered
    TabOrder = 0
    OnResize = DataSourcePanelResize
    object DataSourceListPanel: TPanel
      Left = 1
      Top = 1
      Width = 100
      Height = 21
      Align = alTop
      BevelOuter = bvNone
      BorderStyle = bsSingle
      TabOrder = 0
      object AutoLabel: TLabel
        Left = 5
        Top = 3
        Caption = 'Auto'
      end
      object DataSourceLabel: TLabel
        Left = 35
        Top = 3
        Caption = 'DataSource'
      end
      object LevelLabel: TLabel
        Left = 200
        Top = 3
        Caption = 'Level'
      end
      object DataSourceZoom: TSpeedButton
        Left = 200
        Top = 1
        Width = 18
        Height = 18
        Flat = True
        OnClick = DataSourceZoomClick
      end
    end
    object DataSourceList: TStringGrid
      Left = 1
      Top = 22
      Width = 100
      Height = 50
      Align = alClient
      ColCount = 3
      DefaultDrawing = False
      DefaultRowHeight = 17
      FixedCols = 0
      FixedRows = 0
      Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect]
      PopupMenu = DSListPopup
      RowCount = 1
      ScrollBars = ssVertical
      TabOrder = 1
      OnClick = DataSourceListClick
      OnDrawCell = DataSourceListDrawCell
      OnMouseUp = DataSourceListMouseUp
    end
  end
  object ExprPanel: TPanel
    Left = 0
    Top = 0
    Width = 100
    Height = 100
    BevelOuter = bvLowered
    TabOrder = 1
    object ExprVarPanel: TPanel
      Left = 1
      Top = 1
      Width = 100
      Height = 21
      Align = alTop
      BevelOuter = bvNone
      BorderStyle = bsSingle
      TabOrder = 0
      object ExprLabel: TLabel
        Left = 5
        Top = 3
        Caption = 'Expression Variables'
      end
      object ExprLevelLabel: TLabel
        Left = 120
        Top = 3
        Caption = 'Level'
      end
      object ExprEventLabel: TLabel
        Left = 200
        Top = 3
        Caption = 'OnGetData Event'
      end
      object ExprTypeLabel: TLabel
        Left = 300
        Top = 3
        Caption = 'Type'
      end
      object ExprZoom: TSpeedButton
        Left = 200
        Top = 1
        Width = 18
        Height = 18
        Flat = True
        OnClick = DataSourceZoomClick
      end
    end
    object ExprVarList: TListBox
      Left = 1
      Top = 22
      Width = 100
      Height = 50
      Align = alClient
      DragMode = dmAutomatic
      ItemHeight = 15
      MultiSelect = True
      PopupMenu = ExprListPopup
      Style = lbOwnerDrawFixed
      TabOrder = 1
      OnClick = ExprVarListClick
      OnDrawItem = ExprVarListDrawItem
    end
  end
  object totalpanel: TPanel
    Left = 0
    Top = 0
    Width = 100
    Height = 100
    BevelOuter = bvLowered
    TabOrder = 2
    object TotalVarPanel: TPanel
      Left = 1
      Top = 1
      Width = 100
      Height = 21
      Align = alTop
      BevelOuter = bvNone
      BorderStyle = bsSingle
      TabOrder = 0
      object TotalLabel: TLabel
        Left = 5
        Top = 3
        Caption = 'Total Variables'
      end
      object totalLevelLabel: TLabel
        Left = 150
        Top = 3
        Caption = 'Level'
      end
      object TotalVariableLabel: TLabel
        Left = 250
        Top = 3
        Caption = 'Variable'
      end
      object TotalZoom: TSpeedButton
        Left = 200
        Top = 1
        Width = 18
        Height = 18
        Flat = True
        OnClick = DataSourceZoomClick
      end
    end
    object TotalVarList: TListBox
      Left = 1
      Top = 22
      Width = 100
      Height = 50
      Align = alClient
      ItemHeight = 15
      MultiSelect = True
      PopupMenu = TotalListPopup
      Style = lbOwnerDrawFixed
      TabOrder = 1
      OnClick = TotalVarListClick
      OnDragDrop = TotalVarListDragDrop
      OnDragOver = TotalVarListDragOver
      OnDrawItem = TotalVarListDrawItem
    end
  end
  object DBVarPanel: TPanel
    Left = 0
    Top = 0
    Width = 100
    Height = 100
    BevelOuter = bvLowered
    TabOrder = 3
    object Panel5: TPanel
      Left = 1
      Top = 1
      Width = 100
      Height = 21
      Align = alTop
      BevelOuter = bvNone
      BorderStyle = bsSingle
      TabOrder = 0
      object DBLabel: TLabel
        Left = 5
        Top = 3
        Caption = 'DB Variables'
      end
      object DBSourceLabel: TLabel
        Left = 120
        Top = 3
        Caption = 'DataSource'
      end
      object DBFieldLabel: TLabel
        Left = 200
        Top = 3
        Caption = 'Field'
      end
      object DBLevelLabel: TLabel
        Left = 300
        Top = 3
        Caption = 'Level'
      end
      object DbVarZoom: TSpeedButton
        Left = 200
        Top = 1
        Width = 18
        Height = 18
        Flat = True
        OnClick = DataSourceZoomClick
      end
    end
    object DBVarList: TListBox
      Left = 1
      Top = 22
      Width = 100
      Height = 50
      Align = alClient
      DragMode = dmAutomatic
      ItemHeight = 15
      MultiSelect = True
      PopupMenu = DBListPopup
      Style = lbOwnerDrawFixed
      TabOrder = 1
      OnClick = DBVarListClick
      OnDragDrop = DBVarListDragDrop
      OnDragOver = DBVarListDragOver
      OnDrawItem = DBVarListDrawItem
    end
  end
  object FieldsPanel: TPanel
    Left = 0
    Top = 0
    Width = 100
    Height = 100
    BevelOuter = bvLowered
    TabOrder = 4
    object Panel1: TPanel
      Left = 1
      Top = 1
      Width = 100
      Height = 21
      Align = alTop
      Alignment = taLeftJustify
      Caption = 'Available Fields'
      BevelOuter = bvNone
      BorderStyle = bsSingle
      TabOrder = 0
      object FieldZoom: TSpeedButton
        Left = 200
        Top = 1
        Width = 18
        Height = 18
        Flat = True
        OnClick = FieldZoomClick
      end
    end
    object flist: TListBox
      Left = 1
      Top = 22
      Width = 100
      Height = 50
      Align = alClient
      Columns = 2
      DragMode = dmAutomatic
      ItemHeight = 14
      MultiSelect = True
      PopupMenu = flistpopup
      Style = lbOwnerDrawFixed
      TabOrder = 1
      OnClick = flistClick
      OnDragDrop = flistDragDrop
      OnDragOver = flistDragOver
      OnDrawItem = flistDrawItem
    end
  end
  object VarPanel: TPanel
    Left = 0
    Top = 0
    Width = 100
    Height = 100
    BevelOuter = bvLowered
    TabOrder = 5
    object Panel3: TPanel
      Left = 1
      Top = 1
      Width = 100
      Height = 21
      Align = alTop
      Alignment = taLeftJustify
      Caption = 'Variables'
      BevelOuter = bvNone
      BorderStyle = bsSingle
      TabOrder = 0
      object VarZoom: TSpeedButton
        Left = 200
        Top = 1
        Width = 18
        Height = 18
        Flat = True
        OnClick = FieldZoomClick
      end
    end
    object clist: TListBox
      Left = 1
      Top = 22
      Width = 100
      Height = 50
      Align = alClient
      Columns = 2
      DragMode = dmAutomatic
      ItemHeight = 14
      MultiSelect = True
      PopupMenu = clistPopup
      Style = lbOwnerDrawFixed
      TabOrder = 1
      OnClick = clistClick
      OnDragDrop = clistDragDrop
      OnDragOver = clistDragOver
      OnDrawItem = clistDrawItem
    end
  end
  object ButtonPanel: TPanel
    Left = 0
    Top = 0
    Width = 100
    Height = 100
    BevelOuter = bvLowered
    TabOrder = 6
    object Label1: TLabel
      Left = 8
      Top = 3
      Caption = '> Used in Report'
      Font.Color = clGreen
      Font.Height = -13
      Font.Name = 'Arial'
    end
    object Label2: TLabel
      Left = 8
      Top = 22
      Caption = '* Unmatched Levels'
      Font.Color = clRed
      Font.Height = -13
      Font.Name = 'Arial'
    end
    object Button1: TButton
      Left = 8
      Top = 44
      Width = 75
      Height = 23
      Caption = '&Close'
      TabOrder = 0
      OnClick = Button1Click
    end
    object Button2: TButton
      Left = 90
      Top = 44
      Width = 75
      Height = 23
      Caption = '&Help'
      TabOrder = 1
      OnClick = Button2Click
    end
    object Button3: TButton
      Left = 8
      Top = 72
      Width = 75
      Height = 23
      Caption = '&Optimize'
      TabOrder = 2
      OnClick = Button3Click
    end
    object Button4: TButton
      Left = 90
      Top = 72
      Width = 75
      Height = 23
      Caption = '&Print'
      TabOrder = 3
      OnClick = Button4Click
    end
  end
  object ZOOMIN: TSpeedButton
    Left = 0
    Top = 0
    Width = 18
    Height = 18
    Visible = False
  end
  object ZOOMOUT: TSpeedButton
    Left = 0
    Top = 0
    Width = 18
    Height = 18
    Visible = False
  end
  object DSListPopup: TPopupMenu
    OnPopup = DSListPopupPopup
    object RevertDsgItem: TMenuItem
      Caption = 'Revert to Ancestor'
      OnClick = RevertDsgItemClick
    end
    object DeleteDsgItem: TMenuItem
      Caption = 'Delete'
      OnClick = DeleteDsgItemClick
    end
    object AddDsgItem: TMenuItem
      Caption = 'Add'
    end
  end
  object flistpopup: TPopupMenu
    OnPopup = flistpopupPopup
    object flistAdd: TMenuItem
      Caption = '&Define'
      OnClick = flistAddClick
    end
    object flistSelectAll: TMenuItem
      Caption = 'Se&lect All'
      OnClick = SelectAllClick
    end
  end
  object clistPopup: TPopupMenu
    OnPopup = clistPopupPopup
    object Delete1: TMenuItem
      Caption = 'Un&Define'
      OnClick = Delete1Click
    end
    object SelectAllUnused1: TMenuItem
      Caption = 'Select All &Unused'
      OnClick = SelectUnusedClick
    end
    object SelectAll1: TMenuItem
      Caption = 'Se&lect All'
      OnClick = SelectAllClick
    end
  end
  object ExprListPopup: TPopupMenu
    OnPopup = ExprListPopupPopup
    object ExprDelete: TMenuItem
      Caption = '&Delete'
      OnClick = DeleteClick
    end
    object ExprUnused: TMenuItem
      Caption = 'Select All &Unused'
      OnClick = SelectUnusedClick
    end
    object ExprSelectAll: TMenuItem
      Caption = 'Se&lect All'
      OnClick = SelectAllClick
    end
    object ExprAdd: TMenuItem
      Caption = '&Add Expression Type'
      object String1: TMenuItem
        Tag = 1
        Caption = 'String'
        OnClick = ExprTypeClick
      end
      object Float1: TMenuItem
        Tag = 2
        Caption = 'Float'
        OnClick = ExprTypeClick
      end
      object Integer1: TMenuItem
        Tag = 3
        Caption = 'Integer'
        OnClick = ExprTypeClick
      end
      object Boolean1: TMenuItem
        Tag = 4
        Caption = 'Boolean'
        OnClick = ExprTypeClick
      end
      object DateTime1: TMenuItem
        Tag = 5
        Caption = 'DateTime'
        OnClick = ExprTypeClick
      end
      object Blob1: TMenuItem
        Tag = 6
        Caption = 'Blob'
        OnClick = ExprTypeClick
      end
      object Memo1: TMenuItem
        Tag = 7
        Caption = 'Memo'
        OnClick = ExprTypeClick
      end
      object Graphic1: TMenuItem
        Tag = 8
        Caption = 'Graphic'
        OnClick = ExprTypeClick
      end
      object Currency1: TMenuItem
        Tag = 9
        Caption = 'Currency'
        OnClick = ExprTypeClick
      end
    end
  end
  object TotalListPopup: TPopupMenu
    OnPopup = TotalListPopupPopup
    object TotalDelete: TMenuItem
      Caption = '&Delete'
      OnClick = DeleteClick
    end
    object TotalSelectAllUnused: TMenuItem
      Caption = 'Select All &Unused'
      OnClick = SelectUnusedClick
    end
    object TotalSelectAll: TMenuItem
      Caption = 'Se&lect All'
      OnClick = SelectAllClick
    end
  end
  object DBListPopup: TPopupMenu
    OnPopup = DBListPopupPopup
    object DBDelete: TMenuItem
      Caption = '&Delete'
      OnClick = DeleteClick
    end
    object DBSelectUnused: TMenuItem
      Caption = 'Select All &Unused'
      OnClick = SelectUnusedClick
    end
    object DBSelectAll: TMenuItem
      Caption = 'Se&lect All'
      OnClick = SelectAllClick
    end
    object Add1: TMenuItem
      Caption = '&Add'
      OnClick = Add1Click
    end
  end
end
