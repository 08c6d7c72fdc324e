object SeededProblems: TForm
  Left = 0
  Top = 0
  Width = 900
  Height = 700
  Caption = 'SeededProblems'
  PixelsPerInch = 96
  object SeededReport: TQorReport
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
    object SeededPage: TQorGrouppage
      Left = 35
      Top = 55
      Width = 805
      Height = 545
      ParentColor = False
      Color = clWhite
      TabOrder = 0
      ClipLabels = False
      BorderType = btNone
      KemFileName = ''
      Description = 'A page with a problem of each kind'
      CloseDataSet = False
      DataRange = drAllRecords
      OmitLastPgFt = False
      Head = ReportHead
      Detail = Detail
      Foot = ReportFoot
      PageHead = PageHead
      PageFoot = PageFoot
      RtfFile = ''
      Order = 0
      object ReportHead: TQorBand
        Left = 0
        Top = 0
        Width = 855
        Height = 5
        Visible = False
        ParentColor = True
        TabOrder = 0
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
      object PageHead: TQorBand
        Left = 0
        Top = 20
        Width = 855
        Height = 30
        Visible = True
        ParentColor = True
        TabOrder = 1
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
          Height = 20
          Caption = 'Seeded problems'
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
        Top = 65
        Width = 855
        Height = 80
        Visible = True
        ParentColor = True
        TabOrder = 2
        Caption = ' '
        Stretch = False
        BandName = 'Detail'
        Updatelevel = DetailLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
        object Amount: TQorvarlabel
          Left = 0
          Top = 0
          Width = 100
          Height = 20
          Variable = FootVar
        end
        object Sum: TQorTotalvarLabel
          Left = 110
          Top = 0
          Width = 100
          Height = 20
          TotalVariable = MixedTotal
        end
        object Blank: TQorvarlabel
          Left = 220
          Top = 0
          Width = 100
          Height = 20
        end
        object Tick: TQorCheckLabel
          Left = 330
          Top = 0
          Width = 20
          Height = 20
        end
        object NoTotal: TQorTotalvarLabel
          Left = 360
          Top = 0
          Width = 100
          Height = 20
        end
        object Stretchy: TQorTextLabel
          Left = 0
          Top = 30
          Width = 100
          Height = 20
          Stretch = True
          Caption = 'stretching'
        end
        object Tinted: TQorTextLabel
          Left = 110
          Top = 30
          Width = 100
          Height = 20
          Color = clYellow
          Caption = 'tinted'
        end
      end
      object DetailLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object Lines: TQorSubDataBand
        Left = 0
        Top = 160
        Width = 855
        Height = 20
        Visible = True
        ParentColor = True
        TabOrder = 3
        Caption = ' '
        Stretch = False
        BandName = 'Lines'
        Updatelevel = LinesLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
        Band = Detail
        DataRange = drAllRecords
        CloseDataSet = False
      end
      object LinesLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object PageFoot: TQorBand
        Left = 0
        Top = 195
        Width = 855
        Height = 30
        Visible = True
        ParentColor = True
        TabOrder = 4
        Caption = ' '
        Stretch = False
        BandName = 'Page Footer'
        Updatelevel = PageFootLevel
        NewPage = False
        NewPageRepeat = False
        BorderType = btNone
        KeepTogether = False
        Shade = spNone
      end
      object PageFootLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object ReportFoot: TQorBand
        Left = 0
        Top = 240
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
      object FootVar: TQorExprVar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = PageFootLevel
        DataType = dtypeString
        AutoVar = False
        ID = vidExprVar
      end
      object MixedTotal: TQorTotalvar
        Left = 0
        Top = 0
        Width = 0
        Height = 0
        Visible = False
        UpdateLevel = DetailLevel
        Variable = FootVar
        AutoVar = False
        ID = vidTotalVar
      end
    end
  end
end
