// Measuring units and the rulers of the design surface.
#pragma once

#include "platform/classes/Object.h"
#include "platform/controls/ExtCtrls.h"

#include <QString>
#include <memory>
#include <vector>

class TComponent;
class TQorPage;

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

// A ruler beside a designed page: a scale in the units it is given, numbered from
// StartPixels on, and a one-pixel cross-hair that follows the mouse. Rulers keep their
// size when the form is scaled.
class TQorRuler : public TCustomPanel {
    KEM_CLASS(TQorRuler, TCustomPanel)
public:
    explicit TQorRuler(TComponent* owner);

    bool Vertical() const { return FVertical; }
    void SetVertical(bool value) { FVertical = value; }
    TQorUnits Units() const { return FUnits; }
    void SetUnits(TQorUnits value) { FUnits = value; }
    TQorUnitMaster* Um() const { return FUM.get(); }
    // The scroll offset in pixels added to every position of the scale.
    int StartPixels() const { return FStartPixels; }
    void SetStartPixels(int value) { FStartPixels = value; }
    bool ShowCrossHair() const { return FShowCrossHair; }
    void SetShowCrossHair(bool value) { FShowCrossHair = value; }
    int CrossHairPosition() const { return FCrossHairPosition; }
    void SetCrossHairPosition(int value) { FCrossHairPosition = value; }
    // The resolution the scale is drawn for; the screen's after creation.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }

    // Moves the cross-hair to pos (a row of a vertical ruler, a column of a horizontal
    // one before StartPixels): the old strip is repainted, the new one drawn in white
    // while ShowCrossHair is set.
    void UpdateHair(int pos);
    void ChangeScale(int m, int d) override;

protected:
    void Paint() override;

private:
    // The one-pixel strip of the cross-hair at pos.
    TRect HairRect(int pos) const;
    void PaintHorizontalScale(double step, int ticks);
    void PaintVerticalScale(double step, int ticks);

    bool FVertical = false;
    TQorUnits FUnits = unitInches;
    std::unique_ptr<TQorUnitMaster> FUM;
    int FStartPixels = 0;
    bool FShowCrossHair = true;
    int FCrossHairPosition = 0;
    int FPixelsPerInch;
};

// The column of vertical rulers left of a report's first page, one ruler per band of
// the page, each beside its band. The container owns its rulers.
class TQorRulerContainer : public TCustomPanel {
    KEM_CLASS(TQorRulerContainer, TCustomPanel)
public:
    explicit TQorRulerContainer(TComponent* owner);

    const std::vector<TQorRuler*>& Rulers() const { return FRulers; }
    bool ShowCrossHair() const { return FShowCrossHair; }
    // The position last given to UpdateHair, in the container's coordinates.
    int CrossHairPosition() const { return FCrossHairPosition; }
    // What every ruler takes, rulers added later included.
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInchR(int value);
    TQorUnits Units() const { return FUnits; }
    void SetUnits(TQorUnits value);

    // The first page of the report the container is on; null when none.
    TQorPage* GetPage() const;
    // Sits left of the page at its height and gives every band its ruler, shown while
    // its top lies inside the container.
    void UpdateRulers();
    // Hands the cross-hair to the ruler under pos (container coordinates).
    void UpdateHair(int pos);
    void ChangeScale(int m, int d) override;
    void Notification(TComponent* component, TOperation operation) override;
    // Invalidating the container invalidates its rulers: they are its picture.
    void Invalidate() override;

private:
    // The last ruler whose rows include pos; null when none.
    TQorRuler* RulerAt(int pos) const;

    std::vector<TQorRuler*> FRulers;
    bool FShowCrossHair = true;
    int FCrossHairPosition = 0;
    int FPixelsPerInch;
    TQorUnits FUnits = unitInches;
};
