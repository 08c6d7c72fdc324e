object KemDiagForm: TKemDiagForm
  Left = 0
  Top = 0
  Width = 840
  Height = 640
  Caption = 'Diagnostic'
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
      Description = 'KEM Diagnostic Report'
      Detail = Detail
      Foot = ReportFooter
      PageHead = PageHeader
      OnDataStart = ReportPageDataStart
      object PageHeader: TQorBand
        Left = 0
        Top = 0
        Width = 720
        Height = 70
        BandName = 'Page Header'
        Updatelevel = PageHeadLevel
        BorderType = btUnderLine
        object LogoShape: TQorShape
          Left = 0
          Top = 4
          Width = 80
          Height = 40
          ShapeType = sstRoundRect
          Pen.Color = clRed
          Pen.Width = 2
        end
        object LogoKem: TQorTextLabel
          Left = 8
          Top = 8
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
          Top = 26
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
        object lblTitle: TQorTextLabel
          Left = 200
          Top = 0
          Width = 320
          Height = 24
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -19
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = 'Diagnostic Report'
          AlignHorizontal = laCenter
        end
        object lblKemVersion: TQorTextLabel
          Left = 100
          Top = 30
          Width = 100
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Kem Version:    '
        end
        object varKemVersion: TQorvarlabel
          Left = 204
          Top = 30
          Width = 200
          Height = 16
          Variable = KemVersion
        end
        object lblForm: TQorTextLabel
          Left = 100
          Top = 48
          Width = 100
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Form:'
        end
        object varReportOwner: TQorvarlabel
          Left = 204
          Top = 48
          Width = 200
          Height = 16
          Variable = ReportOwner
        end
        object varRunDate: TQorvarlabel
          Left = 560
          Top = 12
          Width = 160
          Height = 16
          Variable = svarDateTime
          DataFormat.DisplayFormat = 'yyyy-mm-dd'
          AlignHorizontal = laRight
        end
        object varRunTime: TQorvarlabel
          Left = 560
          Top = 30
          Width = 160
          Height = 16
          Variable = svarDateTime
          DataFormat.DisplayFormat = 'hh:mm:ss'
          AlignHorizontal = laRight
        end
        object lblPage: TQorTextLabel
          Left = 600
          Top = 48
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
          Top = 48
          Width = 60
          Height = 16
          Variable = svarPage
          AlignHorizontal = laRight
        end
      end
      object Detail: TQorBand
        Left = 0
        Top = 0
        Width = 720
        Height = 10
        BandName = 'Detail'
        Updatelevel = DetailLevel
        Visible = False
      end
      object ReportFooter: TQorBand
        Left = 0
        Top = 0
        Width = 720
        Height = 8
        BandName = 'Report Footer'
        Updatelevel = FootLevel
      end
      object subsevere: TQorSubBand
        Left = 0
        Top = 0
        Width = 720
        Height = 26
        BandName = 'subsevere'
        Updatelevel = FootLevel
        Band = ReportFooter
        Above = False
        Order = 1
        BorderType = btSingle
        Shade = spMedDark
        object lblsubsevere: TQorTextLabel
          Left = 160
          Top = 4
          Width = 400
          Height = 18
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -15
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Severe Problems'
          AlignHorizontal = laCenter
        end
      end
      object BlankHeader: TQorDataHeadBand
        Left = 0
        Top = 0
        Width = 720
        Height = 26
        BandName = 'BlankHeader'
        Band = Blank
        object BlankHeaderShape: TQorShape
          Left = 0
          Top = 2
          Width = 220
          Height = 22
          ShapeType = sstRectangle
          Pen.Color = clBlack
          Pen.Width = 2
        end
        object lblBlankHeader: TQorTextLabel
          Left = 4
          Top = 5
          Width = 210
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clNavy
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = ' DataSource Errors'
        end
      end
      object Blank: TQorSubDataBand
        Left = 0
        Top = 0
        Width = 720
        Height = 20
        BandName = 'Blank'
        Updatelevel = BlankLevel
        Band = subsevere
        Order = 1
        Stretch = True
        OnDataStart = BlankDataStart
        OnDataSkip = BlankDataSkip
        OnDataFilter = BlankDataFilter
        object varBlank: TQorvarlabel
          Left = 10
          Top = 2
          Width = 700
          Height = 16
          Variable = BlankVar
          WrapText = True
          Stretch = True
        end
      end
      object UpdateHeader: TQorDataHeadBand
        Left = 0
        Top = 0
        Width = 720
        Height = 26
        BandName = 'UpdateHeader'
        Band = Update
        object UpdateHeaderShape: TQorShape
          Left = 0
          Top = 2
          Width = 220
          Height = 22
          ShapeType = sstRectangle
          Pen.Color = clBlack
          Pen.Width = 2
        end
        object lblUpdateHeader: TQorTextLabel
          Left = 4
          Top = 5
          Width = 210
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clNavy
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = ' UpdateLevel Errors'
        end
      end
      object Update: TQorSubDataBand
        Left = 0
        Top = 0
        Width = 720
        Height = 20
        BandName = 'Update'
        Updatelevel = UpdateLevel
        Band = subsevere
        Order = 2
        Stretch = True
        OnDataStart = UpdateDataStart
        OnDataSkip = UpdateDataSkip
        OnDataFilter = UpdateDataFilter
        object varUpdate: TQorvarlabel
          Left = 10
          Top = 2
          Width = 700
          Height = 16
          Variable = UpdateVar
          WrapText = True
          Stretch = True
        end
      end
      object UpdateFooter: TQorDataFootBand
        Left = 0
        Top = 0
        Width = 720
        Height = 40
        BandName = 'UpdateFooter'
        Band = Update
        Stretch = True
        object UpdateFooterLine: TQorLine
          Left = 0
          Top = 2
          Width = 720
          Height = 4
          LineType = ltHorizontal
        end
        object lblUpdateFooter: TQorTextLabel
          Left = 10
          Top = 8
          Width = 700
          Height = 30
          Caption = 'The above errors were caused by variables not having the same updatelevel as the bands on which they were used.  This may be intentional, but generally this indicates an error. '
          WrapText = True
          Stretch = True
        end
      end
      object subpossible: TQorSubBand
        Left = 0
        Top = 0
        Width = 720
        Height = 26
        BandName = 'subpossible'
        Updatelevel = FootLevel
        Band = ReportFooter
        Above = False
        Order = 2
        BorderType = btSingle
        Shade = spMedDark
        object lblsubpossible: TQorTextLabel
          Left = 160
          Top = 4
          Width = 400
          Height = 18
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -15
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Possible Errors'
          AlignHorizontal = laCenter
        end
      end
      object BlankLabelsHeader: TQorDataHeadBand
        Left = 0
        Top = 0
        Width = 720
        Height = 26
        BandName = 'BlankLabelsHeader'
        Band = BlankLabels
        object BlankLabelsHeaderShape: TQorShape
          Left = 0
          Top = 2
          Width = 220
          Height = 22
          ShapeType = sstRectangle
          Pen.Color = clBlack
          Pen.Width = 2
        end
        object lblBlankLabelsHeader: TQorTextLabel
          Left = 4
          Top = 5
          Width = 210
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clNavy
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = ' Blank Label Errors'
        end
      end
      object BlankLabels: TQorSubDataBand
        Left = 0
        Top = 0
        Width = 720
        Height = 20
        BandName = 'BlankLabels'
        Updatelevel = BlankLabelsLevel
        Band = subpossible
        Order = 1
        Stretch = True
        OnDataStart = BlankLabelsDataStart
        OnDataSkip = BlankLabelsDataSkip
        OnDataFilter = BlankLabelsDataFilter
        OnPrintWhen = BlankLabelsPrintWhen
        object varBlankLabels: TQorvarlabel
          Left = 10
          Top = 2
          Width = 700
          Height = 16
          Variable = BlanklabVar
          WrapText = True
          Stretch = True
        end
      end
      object BlankLabelsFooter: TQorDataFootBand
        Left = 0
        Top = 0
        Width = 720
        Height = 40
        BandName = 'BlankLabelsFooter'
        Band = BlankLabels
        Stretch = True
        object BlankLabelsFooterLine: TQorLine
          Left = 0
          Top = 2
          Width = 720
          Height = 4
          LineType = ltHorizontal
        end
        object varblanklabsum: TQorvarlabel
          Left = 10
          Top = 8
          Width = 700
          Height = 30
          Variable = blanklabsum
          WrapText = True
          Stretch = True
        end
      end
      object subwarnings: TQorSubBand
        Left = 0
        Top = 0
        Width = 720
        Height = 26
        BandName = 'subwarnings'
        Updatelevel = FootLevel
        Band = ReportFooter
        Above = False
        Order = 3
        BorderType = btSingle
        Shade = spMedDark
        object lblsubwarnings: TQorTextLabel
          Left = 160
          Top = 4
          Width = 400
          Height = 18
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -15
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Suggestions and Hints'
          AlignHorizontal = laCenter
        end
      end
      object MiscHeader: TQorDataHeadBand
        Left = 0
        Top = 0
        Width = 720
        Height = 26
        BandName = 'MiscHeader'
        Band = Misc
        object MiscHeaderShape: TQorShape
          Left = 0
          Top = 2
          Width = 220
          Height = 22
          ShapeType = sstRectangle
          Pen.Color = clBlack
          Pen.Width = 2
        end
        object lblMiscHeader: TQorTextLabel
          Left = 4
          Top = 5
          Width = 210
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clNavy
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = '  Misc Errors'
        end
      end
      object Misc: TQorSubDataBand
        Left = 0
        Top = 0
        Width = 720
        Height = 20
        BandName = 'Misc'
        Updatelevel = MiscLevel
        Band = subwarnings
        Order = 1
        Stretch = True
        OnDataStart = MiscDataStart
        OnDataSkip = MiscDataSkip
        OnDataFilter = MiscDataFilter
        OnPrintWhen = MiscPrintWhen
        object varMisc: TQorvarlabel
          Left = 10
          Top = 2
          Width = 700
          Height = 16
          Variable = MiscVar
          WrapText = True
          Stretch = True
        end
      end
      object MiscFooter: TQorDataFootBand
        Left = 0
        Top = 0
        Width = 720
        Height = 40
        BandName = 'MiscFooter'
        Band = Misc
        Stretch = True
        object MiscFooterLine: TQorLine
          Left = 0
          Top = 2
          Width = 720
          Height = 4
          LineType = ltHorizontal
        end
        object varMiscSumVar: TQorvarlabel
          Left = 10
          Top = 8
          Width = 700
          Height = 30
          Variable = MiscSumVar
          WrapText = True
          Stretch = True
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
      object DetailLevel: TQorLevel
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
      object BlankLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object UpdateLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object BlankLabelsLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object MiscLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object KemVersion: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = PageHeadLevel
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
        UpdateLevel = PageHeadLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object BlankVar: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = BlankLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object UpdateVar: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = UpdateLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object BlanklabVar: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = BlankLabelsLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object MiscVar: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = MiscLevel
        DataType = dtypeMemo
        AutoVar = False
        ID = vidExprVar
      end
      object MiscSumVar: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = MiscLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object blanklabsum: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = BlankLabelsLevel
        DataType = dtypeMemo
        AutoVar = False
        ID = vidExprVar
        OnGetData = blanklabsumGetData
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
