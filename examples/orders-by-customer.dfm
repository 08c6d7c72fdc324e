object OrdersByCustomer: TForm
  Left = 0
  Top = 0
  Width = 900
  Height = 700
  Caption = 'OrdersByCustomer'
  PixelsPerInch = 96
  object SampleDb: TDatabase
    DatabaseName = 'sample.db'
  end
  object Orders: TQuery
    Database = SampleDb
    SQL.Strings = (
      'SELECT o.OrderNo, o.CustNo, c.Company, c.City, c.Country,'
      '  o.OrderDate, o.ShipVia, o.Freight,'
      '  (SELECT ROUND(SUM(l.Quantity * l.UnitPrice'
      '      * (1 - l.Discount)), 2)'
      '    FROM order_lines l WHERE l.OrderNo = o.OrderNo) AS Amount'
      'FROM orders o JOIN customers c ON c.CustNo = o.CustNo'
      'ORDER BY c.Company, o.OrderDate')
  end
  object OrdersSource: TDataSource
    DataSet = Orders
  end
  object OrderReport: TQorReport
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
    object OrderReportPage: TQorGrouppage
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
      Description = 'Orders by customer'
      CloseDataSet = False
      DataRange = drAllRecords
      OmitLastPgFt = False
      Detail = Detail
      Foot = ReportFoot
      PageHead = PageHead
      PageFoot = PageFoot
      RtfFile = ''
      DataSource = OrdersSource
      Order = 0
      object PageHead: TQorBand
        Left = 0
        Top = 0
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
          Caption = 'Orders by customer'
        end
        object OrderCaption: TQorTextLabel
          Left = 20
          Top = 34
          Width = 60
          Height = 20
          Row = 1
          Caption = 'Order'
        end
        object DateCaption: TQorTextLabel
          Left = 90
          Top = 34
          Width = 100
          Height = 20
          Row = 1
          Caption = 'Date'
        end
        object ShipCaption: TQorTextLabel
          Left = 200
          Top = 34
          Width = 100
          Height = 20
          Row = 1
          Caption = 'Shipped by'
        end
        object FreightCaption: TQorTextLabel
          Left = 330
          Top = 34
          Width = 90
          Height = 20
          Row = 1
          AlignHorizontal = laRight
          Caption = 'Freight'
        end
        object AmountCaption: TQorTextLabel
          Left = 440
          Top = 34
          Width = 120
          Height = 20
          Row = 1
          AlignHorizontal = laRight
          Caption = 'Amount'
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
        Top = 114
        Width = 855
        Height = 20
        Visible = True
        ParentColor = True
        TabOrder = 1
        Caption = ' '
        Stretch = False
        BandName = 'Detail'
        Updatelevel = DetailLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
        object OrderNo: TQorvarlabel
          Left = 20
          Top = 0
          Width = 60
          Height = 20
          Variable = varOrderNo
        end
        object OrderDate: TQorvarlabel
          Left = 90
          Top = 0
          Width = 100
          Height = 20
          Variable = varOrderDate
          DataFormat.DisplayFormat = 'yyyy-mm-dd'
        end
        object ShipVia: TQorvarlabel
          Left = 200
          Top = 0
          Width = 100
          Height = 20
          Variable = varShipVia
        end
        object Freight: TQorvarlabel
          Left = 330
          Top = 0
          Width = 90
          Height = 20
          AlignHorizontal = laRight
          Variable = varFreight
          DataFormat.DisplayFormat = '#,##0.00'
        end
        object Amount: TQorvarlabel
          Left = 440
          Top = 0
          Width = 120
          Height = 20
          AlignHorizontal = laRight
          Variable = varAmount
          DataFormat.DisplayFormat = '#,##0.00'
        end
      end
      object DetailLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object ReportFoot: TQorBand
        Left = 0
        Top = 243
        Width = 855
        Height = 40
        Visible = True
        ParentColor = True
        TabOrder = 2
        Caption = ' '
        Stretch = False
        BandName = 'Report Footer'
        Updatelevel = ReportFootLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btUnderLine
        KeepTogether = False
        Shade = spNone
        object ReportTotalCaption: TQorTextLabel
          Left = 20
          Top = 10
          Width = 100
          Height = 20
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'All customers'
        end
        object AllOrderCount: TQorTotalvarLabel
          Left = 130
          Top = 10
          Width = 40
          Height = 20
          TotalVariable = AmountTotal
          TotalType = ttCount
          DataFormat.DisplayFormat = '0'
        end
        object AllOrdersCaption: TQorTextLabel
          Left = 175
          Top = 10
          Width = 60
          Height = 20
          Caption = 'orders'
        end
        object ReportTotal: TQorTotalvarLabel
          Left = 440
          Top = 10
          Width = 120
          Height = 20
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          TotalVariable = AmountTotal
          DataFormat.DisplayFormat = '#,##0.00'
        end
      end
      object ReportFootLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object PageFoot: TQorBand
        Left = 0
        Top = 198
        Width = 855
        Height = 30
        Visible = True
        ParentColor = True
        TabOrder = 3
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
        Variable = varCustNo
        Header = CustomerGroupHeader
        Footer = CustomerGroupFooter
        Level = 0
      end
      object CustomerGroupHeader: TQorBand
        Left = 0
        Top = 71
        Width = 855
        Height = 28
        Visible = True
        ParentColor = True
        TabOrder = 4
        Caption = ' '
        Stretch = False
        BandName = 'CustomerGroup Header'
        Updatelevel = CustomerGroupHeaderLevel
        NewPage = False
        NewPageRepeat = True
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
        object Company: TQorvarlabel
          Left = 0
          Top = 4
          Width = 300
          Height = 22
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Variable = varCompany
        end
        object City: TQorvarlabel
          Left = 320
          Top = 4
          Width = 150
          Height = 22
          Variable = varCity
        end
      end
      object CustomerGroupHeaderLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        IsHeader = True
      end
      object CustomerGroupFooter: TQorBand
        Left = 0
        Top = 149
        Width = 855
        Height = 34
        Visible = True
        ParentColor = True
        TabOrder = 5
        Caption = ' '
        Stretch = False
        BandName = 'CustomerGroup Footer'
        Updatelevel = CustomerGroupFooterLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btUnderLine
        KeepTogether = False
        Shade = spNone
        object OrdersCaption: TQorTextLabel
          Left = 20
          Top = 6
          Width = 60
          Height = 20
          Caption = 'Orders'
        end
        object OrderCount: TQorTotalvarLabel
          Left = 90
          Top = 6
          Width = 40
          Height = 20
          TotalVariable = AmountTotal
          TotalType = ttCount
          DataFormat.DisplayFormat = '0'
        end
        object CustomerTotalCaption: TQorTextLabel
          Left = 200
          Top = 6
          Width = 200
          Height = 20
          Caption = 'Customer total'
        end
        object CustomerTotal: TQorTotalvarLabel
          Left = 440
          Top = 6
          Width = 120
          Height = 20
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          TotalVariable = AmountTotal
          DataFormat.DisplayFormat = '#,##0.00'
        end
      end
      object CustomerGroupFooterLevel: TQorLevel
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
        DataSource = OrdersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varCompany: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = CustomerGroupHeaderLevel
        DataField = 'Company'
        DataSource = OrdersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varCity: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = CustomerGroupHeaderLevel
        DataField = 'City'
        DataSource = OrdersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varOrderNo: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'OrderNo'
        DataSource = OrdersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varOrderDate: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'OrderDate'
        DataSource = OrdersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varShipVia: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'ShipVia'
        DataSource = OrdersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varFreight: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Freight'
        DataSource = OrdersSource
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
        DataSource = OrdersSource
        AutoVar = False
        ID = vidDBVar
      end
      object AmountTotal: TQorTotalvar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        Variable = varAmount
        AutoVar = False
        ID = vidTotalVar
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
    end
  end
end
