#pragma once

// What a test on a real X server (tests/support/xvfb.sh, xvfb-two-monitors.sh) needs to
// see a video play: the events let through until the player gets there, and the picture
// read back from the server. A grab of a widget holds no video picture: the video surface
// draws into its own native window, which only the server's framebuffer shows.
#include "platform/QtMediaBackend.h"
#include "support/DeskFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace quill::test {

// Lets the events come until the condition holds; false when it never did within the
// guard (a player that hangs fails the test rather than the run).
template<class Condition> bool eventsUntil(Condition condition)
{
    QDeadlineTimer guard(30000);
    while (!condition()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// What the X server shows in area (desktop pixels), taken from the screen it lies on.
inline QImage serverPicture(const QRect &area)
{
    QScreen *screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        return {};
    const QPoint local = area.topLeft() - screen->geometry().topLeft();
    return screen->grabWindow(0, local.x(), local.y(), area.width(), area.height()).toImage();
}

// The test clip (media/make-clip.py) is a colour ramp: blue grows to the right, green
// downwards, red with the frame; its middle is a mid cyan, far from the black window.
inline bool lit(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c) > 120;
}

// Waits until the middle of area shows the picture; what it showed last goes to shown.
inline bool pictureShownIn(const QRect &area, QRgb &shown)
{
    return eventsUntil([&] {
        const QImage shot = serverPicture(QRect(area.center() - QPoint(2, 2), QSize(5, 5)));
        shown = shot.isNull() ? 0 : shot.pixel(2, 2);
        return lit(shown);
    });
}

// A desk whose video window plays through Qt Multimedia's real back end, and the test clip.
class RealMediaFixture : public DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        installMediaBackends(&makeQtMediaBackend);
    }
    void TearDown() override
    {
        DeskFixture::TearDown();
        installMediaBackends({});
    }
    static QString clip() { return QStringLiteral(QUILL_TEST_MEDIA "/clip.avi"); }
};

} // namespace quill::test
