object OpenInvoices: TForm
  Left = 0
  Top = 0
  Width = 900
  Height = 700
  Caption = 'OpenInvoices'
  PixelsPerInch = 96
  object SampleDb: TDatabase
    DatabaseName = 'sample.db'
  end
  object Orders: TQuery
    Database = SampleDb
    SQL.Strings = (
      'SELECT o.OrderNo, o.OrderDate, o.ShipDate, o.ShipVia, o.Freight,'
      '  c.Company, c.Contact, c.City, c.Country,'
      '  o.Freight + COALESCE((SELECT SUM(ROUND(l.Quantity'
      '      * l.UnitPrice * (1 - l.Discount), 2))'
      '    FROM order_lines l WHERE l.OrderNo = o.OrderNo), 0)'
      '    AS Total'
      'FROM orders o JOIN customers c ON c.CustNo = o.CustNo'
      'WHERE o.Paid = 0'
      'ORDER BY o.OrderNo')
  end
  object OrdersSource: TDataSource
    DataSet = Orders
  end
  object Lines: TQuery
    Database = SampleDb
    SQL.Strings = (
      'SELECT l.LineNo, p.Name, l.Quantity, l.UnitPrice,'
      '  ROUND(l.Discount * 100) AS Discount,'
      '  ROUND(l.Quantity * l.UnitPrice * (1 - l.Discount), 2)'
      '    AS Amount'
      'FROM order_lines l JOIN products p ON p.ProductNo = l.ProductNo'
      'WHERE l.OrderNo = :OrderNo'
      'ORDER BY l.LineNo')
    DataSource = OrdersSource
  end
  object LinesSource: TDataSource
    DataSet = Lines
  end
  object InvoiceReport: TQorReport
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
    object InvoiceReportPage: TQorGrouppage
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
      Description = 'Open invoices'
      CloseDataSet = False
      DataRange = drAllRecords
      OmitLastPgFt = False
      Detail = Detail
      PageHead = PageHead
      PageFoot = PageFoot
      RtfFile = ''
      DataSource = OrdersSource
      Order = 0
      object PageHead: TQorBand
        Left = 0
        Top = 0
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
          Caption = 'Open invoices'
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
        Top = 55
        Width = 855
        Height = 90
        Visible = True
        ParentColor = True
        TabOrder = 1
        Caption = ' '
        Stretch = False
        BandName = 'Detail'
        Updatelevel = DetailLevel
        NewPage = False
        NewPageRepeat = True
        BorderType = btNone
        ReserveSpace.Band = LineBand
        ReserveSpace.BandCount = 2
        ReserveSpace.Space = 24
        KeepTogether = False
        Shade = spNone
        object InvoiceCaption: TQorTextLabel
          Left = 0
          Top = 10
          Width = 70
          Height = 24
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -16
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Invoice'
        end
        object OrderNo: TQorvarlabel
          Left = 70
          Top = 10
          Width = 80
          Height = 24
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -16
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Variable = varOrderNo
        end
        object Company: TQorvarlabel
          Left = 0
          Top = 40
          Width = 300
          Height = 20
          Row = 1
          Variable = varCompany
        end
        object Contact: TQorvarlabel
          Left = 0
          Top = 60
          Width = 300
          Height = 20
          Row = 2
          Variable = varContact
        end
        object City: TQorvarlabel
          Left = 320
          Top = 40
          Width = 150
          Height = 20
          Row = 1
          Variable = varCity
        end
        object Country: TQorvarlabel
          Left = 320
          Top = 60
          Width = 150
          Height = 20
          Row = 2
          Variable = varCountry
        end
        object DateCaption: TQorTextLabel
          Left = 480
          Top = 10
          Width = 80
          Height = 20
          Caption = 'Ordered'
        end
        object OrderDate: TQorvarlabel
          Left = 570
          Top = 10
          Width = 120
          Height = 20
          Variable = varOrderDate
          DataFormat.DisplayFormat = 'yyyy-mm-dd'
        end
        object ShipCaption: TQorTextLabel
          Left = 480
          Top = 30
          Width = 80
          Height = 20
          Row = 1
          Caption = 'Shipped'
        end
        object ShipDate: TQorvarlabel
          Left = 570
          Top = 30
          Width = 120
          Height = 20
          Row = 1
          Variable = varShipDate
          DataFormat.DisplayFormat = 'yyyy-mm-dd'
          DataFormat.SuppressNulls = True
        end
        object ViaCaption: TQorTextLabel
          Left = 480
          Top = 50
          Width = 80
          Height = 20
          Row = 2
          Caption = 'Ship via'
        end
        object ShipVia: TQorvarlabel
          Left = 570
          Top = 50
          Width = 120
          Height = 20
          Row = 2
          Variable = varShipVia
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
        Top = 321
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
      object LineBand: TQorSubDataBand
        Left = 0
        Top = 199
        Width = 855
        Height = 20
        Visible = True
        ParentColor = True
        TabOrder = 3
        Caption = ' '
        Stretch = False
        BandName = 'Line Band'
        Updatelevel = LineBandLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
        Band = Detail
        DataSource = LinesSource
        DataRange = drAllRecords
        CloseDataSet = False
        object LineNo: TQorvarlabel
          Left = 0
          Top = 0
          Width = 40
          Height = 20
          Variable = varLineLineNo
        end
        object ProductName: TQorvarlabel
          Left = 50
          Top = 0
          Width = 200
          Height = 20
          Variable = varLineName
        end
        object Quantity: TQorvarlabel
          Left = 260
          Top = 0
          Width = 80
          Height = 20
          AlignHorizontal = laRight
          Variable = varLineQuantity
        end
        object UnitPrice: TQorvarlabel
          Left = 350
          Top = 0
          Width = 100
          Height = 20
          AlignHorizontal = laRight
          Variable = varLineUnitPrice
          DataFormat.DisplayFormat = '#,##0.00'
        end
        object Discount: TQorvarlabel
          Left = 460
          Top = 0
          Width = 80
          Height = 20
          AlignHorizontal = laRight
          Variable = varLineDiscount
          DataFormat.DisplayFormat = '0 %'
        end
        object LineAmount: TQorvarlabel
          Left = 550
          Top = 0
          Width = 120
          Height = 20
          AlignHorizontal = laRight
          Variable = varLineAmount
          DataFormat.DisplayFormat = '#,##0.00'
        end
      end
      object LineBandLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object LineHead: TQorDataHeadBand
        Left = 0
        Top = 160
        Width = 855
        Height = 24
        Visible = True
        ParentColor = True
        TabOrder = 4
        Caption = ' '
        Stretch = False
        BandName = 'Line Head'
        NewPage = False
        NewPageRepeat = True
        BorderType = btUnderLine
        KeepTogether = False
        Shade = spNone
        Band = LineBand
        object LineCaption: TQorTextLabel
          Left = 0
          Top = 2
          Width = 40
          Height = 20
          Caption = 'Line'
        end
        object ProductCaption: TQorTextLabel
          Left = 50
          Top = 2
          Width = 200
          Height = 20
          Caption = 'Product'
        end
        object QuantityCaption: TQorTextLabel
          Left = 260
          Top = 2
          Width = 80
          Height = 20
          AlignHorizontal = laRight
          Caption = 'Quantity'
        end
        object PriceCaption: TQorTextLabel
          Left = 350
          Top = 2
          Width = 100
          Height = 20
          AlignHorizontal = laRight
          Caption = 'Unit price'
        end
        object DiscountCaption: TQorTextLabel
          Left = 460
          Top = 2
          Width = 80
          Height = 20
          AlignHorizontal = laRight
          Caption = 'Discount'
        end
        object LineAmountCaption: TQorTextLabel
          Left = 550
          Top = 2
          Width = 120
          Height = 20
          AlignHorizontal = laRight
          Caption = 'Amount'
        end
      end
      object LineFoot: TQorDataFootBand
        Left = 0
        Top = 234
        Width = 855
        Height = 72
        Visible = True
        ParentColor = True
        TabOrder = 5
        Caption = ' '
        Stretch = False
        BandName = 'Line Foot'
        Updatelevel = LineFootLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btUnderLine
        KeepTogether = False
        Shade = spNone
        Band = LineBand
        object LinesCaption: TQorTextLabel
          Left = 350
          Top = 4
          Width = 180
          Height = 20
          Caption = 'Total of the lines'
        end
        object LinesTotal: TQorTotalvarLabel
          Left = 550
          Top = 4
          Width = 120
          Height = 20
          TotalVariable = LineAmountTotal
          AutoLevel = False
          Level = DetailLevel
          DataFormat.DisplayFormat = '#,##0.00'
        end
        object FreightCaption: TQorTextLabel
          Left = 350
          Top = 24
          Width = 180
          Height = 20
          Row = 1
          Caption = 'Freight'
        end
        object Freight: TQorvarlabel
          Left = 550
          Top = 24
          Width = 120
          Height = 20
          Row = 1
          AlignHorizontal = laRight
          Variable = varFreight
          DataFormat.DisplayFormat = '#,##0.00'
        end
        object TotalCaption: TQorTextLabel
          Left = 350
          Top = 46
          Width = 180
          Height = 20
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Row = 2
          Caption = 'Invoice total'
        end
        object InvoiceTotal: TQorvarlabel
          Left = 550
          Top = 46
          Width = 120
          Height = 20
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clWindowText
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Row = 2
          AlignHorizontal = laRight
          Variable = varTotal
          DataFormat.DisplayFormat = '#,##0.00'
        end
      end
      object LineFootLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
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
      object varCompany: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'Company'
        DataSource = OrdersSource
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
        UpdateLevel = DetailLevel
        DataField = 'City'
        DataSource = OrdersSource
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
      object varShipDate: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataField = 'ShipDate'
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
      object varLineLineNo: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LineBandLevel
        DataField = 'LineNo'
        DataSource = LinesSource
        AutoVar = False
        ID = vidDBVar
      end
      object varLineName: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LineBandLevel
        DataField = 'Name'
        DataSource = LinesSource
        AutoVar = False
        ID = vidDBVar
      end
      object varLineQuantity: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LineBandLevel
        DataField = 'Quantity'
        DataSource = LinesSource
        AutoVar = False
        ID = vidDBVar
      end
      object varLineUnitPrice: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LineBandLevel
        DataField = 'UnitPrice'
        DataSource = LinesSource
        AutoVar = False
        ID = vidDBVar
      end
      object varLineDiscount: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LineBandLevel
        DataField = 'Discount'
        DataSource = LinesSource
        AutoVar = False
        ID = vidDBVar
      end
      object varLineAmount: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LineBandLevel
        DataField = 'Amount'
        DataSource = LinesSource
        AutoVar = False
        ID = vidDBVar
      end
      object LineAmountTotal: TQorTotalvar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LineBandLevel
        Variable = varLineAmount
        AutoVar = False
        ID = vidTotalVar
      end
      object varFreight: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LineFootLevel
        DataField = 'Freight'
        DataSource = OrdersSource
        AutoVar = False
        ID = vidDBVar
      end
      object varTotal: TQorDBVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LineFootLevel
        DataField = 'Total'
        DataSource = OrdersSource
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
    end
  end
end
