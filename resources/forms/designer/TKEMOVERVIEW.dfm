object KemOverview: TKemOverview
  Left = 0
  Top = 0
  Width = 840
  Height = 640
  Caption = 'Overview'
  PixelsPerInch = 96
  object QorReport1: TQorReport
    Left = 0
    Top = 0
    Width = 816
    Height = 600
    Visible = False
    Prompt = False
    AutoRun = False
    SuppressStatus = True
    PixelsPerInch = 96
    OnBeforePrint = QorReport1BeforePrint
    object ReportPage: TQorGrouppage
      Left = 0
      Top = 0
      Width = 816
      Height = 1056
      ParentFont = False
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clBlack
      Font.Height = -11
      Font.Name = 'Arial'
      Font.Style = []
      ParentColor = False
      Color = clWhite
      PageSetup.Size = psLetter
      PageSetup.Orientation = poPortrait
      PageSetup.Height = 11
      PageSetup.Width = 8.5
      PageSetup.TopMargin = 0.5
      PageSetup.BottomMargin = 0.5
      PageSetup.LeftMargin = 0.5
      PageSetup.RightMargin = 0.5
      PageSetup.Destination = destScreen
      PageSetup.PreviewSettings.ModalPreview = mpModal
      Description = 'KEM Overview Report'
      Head = ReportHeader
      Detail = DetailBand
      Foot = ReportFooter
      PageHead = PageHeader
      PageFoot = PageFooter
      OnDataStart = ReportPageDataStart
      OnDataSkip = ReportPageDataSkip
      OnAfterDataSkip = ReportPageAfterDataSkip
      object ReportHeader: TQorBand
        Left = 0
        Top = 0
        Width = 720
        Height = 10
        BandName = 'Report Header'
        Updatelevel = HeadLevel
        Visible = False
      end
      object PageHeader: TQorBand
        Left = 0
        Top = 10
        Width = 720
        Height = 88
        BandName = 'Page Header'
        Updatelevel = PageHeadLevel
        BorderType = btUnderLine
        object lblTitle: TQorTextLabel
          Left = 200
          Top = 0
          Width = 320
          Height = 22
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -16
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = 'Report Overview Documentation'
          AlignHorizontal = laCenter
        end
        object lblKemVersion: TQorTextLabel
          Left = 100
          Top = 28
          Width = 80
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Kem Version'
        end
        object varKemVersion: TQorvarlabel
          Left = 184
          Top = 28
          Width = 200
          Height = 16
          Variable = KemVersion
        end
        object lblForm: TQorTextLabel
          Left = 100
          Top = 46
          Width = 80
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Form'
        end
        object varReportOwner: TQorvarlabel
          Left = 184
          Top = 46
          Width = 200
          Height = 16
          Variable = ReportOwner
        end
        object lblReportDesc: TQorTextLabel
          Left = 100
          Top = 64
          Width = 120
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Report Description'
        end
        object varReportDesc: TQorvarlabel
          Left = 224
          Top = 64
          Width = 300
          Height = 16
          Variable = ReportDesc
        end
        object varRunDate: TQorvarlabel
          Left = 560
          Top = 28
          Width = 160
          Height = 16
          Variable = svarDateTime
          DataFormat.DisplayFormat = 'yyyy-mm-dd'
          AlignHorizontal = laRight
        end
        object varRunTime: TQorvarlabel
          Left = 560
          Top = 46
          Width = 160
          Height = 16
          Variable = svarDateTime
          DataFormat.DisplayFormat = 'hh:mm:ss'
          AlignHorizontal = laRight
        end
        object lblPage: TQorTextLabel
          Left = 600
          Top = 64
          Width = 60
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Page'
        end
        object varPage: TQorvarlabel
          Left = 660
          Top = 64
          Width = 60
          Height = 16
          Variable = svarPage
          AlignHorizontal = laRight
        end
        object LogoShape: TQorShape
          Left = 0
          Top = 24
          Width = 80
          Height = 40
          ShapeType = sstRoundRect
          Pen.Color = clRed
          Pen.Width = 2
        end
        object LogoKem: TQorTextLabel
          Left = 8
          Top = 28
          Width = 64
          Height = 18
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clRed
          Font.Height = -15
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'KEM'
          AlignHorizontal = laCenter
        end
        object LogoReports: TQorTextLabel
          Left = 8
          Top = 46
          Width = 64
          Height = 14
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clRed
          Font.Height = -10
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Reports'
          AlignHorizontal = laCenter
        end
      end
      object Setup: TQorSubBand
        Left = 0
        Top = 100
        Width = 720
        Height = 204
        BandName = 'Setup'
        Updatelevel = PageHeadLevel
        Band = PageHeader
        Above = False
        Order = 1
        OnPrintWhen = SetupPrintWhen
        object lblSetupTitle: TQorTextLabel
          Left = 0
          Top = 0
          Width = 300
          Height = 20
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = 'Page Setup Information'
        end
        object lblMargins: TQorTextLabel
          Left = 0
          Top = 24
          Width = 70
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Margins'
        end
        object lblMarginTop: TQorTextLabel
          Left = 72
          Top = 24
          Width = 46
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Top'
        end
        object varMarginTop: TQorvarlabel
          Left = 120
          Top = 24
          Width = 50
          Height = 16
          Variable = MarginTop
          DataFormat.DisplayFormat = '0.00'
        end
        object lblMarginLeft: TQorTextLabel
          Left = 172
          Top = 24
          Width = 46
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Left'
        end
        object varMarginLeft: TQorvarlabel
          Left = 220
          Top = 24
          Width = 50
          Height = 16
          Variable = MarginLeft
          DataFormat.DisplayFormat = '0.00'
        end
        object lblMarginBottom: TQorTextLabel
          Left = 272
          Top = 24
          Width = 46
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Bottom'
        end
        object varMarginBottom: TQorvarlabel
          Left = 320
          Top = 24
          Width = 50
          Height = 16
          Variable = MarginBottom
          DataFormat.DisplayFormat = '0.00'
        end
        object lblMarginRight: TQorTextLabel
          Left = 372
          Top = 24
          Width = 46
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Right'
        end
        object varMarginRight: TQorvarlabel
          Left = 420
          Top = 24
          Width = 50
          Height = 16
          Variable = MarginRight
          DataFormat.DisplayFormat = '0.00'
        end
        object lblSource: TQorTextLabel
          Left = 0
          Top = 44
          Width = 70
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Source'
        end
        object varSource: TQorvarlabel
          Left = 72
          Top = 44
          Width = 130
          Height = 16
          Variable = PaperSource
        end
        object lblSize: TQorTextLabel
          Left = 210
          Top = 44
          Width = 40
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Size'
        end
        object varPaperWidth: TQorvarlabel
          Left = 252
          Top = 44
          Width = 50
          Height = 16
          Variable = PaperWidth
          DataFormat.DisplayFormat = '0.00'
          AlignHorizontal = laRight
        end
        object lblSizeX: TQorTextLabel
          Left = 304
          Top = 44
          Width = 14
          Height = 16
          Caption = 'X'
          AlignHorizontal = laCenter
        end
        object varPaperHeight: TQorvarlabel
          Left = 320
          Top = 44
          Width = 50
          Height = 16
          Variable = PaperHeight
          DataFormat.DisplayFormat = '0.00'
        end
        object lblOrientation: TQorTextLabel
          Left = 400
          Top = 44
          Width = 80
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Orientation'
        end
        object varOrientation: TQorvarlabel
          Left = 482
          Top = 44
          Width = 120
          Height = 16
          Variable = PrintOrientation
        end
        object lblFormName: TQorTextLabel
          Left = 0
          Top = 64
          Width = 70
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'FormName'
        end
        object varFormName: TQorvarlabel
          Left = 72
          Top = 64
          Width = 130
          Height = 16
          Variable = PrintFormName
        end
        object lblDestination: TQorTextLabel
          Left = 210
          Top = 64
          Width = 80
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Destination'
        end
        object varDestination: TQorvarlabel
          Left = 292
          Top = 64
          Width = 100
          Height = 16
          Variable = PrintDest
        end
        object lblTrueType: TQorTextLabel
          Left = 400
          Top = 64
          Width = 110
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'TrueTypeOptions'
        end
        object varTrueType: TQorvarlabel
          Left = 512
          Top = 64
          Width = 110
          Height = 16
          Variable = PrintTTOption
        end
        object lblUnits: TQorTextLabel
          Left = 0
          Top = 84
          Width = 70
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Units'
        end
        object varUnits: TQorvarlabel
          Left = 72
          Top = 84
          Width = 130
          Height = 16
          Variable = PrintUnits
        end
        object lblDuplex: TQorTextLabel
          Left = 210
          Top = 84
          Width = 50
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Duplex'
        end
        object varDuplex: TQorvarlabel
          Left = 262
          Top = 84
          Width = 130
          Height = 16
          Variable = PrintDuplex
        end
        object lblCopies: TQorTextLabel
          Left = 400
          Top = 84
          Width = 50
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Copies'
        end
        object varCopies: TQorvarlabel
          Left = 452
          Top = 84
          Width = 40
          Height = 16
          Variable = PrintCopies
        end
        object lblRange: TQorTextLabel
          Left = 500
          Top = 84
          Width = 46
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Range'
        end
        object varRangeStart: TQorvarlabel
          Left = 548
          Top = 84
          Width = 50
          Height = 16
          Variable = PrintRangeStart
        end
        object lblRangeTo: TQorTextLabel
          Left = 600
          Top = 84
          Width = 24
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'To'
        end
        object varRangeEnd: TQorvarlabel
          Left = 626
          Top = 84
          Width = 50
          Height = 16
          Variable = PrintRangeEnd
        end
        object chkAdjustMargins: TQorCheckLabel
          Left = 0
          Top = 106
          Width = 14
          Height = 14
          Variable = PrintAdjMargins
        end
        object lblAdjustMargins: TQorTextLabel
          Left = 18
          Top = 104
          Width = 110
          Height = 16
          Caption = 'AdjustMargins'
        end
        object chkColor: TQorCheckLabel
          Left = 136
          Top = 106
          Width = 14
          Height = 14
          Variable = PrintColor
        end
        object lblColor: TQorTextLabel
          Left = 154
          Top = 104
          Width = 60
          Height = 16
          Caption = 'Color'
        end
        object chkCollatedCopies: TQorCheckLabel
          Left = 222
          Top = 106
          Width = 14
          Height = 14
          Variable = PrintCollated
        end
        object lblCollatedCopies: TQorTextLabel
          Left = 240
          Top = 104
          Width = 120
          Height = 16
          Caption = 'CollatedCopies'
        end
        object chkDirectPrint: TQorCheckLabel
          Left = 368
          Top = 106
          Width = 14
          Height = 14
          Variable = PrintDirect
        end
        object lblDirectPrint: TQorTextLabel
          Left = 386
          Top = 104
          Width = 100
          Height = 16
          Caption = 'DirectPrint'
        end
        object chkTextDriverCompatibility: TQorCheckLabel
          Left = 494
          Top = 106
          Width = 14
          Height = 14
          Variable = PrintTextComp
        end
        object lblTextDriverCompatibility: TQorTextLabel
          Left = 512
          Top = 104
          Width = 180
          Height = 16
          Caption = 'TextDriverCompatibility'
        end
        object DataSourceFrame: TQorShape
          Left = 0
          Top = 128
          Width = 250
          Height = 50
          ShapeType = sstRectangle
        end
        object lblDataSource: TQorTextLabel
          Left = 8
          Top = 134
          Width = 100
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'DataSource'
        end
        object varDataSource: TQorvarlabel
          Left = 8
          Top = 154
          Width = 230
          Height = 16
          Variable = DetailDataSource
        end
        object PreviewFrame: TQorShape
          Left = 270
          Top = 128
          Width = 450
          Height = 70
          ShapeType = sstRectangle
          Brush.Color = clSilver
        end
        object lblPreviewSettings: TQorTextLabel
          Left = 278
          Top = 132
          Width = 200
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'PreviewSettings'
        end
        object lblFormStyle: TQorTextLabel
          Left = 278
          Top = 150
          Width = 76
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'FormStyle'
        end
        object varFormStyle: TQorvarlabel
          Left = 356
          Top = 150
          Width = 120
          Height = 16
          Variable = PreviewFormStyle
        end
        object lblModalPreview: TQorTextLabel
          Left = 500
          Top = 150
          Width = 90
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'ModalPreview'
        end
        object varModalPreview: TQorvarlabel
          Left = 592
          Top = 150
          Width = 120
          Height = 16
          Variable = PreviewModal
        end
        object lblPreviewOwner: TQorTextLabel
          Left = 278
          Top = 168
          Width = 90
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'PreviewOwner'
        end
        object varPreviewOwner: TQorvarlabel
          Left = 370
          Top = 168
          Width = 106
          Height = 16
          Variable = PreviewOwner
        end
        object lblWindowState: TQorTextLabel
          Left = 500
          Top = 168
          Width = 90
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'WindowState'
        end
        object varWindowState: TQorvarlabel
          Left = 592
          Top = 168
          Width = 120
          Height = 16
          Variable = PreviewState
        end
        object lblZoom: TQorTextLabel
          Left = 278
          Top = 184
          Width = 40
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Zoom'
        end
        object varZoom: TQorvarlabel
          Left = 320
          Top = 184
          Width = 100
          Height = 16
          Variable = PreviewZoom
        end
      end
      object BandListHeader: TQorDataHeadBand
        Left = 0
        Top = 310
        Width = 720
        Height = 24
        BandName = 'BandListHeader'
        Band = BandList
        OnPrintWhen = SetupPrintWhen
        object lblBandTree: TQorTextLabel
          Left = 0
          Top = 2
          Width = 200
          Height = 20
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = 'Band Tree'
        end
      end
      object BandList: TQorSubDataBand
        Left = 0
        Top = 340
        Width = 720
        Height = 20
        BandName = 'Band List'
        Updatelevel = BandListLevel
        Band = Setup
        OnDataStart = BandListDataStart
        OnDataSkip = BandListDataSkip
        OnPrintWhen = SetupPrintWhen
        object QorCustomLabel1: TQorCustomLabel
          Left = 0
          Top = 0
          Width = 700
          Height = 20
          OnDraw = QorCustomLabel1Draw
        end
      end
      object BandListFooter: TQorDataFootBand
        Left = 0
        Top = 370
        Width = 720
        Height = 8
        BandName = 'BandListFooter'
        Band = BandList
        OnPrintWhen = SetupPrintWhen
      end
      object Groups: TQorSubBand
        Left = 0
        Top = 390
        Width = 720
        Height = 22
        BandName = 'Groups'
        Updatelevel = DetailLevel
        Band = DetailBand
        Above = True
        Order = 1
        ParentColor = False
        Color = clAqua
        OnPrintWhen = GroupsPrintWhen
        object lblGroupName: TQorTextLabel
          Left = 4
          Top = 3
          Width = 80
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Group Name'
        end
        object varGroupName: TQorvarlabel
          Left = 86
          Top = 3
          Width = 200
          Height = 16
          Variable = GroupName
        end
        object lblGroupedOn: TQorTextLabel
          Left = 300
          Top = 3
          Width = 80
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Grouped On'
        end
        object varGroupedOn: TQorvarlabel
          Left = 382
          Top = 3
          Width = 200
          Height = 16
          Variable = GroupVarName
        end
      end
      object DetailBand: TQorBand
        Left = 0
        Top = 420
        Width = 720
        Height = 108
        BandName = 'Detail'
        Updatelevel = DetailLevel
        BorderType = btSingle
        NewPageRepeat = True
        OnPrintWhen = DetailBandPrintWhen
        OnAfterPrint = DetailBandAfterPrint
        object lblBandName: TQorTextLabel
          Left = 0
          Top = 2
          Width = 80
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Band Name'
        end
        object varBandName: TQorvarlabel
          Left = 84
          Top = 2
          Width = 260
          Height = 18
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clNavy
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Variable = BandName
        end
        object lblContinued: TQorTextLabel
          Left = 350
          Top = 2
          Width = 100
          Height = 16
          Caption = '(Continued)'
          LabelPrintWhen = lblContinuedLabelPrintWhen
        end
        object chkVisible: TQorCheckLabel
          Left = 0
          Top = 26
          Width = 14
          Height = 14
          Variable = BandVisible
        end
        object lblVisible: TQorTextLabel
          Left = 18
          Top = 24
          Width = 70
          Height = 16
          Caption = 'Visible'
        end
        object chkNewPage: TQorCheckLabel
          Left = 100
          Top = 26
          Width = 14
          Height = 14
          Variable = BandNewPage
        end
        object lblNewPage: TQorTextLabel
          Left = 118
          Top = 24
          Width = 70
          Height = 16
          Caption = 'New Page'
        end
        object chkRepeat: TQorCheckLabel
          Left = 200
          Top = 26
          Width = 14
          Height = 14
          Variable = BandRepeat
        end
        object lblRepeat: TQorTextLabel
          Left = 218
          Top = 24
          Width = 70
          Height = 16
          Caption = 'Repeat'
        end
        object chkStretch: TQorCheckLabel
          Left = 300
          Top = 26
          Width = 14
          Height = 14
          Variable = BandStretch
        end
        object lblStretch: TQorTextLabel
          Left = 318
          Top = 24
          Width = 70
          Height = 16
          Caption = 'Stretch'
        end
        object lblBandHeight: TQorTextLabel
          Left = 0
          Top = 44
          Width = 50
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Height'
        end
        object varBandHeight: TQorvarlabel
          Left = 52
          Top = 44
          Width = 50
          Height = 16
          Variable = BandHeight
        end
        object lblBandColor: TQorTextLabel
          Left = 110
          Top = 44
          Width = 40
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Color'
        end
        object varBandColor: TQorvarlabel
          Left = 152
          Top = 44
          Width = 90
          Height = 16
          Variable = BandColor
        end
        object lblBandBorder: TQorTextLabel
          Left = 250
          Top = 44
          Width = 76
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'BorderType'
        end
        object varBandBorder: TQorvarlabel
          Left = 328
          Top = 44
          Width = 90
          Height = 16
          Variable = BandBorder
        end
        object varlabel11: TQorTextLabel
          Left = 430
          Top = 44
          Width = 70
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'DataSouce'
          LabelPrintWhen = varlabel11LabelPrintWhen
        end
        object varlabel12: TQorvarlabel
          Left = 502
          Top = 44
          Width = 210
          Height = 16
          Variable = SubDataSource
          LabelPrintWhen = varlabel11LabelPrintWhen
        end
        object lblLabels: TQorTextLabel
          Left = 0
          Top = 66
          Width = 100
          Height = 18
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = 'Labels'
        end
        object lblHeadTop: TQorTextLabel
          Left = 0
          Top = 88
          Width = 40
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Top'
          BorderType = btUnderLine
        end
        object lblHeadLeft: TQorTextLabel
          Left = 42
          Top = 88
          Width = 40
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Left'
          BorderType = btUnderLine
        end
        object lblHeadHeight: TQorTextLabel
          Left = 84
          Top = 88
          Width = 44
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Height'
          BorderType = btUnderLine
        end
        object lblHeadWidth: TQorTextLabel
          Left = 130
          Top = 88
          Width = 44
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Width'
          BorderType = btUnderLine
        end
        object lblHeadName: TQorTextLabel
          Left = 176
          Top = 88
          Width = 110
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Name'
          BorderType = btUnderLine
        end
        object lblHeadColor: TQorTextLabel
          Left = 288
          Top = 88
          Width = 70
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Color'
          BorderType = btUnderLine
        end
        object lblHeadFont: TQorTextLabel
          Left = 360
          Top = 88
          Width = 70
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Font'
          BorderType = btUnderLine
        end
        object lblHeadBorder: TQorTextLabel
          Left = 432
          Top = 88
          Width = 70
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Border'
          BorderType = btUnderLine
        end
        object lblHeadFormat: TQorTextLabel
          Left = 504
          Top = 88
          Width = 100
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Format'
          BorderType = btUnderLine
        end
        object lblHeadType: TQorTextLabel
          Left = 606
          Top = 88
          Width = 114
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Type'
          BorderType = btUnderLine
        end
      end
      object LabelsBand: TQorSubDataBand
        Left = 0
        Top = 540
        Width = 720
        Height = 40
        BandName = 'Labels'
        Updatelevel = LabelsLevel
        Band = DetailBand
        BorderType = btSingle
        Stretch = True
        KeepTogether = True
        ParentColor = False
        Color = clWhite
        OnDataStart = LabelsDataStart
        OnDataSkip = LabelsDataSkip
        OnAfterDataSkip = LabelsAfterDataSkip
        OnAfterPrint = LabelsAfterPrint
        object varLabelTop: TQorvarlabel
          Left = 0
          Top = 2
          Width = 40
          Height = 16
          Variable = LabelTop
        end
        object varLabelLeft: TQorvarlabel
          Left = 42
          Top = 2
          Width = 40
          Height = 16
          Variable = LabelLeft
        end
        object varLabelHeight: TQorvarlabel
          Left = 84
          Top = 2
          Width = 44
          Height = 16
          Variable = LabelHeight
        end
        object varLabelWidth: TQorvarlabel
          Left = 130
          Top = 2
          Width = 44
          Height = 16
          Variable = LabelWidth
        end
        object varLabelName: TQorvarlabel
          Left = 176
          Top = 2
          Width = 110
          Height = 16
          Variable = LabelName
        end
        object varLabelColor: TQorvarlabel
          Left = 288
          Top = 2
          Width = 70
          Height = 16
          Variable = LabelColor
        end
        object varLabelFont: TQorvarlabel
          Left = 360
          Top = 2
          Width = 70
          Height = 16
          Variable = LabelFont
        end
        object varLabelBorder: TQorvarlabel
          Left = 432
          Top = 2
          Width = 70
          Height = 16
          Variable = LabelBorder
        end
        object varLabelFormat: TQorvarlabel
          Left = 504
          Top = 2
          Width = 100
          Height = 16
          Variable = LabelFormat
        end
        object varLabelType: TQorvarlabel
          Left = 606
          Top = 2
          Width = 114
          Height = 16
          Variable = LabelType
        end
        object varPropertyList: TQorvarlabel
          Left = 176
          Top = 20
          Width = 150
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Variable = PropertyList
          WrapText = True
          Stretch = True
        end
        object varValueList: TQorvarlabel
          Left = 330
          Top = 20
          Width = 390
          Height = 16
          Variable = ValueList
          WrapText = True
          Stretch = True
        end
      end
      object LabelsFooter: TQorDataFootBand
        Left = 0
        Top = 590
        Width = 720
        Height = 8
        BandName = 'LabelsFooter'
        Band = LabelsBand
        Visible = False
      end
      object DetailBandSub1: TQorSubBand
        Left = 0
        Top = 600
        Width = 720
        Height = 22
        BandName = 'DetailBandSub1'
        Updatelevel = DetailLevel
        Band = DetailBand
        Above = False
        Order = 2
        ParentColor = False
        Color = clYellow
        object lblLabelCount: TQorTextLabel
          Left = 4
          Top = 3
          Width = 80
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Label Count'
        end
        object TotalLabelsLabel: TQorTotalvarLabel
          Left = 90
          Top = 3
          Width = 60
          Height = 16
          AlignHorizontal = laLeft
          TotalVariable = TotalLabels
          TotalType = ttCount
          DataFormat.DisplayFormat = '0'
        end
      end
      object DetailBandSub: TQorSubBand
        Left = 0
        Top = 630
        Width = 720
        Height = 10
        BandName = 'DetailBandSub'
        Updatelevel = DetailLevel
        Band = DetailBand
        Above = False
        Order = 3
      end
      object PageFooter: TQorBand
        Left = 0
        Top = 650
        Width = 720
        Height = 10
        BandName = 'Page Footer'
        Updatelevel = PageFootLevel
        Visible = False
      end
      object ReportFooter: TQorBand
        Left = 0
        Top = 670
        Width = 720
        Height = 24
        BandName = 'Report Footer'
        Updatelevel = FootLevel
        ParentColor = False
        Color = clSilver
        object lblBandCount: TQorTextLabel
          Left = 4
          Top = 4
          Width = 80
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Band Count'
        end
        object TotalBandsLabel: TQorTotalvarLabel
          Left = 90
          Top = 4
          Width = 60
          Height = 16
          AlignHorizontal = laLeft
          TotalVariable = TotalBands
          TotalType = ttCount
          DataFormat.DisplayFormat = '0'
        end
      end
      object HeadLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object PageHeadLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object BandListLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object DetailLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object LabelsLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object PageFootLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object FootLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object BandName: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object GroupName: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object GroupVarName: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object BandHeight: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeInteger
        AutoVar = False
        ID = vidExprVar
      end
      object BandColor: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object BandBorder: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object BandVisible: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeBoolean
        AutoVar = False
        ID = vidExprVar
      end
      object BandRepeat: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeBoolean
        AutoVar = False
        ID = vidExprVar
      end
      object BandNewPage: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeBoolean
        AutoVar = False
        ID = vidExprVar
      end
      object BandStretch: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeBoolean
        AutoVar = False
        ID = vidExprVar
      end
      object ReportDesc: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object ReportOwner: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object KemVersion: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object DetailDataSource: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object SubDataSource: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object LabelTop: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeInteger
        AutoVar = False
        ID = vidExprVar
      end
      object LabelLeft: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeInteger
        AutoVar = False
        ID = vidExprVar
      end
      object LabelHeight: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeInteger
        AutoVar = False
        ID = vidExprVar
      end
      object LabelWidth: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeInteger
        AutoVar = False
        ID = vidExprVar
      end
      object LabelFont: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object LabelBorder: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object LabelFormat: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object MarginLeft: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeFloat
        AutoVar = False
        ID = vidExprVar
      end
      object MarginRight: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeFloat
        AutoVar = False
        ID = vidExprVar
      end
      object MarginTop: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeFloat
        AutoVar = False
        ID = vidExprVar
      end
      object MarginBottom: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeFloat
        AutoVar = False
        ID = vidExprVar
      end
      object PaperSource: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PaperSize: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PrintDest: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PrintDuplex: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PrintCopies: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeInteger
        AutoVar = False
        ID = vidExprVar
      end
      object PaperHeight: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeFloat
        AutoVar = False
        ID = vidExprVar
      end
      object PaperWidth: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeFloat
        AutoVar = False
        ID = vidExprVar
      end
      object PrintQuality: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PrintTextComp: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeBoolean
        AutoVar = False
        ID = vidExprVar
      end
      object PrintUnits: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PrintTTOption: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PrintAdjMargins: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeBoolean
        AutoVar = False
        ID = vidExprVar
      end
      object PrintCollated: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeBoolean
        AutoVar = False
        ID = vidExprVar
      end
      object PrintColor: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeBoolean
        AutoVar = False
        ID = vidExprVar
      end
      object PrintDirect: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeBoolean
        AutoVar = False
        ID = vidExprVar
      end
      object PrintOrientation: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PrintFormName: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PrintRangeStart: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeInteger
        AutoVar = False
        ID = vidExprVar
      end
      object PrintRangeEnd: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeInteger
        AutoVar = False
        ID = vidExprVar
      end
      object PreviewFormStyle: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PreviewModal: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PreviewOwner: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PreviewState: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PreviewZoom: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object LabelName: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LabelsLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object LabelColor: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LabelsLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object PropertyList: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LabelsLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object ValueList: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LabelsLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object LabelType: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LabelsLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object TotalBands: TQorTotalvar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        Variable = BandName
        AutoVar = False
        ID = vidTotalVar
      end
      object TotalLabels: TQorTotalvar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = LabelsLevel
        Variable = LabelName
        AutoVar = False
        ID = vidTotalVar
      end
      object svarDateTime: TQorDateTimeVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = HeadLevel
        AutoVar = False
        ID = vidDateTimeVar
      end
      object svarPage: TQorPageVar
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
