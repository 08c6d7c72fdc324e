// The date-time pattern language (letters in either case).
#pragma once

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"

#include <QString>

// The date-time pattern language (letters in either case):
//   c        short date, then the long time unless it is 0:00:00
//   d dd     day; ddd dddd short and long day name; ddddd short date; dddddd long date
//   e ee     year of the era; g gg the era ("A.D.")
//   m mm     month; mmm mmmm short and long month name; right after h or hh: minutes
//   yy yyyy  year in two or four digits
//   h hh     hour, 12-hour when an am/pm marker follows; n nn minutes; s ss seconds
//   z zzz    milliseconds; t tt short and long time
//   am/pm a/p  the marker in the case written; ampm the settings' AM and PM strings
//   / and :  the date and time separators; "..." and '...' literal text
// Other characters stand for themselves. An empty pattern is "c".
QString FormatDateTime(const QString& format, TDateTime value, const TFormatSettings& settings = FormatSettings());

QString DateToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
QString TimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
QString DateTimeToStr(TDateTime value, const TFormatSettings& settings = FormatSettings());
