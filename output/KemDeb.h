// A trace for application code, switched on by KEMDEBUG.
#pragma once

#include "platform/classes/Component.h"

#include <QString>

class TForm;
class TListBox;

// A trace for application code. Nothing is traced unless it is switched on: at load
// time by the environment variable KEMDEBUG set to yes (in any case), later by the
// switch routines. The trace window is made on the first traced line; closing it only
// hides it, and the next line shows it again with every earlier line.

// Adds a line to the trace window while the trace is on.
void DebugStatus(const QString& text);
// Traces the time elapsed since the previous call ("   Elapsed: hh:nn:ss:zzz"), then
// the current time followed by three blanks and text. The time is taken and kept even
// while the trace is off.
void DebugTime(const QString& text);
// The next DebugTime reports an elapsed time of 00:00:00:000.
void ResetTime();
void EnableKemDebug();
void DisableKemDebug();
// Inverts the switch and answers its new state.
bool ToggleKemDebug();
bool IsDebugEnabled();

// The trace window: a plain form "KemDebugForm" filled by the list "KemDebugList",
// whose double click saves the lines to a file the user chooses. The one the trace
// routines use is owned by the application object.
class TStatList : public TComponent {
    KEM_CLASS(TStatList, TComponent)
public:
    explicit TStatList(TComponent* owner);
    ~TStatList() override;

    // Makes the form and its list and shows it.
    void CreateForm();
    // Shows the form (made again when it was freed), adds text as the last line and
    // repaints at once, so lines show while the application is busy.
    void ShowStatus(const QString& text);
    // The double click of the list: writes the lines of the sending list box, one per
    // line, to the file chosen in a save dialog.
    void SaveToLog(TObject* sender);

    TListBox* MyList() const { return FMyList; }
    TForm* MyForm() const { return FMyForm; }

    void Notification(TComponent* component, TOperation operation) override;

private:
    TListBox* FMyList = nullptr;
    TForm* FMyForm = nullptr;
};
