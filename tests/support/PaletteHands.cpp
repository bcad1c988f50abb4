/*
 * Works the shared control palette the way a user's mouse would, and finds its preset buttons by
 * tag.
 */
#include "support/PaletteHands.h"

#include "palettes/PalettePresetButtons.h"
#include "palettes/frmPalettes.h"

#include <QApplication>
#include <QScrollArea>
#include <QTest>

namespace quill::test {

void pressOnPage(QWidget *control, Qt::MouseButton button, Qt::KeyboardModifiers keys)
{
    frmPalettes::instance().pageArea->ensureWidgetVisible(control);
    // Lets pending events from the scrolling run before the press; the second call does the same
    // for what the click queued.
    QApplication::processEvents();
    const QPoint at = control->rect().center();
    QTest::mousePress(control, button, keys, at);
    QTest::mouseRelease(control, button, keys, at);
    QApplication::processEvents();
}

QWidget *faceOf(int32_t i)
{
    frmPalettes &pal = frmPalettes::instance();
    // Asks about visibility relative to the page plane, so the answer holds even while the window
    // itself is hidden.
    if (pal.presetButtons->Image1[size_t(i)]->isVisibleTo(pal.pagePlane))
        return pal.presetButtons->Image1[size_t(i)];
    return pal.presetButtons->imgProperty[size_t(i)];
}

int32_t buttonOf(const QString &tag)
{
    frmPalettes &pal = frmPalettes::instance();
    // Buttons count from 1, which leaves 0 free for "none"; with equal tags the lowest button
    // wins.
    for (int32_t i = 1; i <= pal.presetButtons->presetButtonUpper(); ++i)
        if (pal.presetButtons->presetButtonLoaded(i) && pal.presetButtons->imgProperty[size_t(i)]->Tag == tag)
            return i;
    return 0;
}

} // namespace quill::test
