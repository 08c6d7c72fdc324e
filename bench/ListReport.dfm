object BenchList: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Caption = 'BenchList'
  PixelsPerInch = 96
  object BenchDb: TDatabase
    DatabaseName = 'bench.db'
  end
  object Rows: TQuery
    Database = BenchDb
    SQL.Strings = (
      'SELECT Id, Name, City, Amount FROM bench_rows ORDER BY Id')
  end
  object RowsSource: TDataSource
    DataSet = Rows
  end
  object ListReport: TQorReport
    Left = 0
    Top = 0
    Width = 400
    Height = 200
    Visible = False
    TabOrder = 0
    Minimized = False
    Prompt = False
    AutoRun = False
    SuppressStatus = True
    PixelsPerInch = 96
    STop = 0
    SLeft = 0
    SWidth = 800
    SHeight = 400
    MTop = 0
    MLeft = 0
    SAlign = alNone
    Version = vKem1_0
    object ListPage: TQorGrouppage
      Left = 0
      Top = 0
      Width = 864
      Height = 400
      ParentFont = False
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Arial'
      Font.Style = []
      ParentColor = False
      Color = clWhite
      TabOrder = 0
      TwoPass = True
      ClipLabels = False
      PageSetup.Size = psA4
      PageSetup.Height = 11.692913385826772
      PageSetup.Width = 8.267716535433072
      BorderType = btNone
      KemFileName = ''
      Description = 'Customer list'
      CloseDataSet = False
      DataRange = drAllRecords
      OmitLastPgFt = False
      Detail = Detail
      PageHead = PageHead
      PageFoot = PageFoot
      RtfFile = ''
      DataSource = RowsSource
      Order = 0
      object PageHead: TQorBand
        Left = 0
        Top = 0
        Width = 698
        Height = 40
        Visible = True
        ParentColor = True
        TabOrder = 0
        Caption = ' '
        Stretch = False
        BandName = ''
        Updatelevel = PageHeadLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
        object Title: TQorTextLabel
          Left = 0
          Top = 0
          Width = 300
          Height = 40
          Caption = 'Customer list'
        end
      end
      object PageHeadLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object Detail: TQorBand
        Left = 0
        Top = 56
        Width = 698
        Height = 17
        Visible = True
        ParentColor = True
        TabOrder = 1
        Caption = ' '
        Stretch = False
        BandName = ''
        Updatelevel = DetailLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
        object Id: TQorvarlabel
          Left = 0
          Top = 0
          Width = 80
          Height = 17
          Variable = varId
        end
        object Name: TQorvarlabel
          Left = 90
          Top = 0
          Width = 260
          Height = 17
          Variable = varName
        end
        object City: TQorvarlabel
          Left = 360
          Top = 0
          Width = 180
          Height = 17
          Variable = varCity
        end
        object Amount: TQorvarlabel
          Left = 550
          Top = 0
          Width = 100
          Height = 17
          Variable = varAmount
        end
      end
      object DetailLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object PageFoot: TQorBand
        Left = 0
        Top = 90
        Width = 698
        Height = 24
        Visible = True
        ParentColor = True
        TabOrder = 2
        Caption = ' '
        Stretch = False
        BandName = ''
        Updatelevel = PageFootLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
        object PageNumber: TQorvarlabel
          Left = 0
          Top = 0
          Width = 200
          Height = 24
          Variable = PageOfPagesVar
        end
      end
      object PageFootLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object varId: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Id'
        DataSource = RowsSource
        AutoVar = False
        ID = vidDBVar
      end
      object varName: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Name'
        DataSource = RowsSource
        AutoVar = False
        ID = vidDBVar
      end
      object varCity: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'City'
        DataSource = RowsSource
        AutoVar = False
        ID = vidDBVar
      end
      object varAmount: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Amount'
        DataSource = RowsSource
        AutoVar = False
        ID = vidDBVar
      end
      object PageOfPagesVar: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = PageFootLevel
        DataType = dtypeString
        OnGetData = PageOfPages
        AutoVar = False
        ID = vidExprVar
      end
    end
  end
end
