// The platform's plain controls as the design palette groups them.
#pragma once

#include <QString>

#include <vector>

class TClassInfo;

// The platform's plain controls as the design palette groups them.
struct TStandardControlPage {
    QString Name;
    std::vector<const TClassInfo*> Classes;
};
const std::vector<TStandardControlPage>& StandardControlPages();

// Registers the form classes and every plain control for streaming: what a form that
// the design host saved may hold besides its own components.
void RegisterStandardControlClasses();
