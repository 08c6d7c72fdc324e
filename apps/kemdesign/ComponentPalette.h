// The component palette.
#pragma once

#include <QTabWidget>
#include <functional>

class QToolButton;
class TClassInfo;

// The component palette: a page per registered palette page, a button per component
// class, showing the class's glyph when one is registered (its caption otherwise) with
// a tooltip naming the class and how it is placed. A page's buttons scroll below its tab.
// A pressed button stays down until the component is placed (or the button is pressed
// again); OnChoose tells the class, null when none is chosen any more.
class TComponentPalette : public QTabWidget {
public:
    explicit TComponentPalette(QWidget* parent = nullptr);

    // Makes the pages anew from the registrations.
    void Reload();
    // Lets go of the pressed button.
    void Release();
    // Null when no page has the class.
    QToolButton* Button(const QString& className) const;

    std::function<void(const TClassInfo* cls)> OnChoose;
};
