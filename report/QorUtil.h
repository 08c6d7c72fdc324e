#pragma once

#include "platform/classes/Object.h"

#include <QString>

class TComponent;

// Measuring units of page setups and rulers (ordinals are stored in form files).
enum TQorUnits : int { unitInches, unitMiliMeters, unitCentiMeters };

// Conversions between the units; a unit outside the three gives 0.
class TQorUnitMaster : public TObject {
    KEM_CLASS(TQorUnitMaster, TObject)
public:
    // value, measured in unit, expressed in inches, millimetres, centimetres.
    virtual double ToIn(double value, TQorUnits unit);
    virtual double ToMM(double value, TQorUnits unit);
    virtual double ToCM(double value, TQorUnits unit);
    // value in inches, millimetres, centimetres expressed in unit.
    virtual double InTo(double value, TQorUnits unit);
    virtual double MMTo(double value, TQorUnits unit);
    virtual double CMTo(double value, TQorUnits unit);

    static double UnitToUnit(double value, TQorUnits fromUnit, TQorUnits toUnit);
};

// Drops a leading "TQor" (any case) from a text longer than four characters, else a
// leading T or t from a text of two or more characters.
QString QorStripFirst(const QString& s);
// Replaces every character that cannot stand at its place in an identifier by '_'.
QString QorMakeValidIDent(const QString& s, bool strip);
// Renames component when name is a non-blank identifier; false when the name is
// unsuitable or the renaming raised. Raises EInvalidArgument for no component.
bool QorSetComponentName(TComponent* component, const QString& name);
// Names component after name made valid: that name, else the name followed by 1, 2,
// 3... The numbers stop after the owner's component count + 1: by then a free name
// has been found unless the component refuses every name; that case gives false and
// leaves the component's name as it was. A blank name gives false.
bool QorAutoSetComponentName(TComponent* component, const QString& name, bool strip);
// True when s is empty or holds spaces only.
bool QorEmpty(const QString& s);
// s without its trailing spaces.
QString QorRightTrim(const QString& s);
