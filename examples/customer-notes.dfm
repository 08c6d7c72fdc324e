object CustomerNotes: TForm
  Left = 0
  Top = 0
  Width = 900
  Height = 700
  Caption = 'CustomerNotes'
  PixelsPerInch = 96
  object SampleDb: TDatabase
    DatabaseName = 'sample.db'
  end
  object Customers: TQuery
    Database = SampleDb
    SQL.Strings = (
      'SELECT c.Company, c.Contact,'
      '  c.City || '', '' || c.Country AS Place,'
      '  c.Company || '' has been a customer since '''
      '    || strftime(''%Y'', c.Since) || ''. '''
      '    || CASE WHEN c.Active THEN ''The account is active'''
      '       ELSE ''The account is closed'' END'
      '    || CASE WHEN c.CreditLimit IS NULL'
      '       THEN '' and has no credit limit.'''
      '       ELSE '' with a credit limit of '''
      '         || printf(''%.2f'', c.CreditLimit) || ''.'' END'
      '    || char(10) || char(10)'
      '    || COALESCE((SELECT'
      '         group_concat(Story, char(10) || char(10))'
      '       FROM (SELECT ''Order '' || o.OrderNo'
      '           || '' was placed on '' || date(o.OrderDate)'
      '           || CASE WHEN o.ShipDate IS NULL'
      '              THEN '' and has not been shipped yet'''
      '              ELSE '' and went by '' || lower(o.ShipVia)'
      '                || '' on '' || o.ShipDate END'
      '           || '', freight '' || printf(''%.2f'', o.Freight)'
      '           || ''; it is '' || CASE WHEN o.Paid THEN ''paid'''
      '              ELSE ''not paid yet'' END'
      '           || ''. It holds '''
      '           || (SELECT group_concat(Item, ''; '')'
      '             FROM (SELECT l.Quantity || '' x '' || p.Name'
      '                 || '' at '' || printf(''%.2f'', l.UnitPrice)'
      '                 || CASE WHEN l.Discount > 0 THEN '' less '''
      '                   || CAST(ROUND(l.Discount * 100) AS INTEGER)'
      '                   || '' %'' ELSE '''' END AS Item'
      '               FROM order_lines l'
      '               JOIN products p ON p.ProductNo = l.ProductNo'
      '               WHERE l.OrderNo = o.OrderNo'
      '               ORDER BY l.LineNo))'
      '           || ''.'' AS Story'
      '         FROM orders o WHERE o.CustNo = c.CustNo'
      '         ORDER BY o.OrderDate)),'
      '       ''No orders yet.'') AS Notes'
      'FROM customers c'
      'ORDER BY c.Company')
  end
  object CustomersSource: TDataSource
    DataSet = Customers
  end
  object NotesReport: TQorReport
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
    object NotesReportPage: TQorGrouppage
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
      ClipLabels = False
      PageSetup.Size = psA4
      PageSetup.Height = 11.692913385826772
      PageSetup.Width = 8.267716535433072
      BorderType = btNone
      KemFileName = ''
      Description = 'Customer notes'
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
        Height = 40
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
          Caption = 'Customer notes'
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
        Top = 122
        Width = 855
        Height = 52
        Visible = True
        ParentColor = True
        TabOrder = 1
        Caption = ' '
        Stretch = True
        BandName = 'Detail'
        Updatelevel = DetailLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btUnderLine
        KeepTogether = False
        Shade = spNone
        object Notes: TQorvarlabel
          Left = 20
          Top = 2
          Width = 678
          Height = 40
          AlignVertical = laTop
          WrapText = True
          Stretch = True
          WrapHeightPercent = 125
          SuppressWhiteSpace = True
          Variable = varNotes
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
        Top = 189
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
          Variable = PageNumberVar
          DataFormat.DisplayFormat = '"Page "0'
        end
      end
      object PageFootLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object CustomerGroup: TQorGroup
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Variable = varCompany
        Header = CustomerHeader
        Level = 0
      end
      object CustomerHeader: TQorBand
        Left = 0
        Top = 75
        Width = 855
        Height = 32
        Visible = True
        ParentColor = True
        TabOrder = 3
        Caption = ' '
        Stretch = False
        BandName = 'CustomerGroup Header'
        Updatelevel = CustomerHeaderLevel
        NewPage = False
        NewPageRepeat = True
        BorderType = btNone
        ReserveSpace.Space = 60
        KeepTogether = False
        Shade = spNone
        object Company: TQorvarlabel
          Left = 0
          Top = 8
          Width = 280
          Height = 20
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Variable = varHeaderCompany
        end
        object Contact: TQorvarlabel
          Left = 290
          Top = 8
          Width = 170
          Height = 20
          Variable = varContact
        end
        object Place: TQorvarlabel
          Left = 470
          Top = 8
          Width = 228
          Height = 20
          AlignHorizontal = laRight
          Variable = varPlace
        end
      end
      object CustomerHeaderLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        IsHeader = True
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
      object varHeaderCompany: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = CustomerHeaderLevel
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
        UpdateLevel = CustomerHeaderLevel
        DataField = 'Contact'
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varPlace: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = CustomerHeaderLevel
        DataField = 'Place'
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varNotes: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Notes'
        DataSource = CustomersSource
        AutoVar = False
        ID = vidDBVar
      end
      object PageNumberVar: TQorPageVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = PageHeadLevel
        AutoVar = False
        ID = vidPageVar
      end
      object ReportHead: TQorBand
        Left = 0
        Top = 0
        Width = 855
        Height = 5
        Visible = False
        ParentColor = True
        TabOrder = 4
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
        Top = 234
        Width = 855
        Height = 5
        Visible = False
        ParentColor = True
        TabOrder = 5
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
