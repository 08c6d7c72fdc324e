// Measuring units and their conversions.
#include "report/QorUtil.h"

#include "platform/classes/Component.h"
#include "platform/classes/PropertyBuilder.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Strings.h"

namespace {

constexpr double MMPerInch = 25.4;
constexpr double CMPerInch = 2.54;
constexpr double MMPerCM = 10.0;

bool IsAsciiLetterOrUnderscore(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
}

bool IsAsciiDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

} // namespace

KEM_CLASS_IMPL(TQorUnitMaster) {}

// Every converter switches over the three units. A value outside them falls through to 0. For
// example, 50.8 millimetres is 50.8 / 25.4 = 2 inches.
double TQorUnitMaster::ToIn(double value, TQorUnits unit)
{
    switch (unit) {
    case unitInches: return value;
    case unitMiliMeters: return value / MMPerInch;
    case unitCentiMeters: return value / CMPerInch;
    }
    return 0;
}

// 3 centimetres is 3 * 10 = 30 millimetres.
double TQorUnitMaster::ToMM(double value, TQorUnits unit)
{
    switch (unit) {
    case unitInches: return value * MMPerInch;
    case unitMiliMeters: return value;
    case unitCentiMeters: return value * MMPerCM;
    }
    return 0;
}

// 25 millimetres is 25 / 10 = 2.5 centimetres.
double TQorUnitMaster::ToCM(double value, TQorUnits unit)
{
    switch (unit) {
    case unitInches: return value * CMPerInch;
    case unitMiliMeters: return value / MMPerCM;
    case unitCentiMeters: return value;
    }
    return 0;
}

// Inches into the unit: 2 inches is 2 * 2.54 = 5.08 centimetres.
double TQorUnitMaster::InTo(double value, TQorUnits unit)
{
    switch (unit) {
    case unitInches: return value;
    case unitMiliMeters: return value * MMPerInch;
    case unitCentiMeters: return value * CMPerInch;
    }
    return 0;
}

double TQorUnitMaster::MMTo(double value, TQorUnits unit)
{
    switch (unit) {
    case unitInches: return value / MMPerInch;
    case unitMiliMeters: return value;
    case unitCentiMeters: return value / MMPerCM;
    }
    return 0;
}

double TQorUnitMaster::CMTo(double value, TQorUnits unit)
{
    switch (unit) {
    case unitInches: return value / CMPerInch;
    case unitMiliMeters: return value * MMPerCM;
    case unitCentiMeters: return value;
    }
    return 0;
}

// Chosen by the source unit, each case converts in one step. For example, 10 centimetres to
// millimetres goes through CMTo and gives 100.
double TQorUnitMaster::UnitToUnit(double value, TQorUnits fromUnit, TQorUnits toUnit)
{
    TQorUnitMaster master;
    switch (fromUnit) {
    case unitInches: return master.InTo(value, toUnit);
    case unitMiliMeters: return master.MMTo(value, toUnit);
    case unitCentiMeters: return master.CMTo(value, toUnit);
    }
    return 0;
}

// "TQorReport" becomes "Report" and "TLabel" becomes "Label". "TQOR" alone is not longer than four
// characters, so only its T goes, giving "QOR". A lone "T" stays as it is.
QString QorStripFirst(const QString& s)
{
    if (s.size() > 4 && s.left(4).compare(QLatin1String("TQOR"), Qt::CaseInsensitive) == 0)
        return s.mid(4);
    if (s.size() > 1 && (s.at(0) == u'T' || s.at(0) == u't'))
        return s.mid(1);
    return s;
}

// Anything but an ASCII letter or underscore becomes "_", and so does a digit in the first place.
// For example, "TQorLabel 1" with strip gives "Label_1", and "1ab" gives "_ab".
QString QorMakeValidIDent(const QString& s, bool strip)
{
    QString result = strip ? QorStripFirst(s) : s;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result.at(i);
        if (!(IsAsciiLetterOrUnderscore(c) || (i > 0 && IsAsciiDigit(c))))
            result[i] = u'_';
    }
    return result;
}

bool QorSetComponentName(TComponent* component, const QString& name)
{
    if (component == nullptr)
        throw EInvalidArgument(QStringLiteral("QorSetComponentName needs a component"));
    // Blank or invalid names give false. Any std::exception from SetName also becomes false.
    if (QorEmpty(name) || !IsValidIdent(name))
        return false;
    try {
        component->SetName(name);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool QorAutoSetComponentName(TComponent* component, const QString& name, bool strip)
{
    if (component == nullptr)
        throw EInvalidArgument(QStringLiteral("QorAutoSetComponentName needs a component"));
    // A blank name would otherwise turn into underscores.
    if (QorEmpty(name))
        return false;
    const QString base = QorMakeValidIDent(name, strip);
    if (QorEmpty(base) || !IsValidIdent(base))
        return false;
    if (QorSetComponentName(component, base))
        return true;
    // At most ComponentCount names can be taken, so one of the numbered names up to
    // ComponentCount + 1 is free unless the component refuses them all.
    const int last = (component->Owner() != nullptr ? component->Owner()->ComponentCount() : 0) + 1;
    // For example, if "Label" is refused and the owner has 3 components, last is 4, so Label1 to
    // Label4 are tried before the error.
    for (int number = 1; number <= last; ++number)
        if (QorSetComponentName(component, base + QString::number(number)))
            return true;
    throw EComponentError(QStringLiteral("Cannot name the new %1: it takes none of the names %2 to %2%3")
                              .arg(component->ClassName(), base)
                              .arg(last));
}

// Only the space counts as blank, so a tab makes the string non-empty. An empty string is blank.
bool QorEmpty(const QString& s)
{
    for (const QChar c : s)
        if (c != u' ')
            return false;
    return true;
}

QString QorRightTrim(const QString& s)
{
    // Only trailing spaces are cut: tabs and leading spaces stay.
    qsizetype length = s.size();
    while (length > 0 && s.at(length - 1) == u' ')
        --length;
    return s.left(length);
}
