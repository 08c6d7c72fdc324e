object CustomerList: TForm
  Left = 0
  Top = 0
  Width = 900
  Height = 700
  Caption = 'CustomerList'
  PixelsPerInch = 96
  object SampleDb: TDatabase
    DatabaseName = 'sample.db'
  end
  object Customers: TQuery
    Database = SampleDb
    SQL.Strings = (
      'SELECT CustNo, Company, Contact, City, Country, Phone,'
      '  CreditLimit, Since, Active'
      'FROM customers'
      'ORDER BY Company')
  end
  object CustomersSource: TDataSource
    DataSet = Customers
  end
  object CustomerReport: TQorReport
    Left = 0
    Top = 0
    Width = 860
    Height = 620
    Visible = False
    TabOrder = 0
    Minimized = False
    Prompt = False
    AutoRun = False
    SuppressStatus = False
    PixelsPerInch = 96
    STop = 0
    SLeft = 0
    SWidth = 860
    SHeight = 620
    MTop = 0
    MLeft = 0
    SAlign = alNone
    Version = vKem1_0
    object CustomerReportPage: TQorGrouppage
      Left = 35
      Top = 55
      Width = 805
      Height = 545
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
      Head = ReportHead
      Detail = Detail
      Foot = ReportFoot
      PageHead = PageHead
      PageFoot = PageFoot
      RtfFile = ''
      DataSource = CustomersSource
      Order = 0
      object PageHead: TQorBand
        Left = 0
        Top = 20
        Width = 855
        Height = 56
        Visible = True
        ParentColor = True
        TabOrder = 0
        Caption = ' '
        Stretch = False
        BandName = 'Page Header'
        Updatelevel = PageHeadLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btUnderLine
        KeepTogether = False
        Shade = spNone
        object Title: TQorTextLabel
          Left = 0
          Top = 0
          Width = 300
          Height = 28
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -19
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Customer list'
        end
        object NoCaption: TQorTextLabel
          Left = 0
          Top = 34
          Width = 50
          Height = 20
          Row = 1
          Caption = 'No.'
        end
        object CompanyCaption: TQorTextLabel
          Left = 60
          Top = 34
          Width = 300
          Height = 20
          Row = 1
          Caption = 'Company, contact and address'
        end
        object PhoneCaption: TQorTextLabel
          Left = 380
          Top = 34
          Width = 160
          Height = 20
          Row = 1
          Caption = 'Phone'
        end
        object CreditCaption: TQorTextLabel
          Left = 560
          Top = 34
          Width = 110
          Height = 20
          Row = 1
          AlignHorizontal = laRight
          Caption = 'Credit limit'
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
        Top = 91
        Width = 855
        Height = 80
        Visible = True
        ParentColor = True
        TabOrder = 1
        Caption = ' '
        Stretch = False
        BandName = 'Detail'
        Updatelevel = DetailLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btUnderLine
        KeepTogether = False
        Shade = spNone
        object CustNo: TQorvarlabel
          Left = 0
          Top = 0
          Width = 50
          Height = 20
          Variable = varCustNo
        end
        object Company: TQorvarlabel
          Left = 60
          Top = 0
          Width = 300
          Height = 20
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Variable = varCompany
        end
        object Contact: TQorvarlabel
          Left = 60
          Top = 20
          Width = 300
          Height = 20
          Row = 1
          Variable = varContact
        end
        object City: TQorvarlabel
          Left = 60
          Top = 40
          Width = 150
          Height = 20
          Row = 2
          Variable = varCity
        end
        object Country: TQorvarlabel
          Left = 220
          Top = 40
          Width = 140
          Height = 20
          Row = 2
          Variable = varCountry
        end
        object Phone: TQorvarlabel
          Left = 380
          Top = 0
          Width = 160
          Height = 20
          Variable = varPhone
        end
        object Since: TQorvarlabel
          Left = 380
          Top = 20
          Width = 160
          Height = 20
          Row = 1
          Variable = varSince
          DataFormat.DisplayFormat = '''customer since'' yyyy-mm-dd'
        end
        object Active: TQorvarlabel
          Left = 380
          Top = 40
          Width = 160
          Height = 20
          Row = 2
          Variable = varActive
          DataFormat.DisplayFormat = 'active;inactive'
        end
        object CreditLimit: TQorvarlabel
          Left = 560
          Top = 0
          Width = 110
          Height = 20
          AlignHorizontal = laRight
          Variable = varCreditLimit
          DataFormat.DisplayFormat = '#,##0.00'
          DataFormat.SuppressNulls = True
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
        Top = 186
        Width = 855
        Height = 30
        Visible = True
        ParentColor = True
        TabOrder = 2
        Caption = ' '
        Stretch = False
        BandName = 'Page Footer'
        Updatelevel = PageFootLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
        object PageNumber: TQorvarlabel
          Left = 498
          Top = 6
          Width = 200
          Height = 20
          AlignHorizontal = laRight
          Variable = PageOfPagesVar
        end
      end
      object PageFootLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object varCustNo: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'CustNo'
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varCompany: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Company'
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varContact: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Contact'
        DataSource = CustomersSource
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
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varCountry: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Country'
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varPhone: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Phone'
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varSince: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Since'
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varActive: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Active'
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varCreditLimit: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'CreditLimit'
        DataSource = CustomersSource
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
      object ReportHead: TQorBand
        Left = 0
        Top = 0
        Width = 855
        Height = 5
        Visible = False
        ParentColor = True
        TabOrder = 3
        Caption = ' '
        Stretch = False
        BandName = 'Report Header'
        Updatelevel = ReportHeadLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
      end
      object ReportHeadLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object ReportFoot: TQorBand
        Left = 0
        Top = 231
        Width = 855
        Height = 5
        Visible = False
        ParentColor = True
        TabOrder = 4
        Caption = ' '
        Stretch = False
        BandName = 'Report Footer'
        Updatelevel = ReportFootLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
      end
      object ReportFootLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
    end
  end
end
