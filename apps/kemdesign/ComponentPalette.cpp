// The component palette.
#include "apps/kemdesign/ComponentPalette.h"

#include "platform/classes/Object.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/GlyphResources.h"
#include "platform/ide/DesignRegistry.h"
#include "platform/rtl/Exceptions.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

namespace {

// The glyph registered for the class (its name in upper case); null when it has none
// or it does not draw.
QImage PaletteGlyph(const QString& className)
{
    // A class with no glyph resource gives a null image without trying a load, so its button keeps
    // the caption.
    if (!GlyphResourceExists(className))
        return {};
    // A glyph that fails to load also gives a null image rather than raising, so one bad resource
    // does not stop the palette from being built.
    try {
        TBitmap bitmap;
        LoadGlyphResource(bitmap, className, clBtnFace);
        return bitmap.Image();
    } catch (const Exception&) {
        return {};
    }
}

// What a button's tooltip says: the class, and how it is placed.
QString ButtonHint(const QString& caption, const QString& className)
{
    return QStringLiteral("%1 (%2)\nClick, then click the form where it goes.").arg(caption, className);
}

} // namespace

TComponentPalette::TComponentPalette(QWidget* parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("ComponentPalette"));
    setDocumentMode(true);
    // Page names are shown whole; tabs that do not fit scroll, the buttons of a page
    // scroll below them.
    tabBar()->setElideMode(Qt::ElideNone);
    tabBar()->setUsesScrollButtons(true);
}

void TComponentPalette::Reload()
{
    // removeTab alone leaves the page widget alive, so each page is deleted too; that also deletes
    // its buttons, so later findChildren calls see only the new ones.
    while (count() > 0) {
        QWidget* page = widget(0);
        removeTab(0);
        delete page;
    }
    for (const QString& name : PalettePages()) {
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // A page is a single row of buttons, so it only ever scrolls sideways.
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(2, 2, 2, 2);
        row->setSpacing(2);
        for (const TClassInfo* cls : PaletteClasses(name)) {
            auto* button = new QToolButton(page);
            QString caption = cls->ClassName();
            // A leading 'T' is dropped from the caption, e.g. "TTable" shows as "Table"; the
            // tooltip still names the full class.
            if (caption.startsWith(QLatin1Char('T')))
                caption.remove(0, 1);
            button->setText(caption);
            if (const QImage glyph = PaletteGlyph(cls->ClassName()); !glyph.isNull()) {
                button->setIcon(QPixmap::fromImage(glyph));
                button->setIconSize(glyph.size());
                // With a glyph the button shows only the icon; the caption stays as its text for
                // the tooltip and accessibility.
                button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            }
            button->setToolTip(ButtonHint(caption, cls->ClassName()));
            // The object name is the class name, which is what Button looks up.
            button->setObjectName(cls->ClassName());
            button->setCheckable(true);
            row->addWidget(button);
            // Pressing a button lets go of every other button on all pages, with their signals
            // blocked so that their own handlers do not also call OnChoose with null; OnChoose
            // then hears only the new class, or null when the button was pressed again to release
            // it.
            QObject::connect(button, &QToolButton::toggled, this, [this, button, cls](bool down) {
                if (down)
                    for (QToolButton* other : findChildren<QToolButton*>())
                        if (other != button) {
                            const QSignalBlocker quiet(other);
                            other->setChecked(false);
                        }
                if (OnChoose)
                    OnChoose(down ? cls : nullptr);
            });
        }
        // The stretch keeps the buttons packed at the left of the row.
        row->addStretch(1);
        area->setWidget(page);
        // The height is fixed at the row's wanted height plus the horizontal scroll bar's, so a
        // bar that appears does not cover the buttons.
        area->setFixedHeight(page->sizeHint().height() + area->horizontalScrollBar()->sizeHint().height());
        addTab(area, name);
    }
}

void TComponentPalette::Release()
{
    // Signals are blocked, so releasing the buttons does not call OnChoose.
    for (QToolButton* button : findChildren<QToolButton*>()) {
        const QSignalBlocker quiet(button);
        button->setChecked(false);
    }
}

// findChild searches all pages by object name, i.e. by class name, and answers the first match.
QToolButton* TComponentPalette::Button(const QString& className) const { return findChild<QToolButton*>(className); }
