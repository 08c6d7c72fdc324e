object KemDropLabels: TKemDropLabels
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  Caption = 'FAST Label Utility'
  ClientHeight = 160
  ClientWidth = 520
  ParentFont = False
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  PixelsPerInch = 96
  Visible = True
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object ToolPanel: TPanel
    Left = 0
    Top = 0
    Width = 520
    Height = 32
    Align = alTop
    BorderStyle = bsSingle
    BevelOuter = bvNone
    TabOrder = 0
    object Panel2: TPanel
      Left = 2
      Top = 2
      Width = 196
      Height = 26
      BevelOuter = bvLowered
      TabOrder = 0
      object sbHoriz: TSpeedButton
        Left = 2
        Top = 2
        Width = 23
        Height = 22
        Hint = 'Horizontal Layout'
        GroupIndex = 1
        Down = True
        ShowHint = True
      end
      object sbHorizdiv: TSpeedButton
        Left = 25
        Top = 2
        Width = 23
        Height = 22
        Hint = 'Horizontal Layout with dividers'
        GroupIndex = 1
        ShowHint = True
      end
      object sbVert: TSpeedButton
        Left = 48
        Top = 2
        Width = 23
        Height = 22
        Hint = 'Vertical Layout'
        GroupIndex = 1
        ShowHint = True
      end
      object VariableSelection: TComboBox
        Left = 74
        Top = 2
        Width = 120
        Height = 21
        Hint = 'Select Variables here'
        Style = csDropDownList
        ShowHint = True
        TabOrder = 0
        OnChange = VariableSelectionChange
      end
    end
    object Panel1: TPanel
      Left = 200
      Top = 2
      Width = 174
      Height = 26
      BevelOuter = bvLowered
      TabOrder = 1
      object sbTop: TSpeedButton
        Left = 2
        Top = 2
        Width = 23
        Height = 22
        Hint = 'Text Label above VarLabel'
        GroupIndex = 2
        Down = True
        ShowHint = True
      end
      object sbLeft: TSpeedButton
        Left = 25
        Top = 2
        Width = 23
        Height = 22
        Hint = 'Text Label To Left of VarLabel'
        GroupIndex = 2
        ShowHint = True
      end
      object TextBand: TComboBox
        Left = 51
        Top = 2
        Width = 120
        Height = 21
        Hint = 'Text Field Destination'
        Style = csDropDownList
        ShowHint = True
        TabOrder = 0
      end
    end
    object UndoPanel: TPanel
      Left = 376
      Top = 2
      Width = 44
      Height = 26
      BevelOuter = bvLowered
      TabOrder = 2
      object SpeedButton1: TSpeedButton
        Left = 2
        Top = 2
        Width = 23
        Height = 22
        Hint = 'Undo last label drop'
        ShowHint = True
        OnClick = SpeedButton1Click
      end
      object SpeedButton2: TSpeedButton
        Left = 27
        Top = 2
        Width = 15
        Height = 11
        Hint = 'Increase the number of columns'
        ShowHint = True
        OnClick = SpeedButton2Click
      end
      object SpeedButton3: TSpeedButton
        Left = 27
        Top = 13
        Width = 15
        Height = 11
        Hint = 'Decrease the number of columns'
        ShowHint = True
        OnClick = SpeedButton3Click
      end
    end
  end
  object KemVariableList: TListBox
    Left = 0
    Top = 32
    Width = 520
    Height = 128
    Align = alClient
    Columns = 3
    DragMode = dmAutomatic
    IntegralHeight = True
    ItemHeight = 13
    MultiSelect = True
    TabOrder = 1
    OnClick = KemVariableListClick
  end
end
