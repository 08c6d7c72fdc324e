object QORVREPForm: TQORVREPForm
  Left = 0
  Top = 0
  Width = 840
  Height = 640
  Caption = 'QORVREPForm'
  PixelsPerInch = 96
  object QORVRpt: TQorReport
    Left = 0
    Top = 0
    Width = 816
    Height = 600
    Visible = False
    Prompt = True
    AutoRun = False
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
      BorderType = btNone
      PageSetup.Size = psLetter
      PageSetup.Orientation = poPortrait
      PageSetup.Height = 11
      PageSetup.Width = 8.5
      PageSetup.TopMargin = 0.5
      PageSetup.BottomMargin = 0.5
      PageSetup.LeftMargin = 0.5
      PageSetup.RightMargin = 0.5
      PageSetup.PreviewSettings.ModalPreview = mpModal
      DataRange = drSingleRecord
      Head = ReportHeaderBand
      Detail = DetailBand
      Foot = ReportFooterBand
      PageHead = PageHeaderBand
      PageFoot = PageFooterBand
      object ReportHeaderBand: TQorBand
        Left = 0
        Top = 0
        Width = 720
        Height = 10
        BandName = 'ReportHeaderBand'
        Updatelevel = HeadLevel
        Visible = False
      end
      object PageHeaderBand: TQorBand
        Left = 0
        Top = 0
        Width = 720
        Height = 20
        BandName = 'PageHeaderBand'
        Updatelevel = PageHeadLevel
        object PageNumberLabel: TQorvarlabel
          Left = 8
          Top = 2
          Width = 100
          Height = 16
          Variable = svarPage
          DataFormat.DisplayFormat = 'Page ##0'
        end
        object TitleLabel: TQorTextLabel
          Left = 175
          Top = 1
          Width = 250
          Height = 18
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -13
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = 'Data Control Center Report'
        end
        object DateTimeLabel: TQorvarlabel
          Left = 432
          Top = 2
          Width = 145
          Height = 16
          Variable = svarDateTime
          DataFormat.DisplayFormat = 'dd-mmm-yyyy  hh:mm AMPM'
          AlignHorizontal = laRight
        end
      end
      object DetailBand: TQorBand
        Left = 0
        Top = 0
        Width = 720
        Height = 62
        BandName = 'DetailBand'
        Updatelevel = DetailLevel
        object DetailCaption1: TQorTextLabel
          Left = 60
          Top = 3
          Width = 130
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Form Name'
          AlignHorizontal = laRight
        end
        object lbForm: TQorTextLabel
          Left = 196
          Top = 3
          Width = 400
          Height = 16
          Caption = 'Unknown'
        end
        object DetailCaption2: TQorTextLabel
          Left = 60
          Top = 24
          Width = 130
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'ReportName'
          AlignHorizontal = laRight
        end
        object lbRep: TQorTextLabel
          Left = 196
          Top = 24
          Width = 400
          Height = 16
          Caption = 'Unknown'
        end
        object DetailCaption3: TQorTextLabel
          Left = 60
          Top = 45
          Width = 130
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Caption = 'Report Page Name'
          AlignHorizontal = laRight
        end
        object lbPage: TQorTextLabel
          Left = 196
          Top = 45
          Width = 400
          Height = 16
          Caption = 'Unknown'
        end
      end
      object PageFooterBand: TQorBand
        Left = 0
        Top = 0
        Width = 720
        Height = 0
        BandName = 'PageFooterBand'
        Updatelevel = PageFootLevel
      end
      object ReportFooterBand: TQorBand
        Left = 0
        Top = 0
        Width = 720
        Height = 0
        BandName = 'ReportFooterBand'
        Updatelevel = FootLevel
      end
      object ReportFooterBandSub3: TQorSubBand
        Left = 0
        Top = 0
        Width = 720
        Height = 24
        BandName = 'ReportFooterBandSub3'
        Updatelevel = FootLevel
        Band = ReportFooterBand
        Above = False
        Order = 0
        object DsgTitle: TQorTextLabel
          Left = 285
          Top = 3
          Width = 150
          Height = 18
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = 'Data Source Guides'
          AlignHorizontal = laCenter
          BorderType = btSingle
          ParentColor = False
          Color = clGreen
          Transparent = False
        end
      end
      object Data3: TQorSubDataBand
        Left = 0
        Top = 0
        Width = 720
        Height = 16
        BandName = 'Data3'
        Updatelevel = Data3Level
        Band = ReportFooterBandSub3
        BorderType = btSmall
        OnDataStart = Data3DataStart
        OnDataSkip = Data3DataSkip
        OnAfterDataSkip = Data3AfterDataSkip
        object Qorvarlabel11: TQorvarlabel
          Left = 15
          Top = 1
          Width = 70
          Height = 14
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = 'AutoCreate'
          AlignHorizontal = laCenter
          ParentColor = False
          Color = clYellow
          Transparent = False
          LabelPrintWhen = Qorvarlabel11LabelPrintWhen
        end
        object Data3Label1: TQorTextLabel
          Left = 90
          Top = 0
          Width = 95
          Height = 16
          Caption = 'DataSource Name'
        end
        object DSNameVarLabel: TQorvarlabel
          Left = 189
          Top = 0
          Width = 175
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Variable = DSNameVar
        end
        object Data3Label2: TQorTextLabel
          Left = 368
          Top = 0
          Width = 82
          Height = 16
          Caption = 'Update Level'
        end
        object UpdLevelVarLabel: TQorvarlabel
          Left = 454
          Top = 0
          Width = 200
          Height = 16
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold]
          Variable = UpdLevelVar
        end
      end
      object Data3Sub: TQorSubBand
        Left = 0
        Top = 0
        Width = 720
        Height = 0
        BandName = 'Data3Sub'
        Updatelevel = Data3Level
        Band = Data3
        Above = False
        Order = 0
      end
      object Data4Header: TQorDataHeadBand
        Left = 0
        Top = 0
        Width = 720
        Height = 20
        BandName = 'Data4Header'
        Band = Data4
        NewPageRepeat = True
        object Data4HeaderLabel1: TQorTextLabel
          Left = 104
          Top = 2
          Width = 32
          Height = 16
          Caption = 'Used'
          BorderType = btUnderLine
        end
        object Data4HeaderLabel2: TQorTextLabel
          Left = 140
          Top = 2
          Width = 130
          Height = 16
          Caption = 'Field Name'
          BorderType = btUnderLine
        end
        object Data4HeaderLabel3: TQorTextLabel
          Left = 275
          Top = 2
          Width = 200
          Height = 16
          Caption = 'Variable Name'
          BorderType = btUnderLine
        end
      end
      object Data4: TQorSubDataBand
        Left = 0
        Top = 0
        Width = 720
        Height = 16
        BandName = 'Data4'
        Updatelevel = Data4Level
        Band = Data3Sub
        OnDataStart = Data4DataStart
        OnDataSkip = Data4DataSkip
        OnAfterDataSkip = Data4AfterDataSkip
        object dsVarUsedLabel: TQorCheckLabel
          Left = 110
          Top = 2
          Width = 12
          Height = 12
          BorderType = btSmall
          Variable = dsVarUsedVar
        end
        object dsFieldNameLabel: TQorvarlabel
          Left = 140
          Top = 0
          Width = 130
          Height = 16
          Variable = dsFieldNameVar
        end
        object dsVarNameLabel: TQorvarlabel
          Left = 275
          Top = 0
          Width = 250
          Height = 16
          Variable = dsVarNameVar
        end
      end
      object Data3Sub1: TQorSubBand
        Left = 0
        Top = 0
        Width = 720
        Height = 20
        BandName = 'Data3Sub1'
        Updatelevel = Data3Level
        Band = Data3
        Above = False
        Order = 1
        Stretch = True
        OnPrintWhen = Data3Sub1PrintWhen
        object Data3Sub1Label1: TQorTextLabel
          Left = 15
          Top = 2
          Width = 180
          Height = 16
          Caption = 'Fields Not defined as KEM Vars:'
        end
        object lbUnused: TQorTextLabel
          Left = 201
          Top = 2
          Width = 464
          Height = 16
          WrapText = True
          Stretch = True
          BorderType = btSmall
          OnBeforePrint = lbUnusedBeforePrint
        end
      end
      object ReportFooterBandSub: TQorSubBand
        Left = 0
        Top = 0
        Width = 720
        Height = 24
        BandName = 'ReportFooterBandSub'
        Updatelevel = FootLevel
        Band = ReportFooterBand
        Above = False
        Order = 1
        object TotalTitle: TQorTextLabel
          Left = 285
          Top = 3
          Width = 150
          Height = 18
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = 'Total Variables'
          AlignHorizontal = laCenter
          BorderType = btSingle
          ParentColor = False
          Color = clGreen
          Transparent = False
        end
      end
      object DataHeader: TQorDataHeadBand
        Left = 0
        Top = 0
        Width = 720
        Height = 20
        BandName = 'DataHeader'
        Band = Data
        NewPageRepeat = True
        object DataHeaderLabel1: TQorTextLabel
          Left = 48
          Top = 2
          Width = 36
          Height = 16
          Caption = 'Used'
          BorderType = btUnderLine
        end
        object DataHeaderLabel2: TQorTextLabel
          Left = 90
          Top = 2
          Width = 160
          Height = 16
          Caption = 'TotaLVar Name'
          BorderType = btUnderLine
        end
        object DataHeaderLabel3: TQorTextLabel
          Left = 256
          Top = 2
          Width = 195
          Height = 16
          Caption = 'Target Var Name'
          BorderType = btUnderLine
        end
        object DataHeaderLabel4: TQorTextLabel
          Left = 456
          Top = 2
          Width = 110
          Height = 16
          Caption = 'Update Level'
          BorderType = btUnderLine
        end
        object DataHeaderLabel5: TQorTextLabel
          Left = 570
          Top = 2
          Width = 100
          Height = 16
          Caption = 'Levels Match?'
          BorderType = btUnderLine
        end
      end
      object Data: TQorSubDataBand
        Left = 0
        Top = 0
        Width = 720
        Height = 16
        BandName = 'Data'
        Updatelevel = DataLevel
        Band = ReportFooterBandSub
        OnDataStart = DataDataStart
        OnDataSkip = DataDataSkip
        OnAfterDataSkip = DataAfterDataSkip
        object TotalUsedLabel: TQorCheckLabel
          Left = 61
          Top = 2
          Width = 12
          Height = 12
          BorderType = btSmall
          Variable = TotalUsedVar
        end
        object TotalNameLabel: TQorvarlabel
          Left = 90
          Top = 0
          Width = 160
          Height = 16
          Variable = TotalNameVar
        end
        object TotalVarNameLabel: TQorvarlabel
          Left = 256
          Top = 0
          Width = 195
          Height = 16
          Variable = TotalVarNameVar
        end
        object TotalLevelLabel: TQorvarlabel
          Left = 456
          Top = 0
          Width = 110
          Height = 16
          Variable = TotalLevelVar
        end
        object TotalLevelMatchLabel: TQorCheckLabel
          Left = 612
          Top = 2
          Width = 12
          Height = 12
          BorderType = btSmall
          Variable = TotalLevelMatchVar
        end
      end
      object ReportFooterBandSub1: TQorSubBand
        Left = 0
        Top = 0
        Width = 720
        Height = 24
        BandName = 'ReportFooterBandSub1'
        Updatelevel = FootLevel
        Band = ReportFooterBand
        Above = False
        Order = 2
        object ExprTitle: TQorTextLabel
          Left = 285
          Top = 3
          Width = 150
          Height = 18
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = 'Expression Variables'
          AlignHorizontal = laCenter
          BorderType = btSingle
          ParentColor = False
          Color = clGreen
          Transparent = False
        end
      end
      object Data1Header: TQorDataHeadBand
        Left = 0
        Top = 0
        Width = 720
        Height = 20
        BandName = 'Data1Header'
        Band = Data1
        NewPageRepeat = True
        object Data1HeaderLabel1: TQorTextLabel
          Left = 48
          Top = 2
          Width = 36
          Height = 16
          Caption = 'Used'
          BorderType = btUnderLine
        end
        object Data1HeaderLabel2: TQorTextLabel
          Left = 90
          Top = 2
          Width = 175
          Height = 16
          Caption = 'Variable Name'
          BorderType = btUnderLine
        end
        object Data1HeaderLabel3: TQorTextLabel
          Left = 269
          Top = 2
          Width = 98
          Height = 16
          Caption = 'Type'
          BorderType = btUnderLine
        end
        object Data1HeaderLabel4: TQorTextLabel
          Left = 371
          Top = 2
          Width = 115
          Height = 16
          Caption = 'Update Level'
          BorderType = btUnderLine
        end
        object Data1HeaderLabel5: TQorTextLabel
          Left = 490
          Top = 2
          Width = 200
          Height = 16
          Caption = 'Event'
          BorderType = btUnderLine
        end
      end
      object Data1: TQorSubDataBand
        Left = 0
        Top = 0
        Width = 720
        Height = 16
        BandName = 'Data1'
        Updatelevel = Data1Level
        Band = ReportFooterBandSub1
        OnDataStart = Data1DataStart
        OnDataSkip = Data1DataSkip
        OnAfterDataSkip = Data1AfterDataSkip
        object ExprUsedLabel: TQorCheckLabel
          Left = 61
          Top = 2
          Width = 12
          Height = 12
          BorderType = btSmall
          Variable = ExprUsedVar
        end
        object ExprNameLabel: TQorvarlabel
          Left = 90
          Top = 0
          Width = 175
          Height = 16
          Variable = ExprNameVar
        end
        object ExprTypeLabel: TQorvarlabel
          Left = 269
          Top = 0
          Width = 98
          Height = 16
          Variable = ExprTypeVar
        end
        object ExprLevelLabel: TQorvarlabel
          Left = 371
          Top = 0
          Width = 115
          Height = 16
          Variable = ExprLevelVar
        end
        object ExprEventLabel: TQorvarlabel
          Left = 490
          Top = 0
          Width = 230
          Height = 16
          Variable = ExprEventVar
        end
      end
      object ReportFooterBandSub2: TQorSubBand
        Left = 0
        Top = 0
        Width = 720
        Height = 24
        BandName = 'ReportFooterBandSub2'
        Updatelevel = FootLevel
        Band = ReportFooterBand
        Above = False
        Order = 3
        object DBTitle: TQorTextLabel
          Left = 285
          Top = 3
          Width = 150
          Height = 18
          ParentFont = False
          Font.Charset = DEFAULT_CHARSET
          Font.Color = clBlack
          Font.Height = -11
          Font.Name = 'Arial'
          Font.Style = [fsBold, fsItalic]
          Caption = 'Database Variables'
          AlignHorizontal = laCenter
          BorderType = btSingle
          ParentColor = False
          Color = clGreen
          Transparent = False
        end
      end
      object Data2Header: TQorDataHeadBand
        Left = 0
        Top = 0
        Width = 720
        Height = 20
        BandName = 'Data2Header'
        Band = Data2
        NewPageRepeat = True
        object Data2HeaderLabel1: TQorTextLabel
          Left = 48
          Top = 2
          Width = 30
          Height = 16
          Caption = 'Used'
          BorderType = btUnderLine
        end
        object Data2HeaderLabel2: TQorTextLabel
          Left = 80
          Top = 2
          Width = 84
          Height = 16
          Caption = 'Variable Name'
          BorderType = btUnderLine
        end
        object Data2HeaderLabel3: TQorTextLabel
          Left = 166
          Top = 2
          Width = 106
          Height = 16
          Caption = 'DataSource'
          BorderType = btUnderLine
        end
        object Data2HeaderLabel4: TQorTextLabel
          Left = 276
          Top = 2
          Width = 95
          Height = 16
          Caption = 'DataField'
          BorderType = btUnderLine
        end
        object Data2HeaderLabel5: TQorTextLabel
          Left = 375
          Top = 2
          Width = 75
          Height = 16
          Caption = 'Update Level'
          BorderType = btUnderLine
        end
        object Data2HeaderLabel6: TQorTextLabel
          Left = 454
          Top = 2
          Width = 90
          Height = 16
          Caption = 'Levels Match?'
          BorderType = btUnderLine
        end
      end
      object Data2: TQorSubDataBand
        Left = 0
        Top = 0
        Width = 720
        Height = 16
        BandName = 'Data2'
        Updatelevel = Data2Level
        Band = ReportFooterBandSub2
        OnDataStart = Data2DataStart
        OnDataSkip = Data2DataSkip
        OnAfterDataSkip = Data2AfterDataSkip
        object DBUsedLabel: TQorCheckLabel
          Left = 61
          Top = 2
          Width = 12
          Height = 12
          BorderType = btSmall
          Variable = DBUsedVar
        end
        object DBNameLabel: TQorvarlabel
          Left = 80
          Top = 0
          Width = 84
          Height = 16
          Variable = DBNameVar
        end
        object DBDataSourceLabel: TQorvarlabel
          Left = 166
          Top = 0
          Width = 106
          Height = 16
          Variable = DBDataSourceVar
        end
        object DBDataFieldLabel: TQorvarlabel
          Left = 276
          Top = 0
          Width = 95
          Height = 16
          Variable = DBDataFieldVar
        end
        object DBLevelLabel: TQorvarlabel
          Left = 375
          Top = 0
          Width = 75
          Height = 16
          Variable = DBLevelVar
        end
        object DBLevelMatchLabel: TQorCheckLabel
          Left = 487
          Top = 2
          Width = 12
          Height = 12
          BorderType = btSmall
          Variable = DBLevelMatchVar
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
      object Data3Level: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object Data4Level: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object DataLevel: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object Data1Level: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object Data2Level: TQorLevel
        Left = 0
        Top = 0
        Width = 0
        Height = 0
      end
      object DSNameVar: TQorExprVar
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
      object UpdLevelVar: TQorExprVar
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
      object dsFieldNameVar: TQorExprVar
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
      object dsVarNameVar: TQorExprVar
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
      object TotalNameVar: TQorExprVar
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
      object TotalLevelVar: TQorExprVar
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
      object TotalVarNameVar: TQorExprVar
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
      object ExprNameVar: TQorExprVar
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
      object ExprLevelVar: TQorExprVar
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
      object ExprEventVar: TQorExprVar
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
      object ExprTypeVar: TQorExprVar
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
      object DBNameVar: TQorExprVar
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
      object DBDataSourceVar: TQorExprVar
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
      object DBDataFieldVar: TQorExprVar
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
      object DBLevelVar: TQorExprVar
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
      object CreateVarsVar: TQorExprVar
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
      object dsVarUsedVar: TQorExprVar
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
      object TotalUsedVar: TQorExprVar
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
      object TotalLevelMatchVar: TQorExprVar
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
      object ExprUsedVar: TQorExprVar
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
      object DBUsedVar: TQorExprVar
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
      object DBLevelMatchVar: TQorExprVar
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
