// The printer's device mode.
#include "platform/printers/DeviceMode.h"

#include <algorithm>

QString TDeviceMode::FormName() const
{
    // When all CCHFORMNAME slots are filled and none is zero, end is the array end and the whole
    // array becomes the name.
    const auto end = std::find(dmFormName.begin(), dmFormName.end(), u'\0');
    return QString(reinterpret_cast<const QChar*>(dmFormName.data()), int(end - dmFormName.begin()));
}

void TDeviceMode::SetFormName(const QString& name)
{
    dmFormName.fill(u'\0');
    // The copy stops at CCHFORMNAME - 1, so the fill above keeps the last slot zero; a
    // 40-character name stores its first 31.
    const int count = std::min<int>(int(name.size()), CCHFORMNAME - 1);
    for (int i = 0; i < count; ++i)
        dmFormName[size_t(i)] = name.at(i).unicode();
}
