// Edit masks.
#pragma once

#include "platform/rtl/FormatSettings.h"

#include <QString>

// Edit masks: "mask[;save[;blank]]". Mask characters: L A C 0 (a letter, a letter or
// digit, any character, a digit: required) and l a c 9 # (optional); ':' and '/' the time
// and date separators; '\' takes the next character literally; '!' lays the value out
// from the end, so that unfilled places lead; '>' upper case, '<' lower case, "<>" neither;
// other characters are literals. save "0" means the text holds no literals;
// blank is the character an edit control shows in unfilled places ('_' by default).

enum TMaskCharType { mcNone, mcLiteral, mcIntlLiteral, mcDirective, mcMask, mcMaskOpt, mcFieldSeparator, mcField };

TMaskCharType MaskGetCharType(const QString& editMask, qsizetype index);
// Whether the text holds the mask's literals (the save field is not "0").
bool MaskGetMaskSave(const QString& editMask);
QChar MaskGetMaskBlank(const QString& editMask);

// Lays a value out by the mask: literals are put in (or, when the value holds them,
// matched), places the value does not fill become blanks, and case directives apply.
QString FormatMaskText(
    const QString& editMask, const QString& value, const TFormatSettings& settings = FormatSettings());
