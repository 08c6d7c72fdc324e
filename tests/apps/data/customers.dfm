object CustomerList: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  Caption = 'CustomerList'
  PixelsPerInch = 96
  object SampleDb: TDatabase
    DatabaseName = 'sample.db'
  end
  object Customers: TQuery
    Database = SampleDb
    SQL.Strings = (
      'SELECT CustNo, Company FROM customers ORDER BY CustNo')
  end
  object CustomersSource: TDataSource
    DataSet = Customers
  end
  object Report1: TQorReport
    Left = 0
    Top = 0
    Width = 400
    Height = 200
    Visible = False
    TabOrder = 0
    Minimized = False
    Prompt = True
    AutoRun = False
    SuppressStatus = False
    PixelsPerInch = 96
    STop = 0
    SLeft = 0
    SWidth = 800
    SHeight = 400
    MTop = 0
    MLeft = 0
    SAlign = alNone
    Version = vKem1_0
    object Page1: TQorGrouppage
      Left = 0
      Top = 0
      Width = 864
      Height = 400
      ParentColor = False
      Color = clWhite
      TabOrder = 0
      ClipLabels = False
      PageSetup.Size = psCustom
      PageSetup.Height = 3.0
      PageSetup.Width = 3.0
      BorderType = btNone
      KemFileName = ''
      Description = ''
      CloseDataSet = False
      DataRange = drAllRecords
      OmitLastPgFt = False
      Detail = Detail1
      PageHead = PageHead1
      PageFoot = PageFoot1
      RtfFile = ''
      DataSource = CustomersSource
      Order = 0
      object PageHead1: TQorBand
        Left = 0
        Top = 0
        Width = 185
        Height = 30
        Visible = True
        ParentColor = True
        TabOrder = 0
        Caption = ' '
        Stretch = False
        BandName = ''
        Updatelevel = PageHead1Level
        NewPage = False
        NewPageRepeat = False
        BorderType = btSingle
        KeepTogether = False
        Shade = spNone
        object Title1: TQorTextLabel
          Left = 4
          Top = 4
          Width = 120
          Height = 20
          Caption = 'Customers'
        end
      end
      object PageHead1Level: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object Detail1: TQorBand
        Left = 0
        Top = 0
        Width = 185
        Height = 30
        Visible = True
        ParentColor = True
        TabOrder = 1
        Caption = ' '
        Stretch = False
        BandName = ''
        Updatelevel = Detail1Level
        NewPage = False
        NewPageRepeat = False
        BorderType = btSingle
        KeepTogether = False
        Shade = spNone
        object CustNoLabel1: TQorvarlabel
          Left = 4
          Top = 4
          Width = 120
          Height = 20
          Variable = CustNoVar1
        end
      end
      object Detail1Level: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object PageFoot1: TQorBand
        Left = 0
        Top = 0
        Width = 185
        Height = 20
        Visible = True
        ParentColor = True
        TabOrder = 2
        Caption = ' '
        Stretch = False
        BandName = ''
        Updatelevel = PageFoot1Level
        NewPage = False
        NewPageRepeat = False
        BorderType = btSingle
        KeepTogether = False
        Shade = spNone
      end
      object PageFoot1Level: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object CustNoVar1: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = Detail1Level
        DataField = 'CustNo'
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
    end
  end
  object Report2: TQorReport
    Left = 0
    Top = 0
    Width = 400
    Height = 200
    Visible = False
    TabOrder = 1
    Minimized = False
    Prompt = True
    AutoRun = False
    SuppressStatus = False
    PixelsPerInch = 96
    STop = 0
    SLeft = 0
    SWidth = 800
    SHeight = 400
    MTop = 0
    MLeft = 0
    SAlign = alNone
    Version = vKem1_0
    object Page2: TQorGrouppage
      Left = 0
      Top = 0
      Width = 864
      Height = 400
      ParentColor = False
      Color = clWhite
      TabOrder = 0
      ClipLabels = False
      PageSetup.Size = psCustom
      PageSetup.Height = 3.0
      PageSetup.Width = 3.0
      BorderType = btNone
      KemFileName = ''
      Description = ''
      CloseDataSet = False
      DataRange = drAllRecords
      OmitLastPgFt = False
      Detail = Detail2
      PageHead = PageHead2
      PageFoot = PageFoot2
      RtfFile = ''
      DataSource = CustomersSource
      Order = 0
      object PageHead2: TQorBand
        Left = 0
        Top = 0
        Width = 185
        Height = 30
        Visible = True
        ParentColor = True
        TabOrder = 0
        Caption = ' '
        Stretch = False
        BandName = ''
        Updatelevel = PageHead2Level
        NewPage = False
        NewPageRepeat = False
        BorderType = btSingle
        KeepTogether = False
        Shade = spNone
      end
      object PageHead2Level: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object Detail2: TQorBand
        Left = 0
        Top = 0
        Width = 185
        Height = 60
        Visible = True
        ParentColor = True
        TabOrder = 1
        Caption = ' '
        Stretch = False
        BandName = ''
        Updatelevel = Detail2Level
        NewPage = False
        NewPageRepeat = False
        BorderType = btSingle
        KeepTogether = False
        Shade = spNone
      end
      object Detail2Level: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object PageFoot2: TQorBand
        Left = 0
        Top = 0
        Width = 185
        Height = 20
        Visible = True
        ParentColor = True
        TabOrder = 2
        Caption = ' '
        Stretch = False
        BandName = ''
        Updatelevel = PageFoot2Level
        NewPage = False
        NewPageRepeat = False
        BorderType = btSingle
        KeepTogether = False
        Shade = spNone
      end
      object PageFoot2Level: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object CustNoVar2: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = Detail2Level
        DataField = 'CustNo'
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
    end
  end
end
