#pragma once

#include "support/PlaybackFixture.h"
#include "support/RoadRig.h"
#include "support/WindowChecks.h"

#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace quill {
class frmVeskoMatrix;
}

namespace quill::test {

// The size of the screen the road tests run on (1920 x 1080 or 1280 x 1024), and a
// window picture's name with that size in it, so the two screens keep their own pictures.
QSize roadScreenSize();
// The screen this run of the road was given ("1920x1080"): the name of the offscreen
// platform's screen file.
QString roadScreenName();

// The frame the road takes a window manager to put around every decorated window: borders
// of 4 pixels and a title bar of 24 above the top border.
inline const QMargins kRoadWindowManagerFrame {4, 28, 4, 4};
QString roadShotName(const QString &window);

// Shows the fixture list as the operator does in Programming Mode: Tools on the top bar,
// "Dmx View", "Fixture List".
void showFixtureListFromTools();

// A desk of one universe opened as the start-up road leaves it for an operator: the main
// window maximised on the screen, the top bar, the programming panel, the playback
// windows 1 to 8, the control palette, the fixture layout and the fixture list, in
// Programming Mode (which puts the fixture list away until the panel's "Fixture List"
// shows it).
class DeskRoadFixture : public PlaybackFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The rig the test sets the desk up with: shipped profiles patched, the selection on
    // the layout, the outputs and what they received.
    RoadRig &rig() { return *rig_; }

    // Opens the desk's windows in the desk's arrangement (see above).
    void openDesk();
    // Patches count RGB washes (dimmer, pan, tilt, red, green, blue) from channel start
    // through the patch dialog's operation, with the layout's own hooks.
    void patchWashes(int start, int count);
    // Patches pixels one-cell RGB fixtures ("Pixel": red, green, blue) from channel start
    // as the matrix name, width cells wide, through the patch dialog's operation; then
    // connects the outputs and makes playback 1 the current one.
    void patchRgbMatrix(const QString &name, int width, int pixels, int start = 1);
    // Closes the menus a case left open, so the next case starts without a popup.
    static void closePopups();
    // Opens the matrix editor as the operator does (Tools on the top bar, "RGB and
    // Matrix", "Vesko Matrix ") and picks the matrix from its drop-down list.
    frmVeskoMatrix &openMatrixEditor(const QString &matrix);
    // The colour of pixel j (1-based, row order) of a matrix patched from channel 1 as
    // the outputs carry its red, green and blue.
    template<class Levels> static int32_t matrixColourIn(const Levels &levels, int j)
    {
        const size_t c = size_t(3 * (j - 1));
        return levels[c] + 256 * levels[c + 1] + 65536 * levels[c + 2];
    }

    // A failing check prints what it looked at and every problem, under the window's name.
    static void expectReachable(QWidget *window, const QString &name);
    static void expectMenusConnected(const QList<QMenu *> &menus, const QString &name);

    // A press and release of the left (or other) button at a point of a control, as the
    // operator's mouse gives it.
    static void clickAt(QWidget *control, QPoint at, Qt::MouseButton button = Qt::LeftButton);
    static void click(QWidget *control, Qt::MouseButton button = Qt::LeftButton);
    // A drag with the left button from a point of a window's frame (its title bar, say) by
    // a distance: the mouse comes over the point, presses, moves with the button held and
    // lets go.
    static void dragBy(QWidget &frame, QPoint from, QPoint by);
    // Chooses action in a menu that is open on the screen: the click lands on the action's
    // place in the menu.
    static void chooseInOpenMenu(QMenu *menu, QAction *action);

private:
    std::unique_ptr<RoadRig> rig_;
};

} // namespace quill::test
