// String-table identifiers of the output engine's windows.
#pragma once

// String-table identifiers of the output units' windows, grouped by the unit that uses them.
// The report engine's dialogs of the same kind share them.

// Print destination dialog (KemDest, QorDest).
inline constexpr int SKemCollate = 56420;
inline constexpr int SKemDestinationCaption = 56421;
inline constexpr int SKemRange = 56422;
inline constexpr int SKemRangeAll = 56426;
inline constexpr int SKemRangePages = 56427;
inline constexpr int SKemRangeFrom = 56428;
inline constexpr int SKemRangeTo = 56429;
inline constexpr int SKemPrintButton = 56430;
inline constexpr int SKemCancelButton = 56431;
inline constexpr int SKemPrinterSetupButton = 56432;
inline constexpr int SKemCopies = 56433;
inline constexpr int SKemRangeCurrent = 56440;

// Print status window (KemPStat, QorStat).
inline constexpr int SKemPrintingWait = 56441;
inline constexpr int SKemPageLabel = 56443;
inline constexpr int SKemAbortButton = 56444;
inline constexpr int SKemPrintStatusCaption = 56445;

// The question whether to abort a running report (KemUtilPaper).
inline constexpr int SKemAbortDiscard = 56450;
inline constexpr int SKemAbortRetain = 56451;
inline constexpr int SKemAbortContinue = 56452;
inline constexpr int SKemAbortCaption = 56453;

// Go-to-page dialog of the viewer (KemView).
inline constexpr int SKemGotoCaption = 56460;
inline constexpr int SKemGotoLabel = 56461;
inline constexpr int SKemGotoButton = 56462;
inline constexpr int SKemGotoCancel = 56463;

// The viewer's caption, menus and hints (KemView).
inline constexpr int SKemViewerCaption = 56470;
inline constexpr int SKemMenuFile = 56471;
inline constexpr int SKemMenuOptions = 56472;
inline constexpr int SKemMenuNavigate = 56473;
inline constexpr int SKemMenuOpen = 56474;
inline constexpr int SKemMenuClose = 56475;
inline constexpr int SKemMenuSave = 56476;
inline constexpr int SKemMenuPrinterSetup = 56477;
inline constexpr int SKemMenuPrint = 56478;
inline constexpr int SKemMenuExit = 56479;
inline constexpr int SKemMenuSynchronize = 56480;
inline constexpr int SKemMenuToolbar = 56481;
inline constexpr int SKemMenuTwoPages = 56482;
inline constexpr int SKemNextPage = 56483;
inline constexpr int SKemPreviousPage = 56484;
inline constexpr int SKemFirstPage = 56485;
inline constexpr int SKemLastPage = 56486;
inline constexpr int SKemJumpToPage = 56487;
inline constexpr int SKemCloseButton = 56488;
inline constexpr int SKemCloseHint = 56489;
inline constexpr int SKemSendToPrinterHint = 56490;
inline constexpr int SKemAbortReportHint = 56491;
inline constexpr int SKemZoomHint = 56492;
inline constexpr int SKemPageNumberHint = 56493;
