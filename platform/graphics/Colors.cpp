// Colours as the class library stores them.
#include "platform/graphics/Colors.h"

#include "platform/rtl/Parse.h"
#include "platform/rtl/Strings.h"

#include <iterator>

namespace {

constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

// A fixed colour scheme, so that drawings do not depend on the desktop's theme.
constexpr std::uint32_t SystemColors[] = {
    Rgb(200, 200, 200), // scroll bar
    Rgb(0, 0, 0),       // desktop background
    Rgb(153, 180, 209), // active caption
    Rgb(191, 205, 219), // inactive caption
    Rgb(240, 240, 240), // menu
    Rgb(255, 255, 255), // window
    Rgb(100, 100, 100), // window frame
    Rgb(0, 0, 0),       // menu text
    Rgb(0, 0, 0),       // window text
    Rgb(0, 0, 0),       // caption text
    Rgb(180, 180, 180), // active border
    Rgb(244, 247, 252), // inactive border
    Rgb(171, 171, 171), // application work space
    Rgb(0, 120, 215),   // highlight
    Rgb(255, 255, 255), // highlight text
    Rgb(240, 240, 240), // button face
    Rgb(160, 160, 160), // button shadow
    Rgb(109, 109, 109), // grey text
    Rgb(0, 0, 0),       // button text
    Rgb(0, 0, 0),       // inactive caption text
    Rgb(255, 255, 255), // button highlight
    Rgb(105, 105, 105), // 3D dark shadow
    Rgb(227, 227, 227), // 3D light
    Rgb(0, 0, 0),       // tool tip text
    Rgb(255, 255, 225), // tool tip background
    0,                  // no colour at this index
    Rgb(0, 102, 204),   // hot light
    Rgb(185, 209, 234), // gradient of the active caption
    Rgb(215, 228, 242), // gradient of the inactive caption
    Rgb(51, 153, 255),  // menu highlight
    Rgb(240, 240, 240), // menu bar
};

struct TColorName {
    TColor Color;
    const char* Name;
};

constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

} // namespace

std::uint32_t GetSysColor(int index)
{
    if (index < 0 || index >= int(std::size(SystemColors)))
        return 0;
    return SystemColors[index];
}

std::uint32_t ColorToRGB(TColor color)
{
    if (color < 0)
        return GetSysColor(color & 0xFF);
    return std::uint32_t(color);
}

bool ColorToIdent(TColor color, QString& ident)
{
    for (const TColorName& entry : ColorNames)
        if (entry.Color == color) {
            ident = QString::fromLatin1(entry.Name);
            return true;
        }
    return false;
}

bool IdentToColor(const QString& ident, TColor& color)
{
    for (const TColorName& entry : ColorNames)
        if (SameText(ident, QString::fromLatin1(entry.Name))) {
            color = entry.Color;
            return true;
        }
    return false;
}

QStringList ColorIdents()
{
    QStringList names;
    for (const TColorName& entry : ColorNames)
        names << QString::fromLatin1(entry.Name);
    return names;
}

QString ColorToString(TColor color)
{
    QString ident;
    if (ColorToIdent(color, ident))
        return ident;
    return QLatin1Char('$') + IntToHex(color, 8);
}

TColor StringToColor(const QString& text)
{
    TColor color = 0;
    if (IdentToColor(text, color))
        return color;
    return StrToInt(text);
}

std::vector<std::pair<std::int64_t, QString>> ColorIdentTable()
{
    std::vector<std::pair<std::int64_t, QString>> table;
    for (const TColorName& entry : ColorNames)
        table.emplace_back(entry.Color, QString::fromLatin1(entry.Name));
    return table;
}
