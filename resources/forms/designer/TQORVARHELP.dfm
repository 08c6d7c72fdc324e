object QorVarHelp: TQorVarHelp
  Left = 0
  Top = 0
  Width = 500
  Height = 480
  Caption = 'Help for Data Control'
  Color = clBtnFace
  Font.Color = clBlack
  Font.Height = -11
  Font.Name = 'Arial'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  object Memo1: TMemo
    Left = 0
    Top = 0
    Width = 492
    Height = 413
    Align = alClient
    Font.Color = clBlack
    Font.Height = -11
    Font.Name = 'Arial'
    Lines.Strings = (
      'Data Cotrol Center Help'
      '======================='
      ''
      'General Tips'
      '------------'
      'Use drag and drop: most work here is done by dragging rows from one list to another.'
      'Right-click every list for its options.'
      ''
      'Overview'
      '--------'
      'This window controls the data of one report page: its data source guides, the automatic database variables made for the fields of their datasets, and the expression, total and manual database variables of the page.'
      ''
      'Automatic Database Variables'
      '----------------------------'
      'A variable is made for every field of every data source the form can see. They are shown one guide at a time: select a guide in the grid, and its dataset''s fields appear under Available Fields (no variable yet) and Variables (defined).'
      'To undefine a variable, first turn the guide''s automatic creation off (untick its Auto box), then drag the field back to Available Fields.'
      'Select All Unused and the Optimize button help to cut the overhead of variables that nothing uses.'
      ''
      'DataSourceGuides'
      '----------------'
      'A guide binds one data source to an update level. With automatic creation (the Auto box) on, the guide makes a variable for every field of its dataset; with it off, you define the fields you need yourself.'
      'The update level of the guide is imposed on all of its variables.'
      'When more than 100 variables would be needed at once, automatic creation is turned off and you define the fields by hand.'
      'Guides are deleted and added again through the grid''s popup menu.'
      ''
      'Expression Variables'
      '--------------------'
      'Created from the popup menu of their list, one data type at a time. Change the name and type in the object inspector. The list shows the OnGetData handler that gives the variable its value.'
      ''
      'Total Variables'
      '---------------'
      'Made by dragging a variable (a defined field, an expression or a manual database variable) onto the total list. The total takes the update level of its base variable.'
      ''
      'Manual (Persistent) DB Variables'
      '--------------------------------'
      'For fields not known at design time. Made from the popup menu of their list, or by dragging fields from the automatic lists.'
      ''
      'Optimize Button'
      '---------------'
      'Removes unused guides and unused automatic variables. Use it last, and compile afterwards: variables used only in code are not detected.'
      ''
      'Zoom Buttons'
      '------------'
      'Enlarge one list at a time; the ''+'' glyph zooms a list, the ''-'' glyph restores the split. The window can be resized.'
      ''
      'Special Notations'
      '-----------------'
      '> (green) marks a variable that is used in the report.'
      '* (red) marks an unmatched update level, typically a total on another level than its variable.')
    ScrollBars = ssVertical
    TabOrder = 0
  end
  object Panel1: TPanel
    Left = 0
    Top = 413
    Width = 492
    Height = 40
    Align = alBottom
    TabOrder = 1
    object ExitButton: TButton
      Left = 400
      Top = 8
      Width = 75
      Height = 25
      Cancel = True
      Caption = 'E&xit'
      Default = True
      TabOrder = 0
      OnClick = ExitButtonClick
    end
  end
end
