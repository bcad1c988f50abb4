// The control palette's strip of on-screen wheels: creating and placing the eleven wheels
// above the bottom row, the channel types per page, the values from the selected fixtures,
// drawing a wheel, the drag, the Shift relative step, the direct-value box, and the
// mouse wheel over a wheel.
#include "palettes/PaletteWheelStrip.h"

#include "palettes/frmPalettes.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteAdjustSlider.h"
#include "palettes/PaletteButton.h"
#include "palettes/PaletteMotion.h"
#include "palettes/PalettePadShapes.h"
#include "palettes/PaletteWing.h"
#include "palettes/PictureBox.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/Twips.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <cmath>
#include <limits>

namespace quill {
namespace {

// A wheel of the design: 720 x 1005 twips (48 x 67 pixels), its first at Left 90.
constexpr int kWheelWidthTwips = 720;
constexpr int kWheelHeightTwips = 1005;
constexpr int kFirstWheelLeftTwips = 90;
constexpr int32_t kLabelWithValue = 0x404040;
constexpr int32_t kLabelWithout = 0xFFFFFF;
constexpr int32_t kValueColour = 0xFFFFFF;
constexpr int32_t kStripBand = 0x202020;
constexpr int kDirectBoxWidthTwips = 375;
constexpr int kDirectBoxHeightTwips = 240;

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

// The knob every wheel shows: a black knob with a rim on a light-grey plate, the plate's
// lower part left free for the label.
QImage knobPicture()
{
    const QSize size(px(kWheelWidthTwips), px(kWheelHeightTwips));
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xC8, 0xC8, 0xC8));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size.width() / 2.0, 22.5);
    const double radius = 19.5;
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.5));
    p.setBrush(Qt::black);
    p.drawEllipse(centre, radius, radius);
    // The grip marks round the rim, so that it reads as a knob.
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.0));
    for (int i = 0; i < 12; ++i) {
        const double a = i * 3.14159265358979 / 6.0;
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(centre + dir * (radius - 4.0), centre + dir * (radius - 1.5));
    }
    return image;
}

// The direct-value box: Enter's key-up is the box's KeyUp handler.
class DirectValueBox final : public QLineEdit {
public:
    DirectValueBox(QWidget *palette, PaletteWheelStrip *strip)
        : QLineEdit(palette)
        , strip_(strip)
    {
    }

protected:
    void keyReleaseEvent(QKeyEvent *event) override
    {
        QLineEdit::keyReleaseEvent(event);
        if (event->isAutoRepeat())
            return;
        strip_->txtDirectWheelValue_KeyUp(deskKeys::virtualKeyCode(*event), deskKeys::shiftBits(*event));
    }

private:
    PaletteWheelStrip *strip_;
};

bool pointOver(const QWidget *control, int32_t x, int32_t y)
{
    // Strict on all four sides, in twips of the control's container.
    const int left = twips::fromPixels(control->x());
    const int top = twips::fromPixels(control->y());
    const int width = twips::fromPixels(control->width());
    const int height = twips::fromPixels(control->height());
    return x > left && x < left + width && y > top && y < top + height;
}

} // namespace

PaletteWheelStrip::PaletteWheelStrip(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
}

void PaletteWheelStrip::createWheelStrip()
{
    if (oneWheel.size() == size_t(wheelstrip::kWheels))
        return;
    if (!shpWheelBackground) {
        shpWheelBackground = new QWidget(&w_);
        shpWheelBackground->setObjectName(QStringLiteral("shpWheelBackground"));
        setBackColor(shpWheelBackground, kStripBand);
        shpWheelBackground->hide();
    }
    const QImage knob = knobPicture();
    // Element 0 is the design's wheel; the others are copies of it, its value text too.
    while (oneWheel.size() < size_t(wheelstrip::kWheels)) {
        const auto i = static_cast<int32_t>(oneWheel.size());
        auto *w = new PictureBox(&w_);
        w->setObjectName(QStringLiteral("oneWheel_%1").arg(i));
        w->setFont(paletteFont(9, true));
        w->setBackColour(0);
        w->setPicture(knob);
        w->tag = oneWheel.empty() ? QStringLiteral("-1") : oneWheel.front()->tag;
        w->setCursor(Qt::SizeVerCursor);
        w->hide();
        connect(w, &PictureBox::MouseDown, this, [this, i](int button, int shift, double x, double y) {
            oneWheel_MouseDown(i, button, shift, x, y);
        });
        connect(w, &PictureBox::MouseMove, this, [this, i](int button, int shift, double x, double y) {
            oneWheel_MouseMove(i, button, shift, x, y);
        });
        connect(w, &PictureBox::DblClick, this, [this, i] { oneWheel_DblClick(i); });
        oneWheel.push_back(w);
    }
    if (!txtDirectWheelValue) {
        auto *box = new DirectValueBox(&w_, this);
        box->setObjectName(QStringLiteral("txtDirectWheelValue"));
        box->setFont(paletteFont(9, true));
        box->setAlignment(Qt::AlignCenter);
        box->setFrame(false);
        box->setText(QStringLiteral("000"));
        box->setTextMargins(0, 0, 0, 0);
        box->resize(px(kDirectBoxWidthTwips), px(kDirectBoxHeightTwips));
        box->hide();
        txtDirectWheelValue = box;
    }
    layOutWheelStrip();
}

void PaletteWheelStrip::layOutWheelStrip()
{
    if (oneWheel.size() != size_t(wheelstrip::kWheels) || !w_.Init)
        return;
    // Above the bottom row; the lefts from the window's width: wheels 0..3 at the left
    // edge, 4..7 at the right (clear of the page's scroll bar), 8..10 in the middle.
    const int W = twips::fromPixels(w_.width());
    const int scrollBar
        = twips::fromPixels(w_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &w_));
    const int top = twips::fromPixels(w_.Init->y()) - kWheelHeightTwips;
    const int w = kWheelWidthTwips;
    int lefts[wheelstrip::kWheels];
    lefts[0] = kFirstWheelLeftTwips;
    for (int i = 1; i <= 3; ++i)
        lefts[i] = lefts[i - 1] + w;
    lefts[7] = W - w - scrollBar;
    for (int i = 6; i >= 4; --i)
        lefts[i] = lefts[i + 1] - w;
    lefts[9] = (W - scrollBar) / 2 - w / 2;
    lefts[8] = lefts[9] - w;
    lefts[10] = lefts[9] + w;
    for (int i = 0; i < wheelstrip::kWheels; ++i)
        oneWheel[size_t(i)]->move(px(lefts[i]), px(top));
    shpWheelBackground->setGeometry(0, px(top - 5), w_.width(), std::max(0, w_.Init->y() - px(top - 5)));
}

bool PaletteWheelStrip::wheelStripShown() const
{
    return shpWheelBackground && shpWheelBackground->isVisibleTo(&w_);
}

int PaletteWheelStrip::wheelStripTop() const
{
    if (!shpWheelBackground)
        return std::numeric_limits<int>::max();
    // The page scrolls under the tabs while the strip stays: the strip's top moves down the
    // page by the scrolled distance.
    return twips::fromPixels(shpWheelBackground->y() + w_.pageArea->verticalScrollBar()->value());
}

void PaletteWheelStrip::setupWheelsForCategory()
{
    static const std::pair<ButtonPlus * frmPalettes::*, const char *> order[] = {
        {&frmPalettes::cmdColor, "Color"},
        {&frmPalettes::cmdGobo, "Gobo"},
        {&frmPalettes::cmdShutter, "Shutter"},
        {&frmPalettes::cmdBeam, "Beam"},
        {&frmPalettes::cmdFunction, "Function"},
        {&frmPalettes::cmdRotation, "Rotation"},
        {&frmPalettes::cmdSpeed, "Speed"},
    };
    // The first of the seven categories whose tab is red; none: the names stay.
    for (const auto &[tab, category] : order) {
        if (w_.tabActive(w_.*tab)) {
            wheelstrip::namesForCategory(QLatin1String(category), wheelNames);
            break;
        }
    }
    for (size_t i = 0; i < oneWheel.size(); ++i)
        drawWheelLabel(wheelNames.wheelChannelName[i], oneWheel[i]);
}

void PaletteWheelStrip::updateWheelTags()
{
    if (oneWheel.size() != size_t(wheelstrip::kWheels))
        return;
    std::array<QString, wheelstrip::kWheels> tags;
    for (int i = 0; i < wheelstrip::kWheels; ++i)
        tags[size_t(i)] = oneWheel[size_t(i)]->tag;
    wheelstrip::takeWheelValues(desk(), wheelNames, tags, wheelAltNamesShown);
    for (int i = 0; i < wheelstrip::kWheels; ++i)
        oneWheel[size_t(i)]->tag = tags[size_t(i)];
    // The strip in view shows the selection's levels at once, whether or not a full
    // redraw follows.
    if (wheelStripShown())
        for (int i = 0; i < wheelstrip::kWheels; ++i)
            redrawWheel(i);
}

void PaletteWheelStrip::showWheelStrip(bool show)
{
    if (oneWheel.size() != size_t(wheelstrip::kWheels))
        return;
    if (!show) {
        shpWheelBackground->hide();
        for (PictureBox *w : oneWheel)
            w->hide();
        w_.layOutPageArea();
        return;
    }
    txtDirectWheelValue->hide();
    pendingWheel_ = -1;
    layOutWheelStrip();
    shpWheelBackground->show();
    for (int i = 0; i < wheelstrip::kWheels; ++i) {
        oneWheel[size_t(i)]->show();
        oneWheel[size_t(i)]->raise();
        redrawWheel(i);
    }
    w_.layOutPageArea();
}

void PaletteWheelStrip::drawWheelLabel(const QString &name, PictureBox *wheel)
{
    if (!wheel)
        return;
    const int32_t colour = wheel->tag.isEmpty() ? kLabelWithout : kLabelWithValue;
    const int h = wheel->drawing().height();
    const int w = wheel->drawing().width();
    const QStringList lines = wheelstrip::labelLines(name);
    const int firstY = lines.size() == 1 ? h - 15 : h - 25;
    for (int n = 0; n < lines.size(); ++n)
        wheel->print(w / 2 - wheel->textWidth(lines[n]) / 2, firstY + 10 * n, lines[n], colour);
}

void PaletteWheelStrip::redrawWheel(int32_t i)
{
    if (i < 0 || size_t(i) >= oneWheel.size())
        return;
    PictureBox *w = oneWheel[size_t(i)];
    w->cls();
    w->print(23, 16, w->tag, kValueColour);
    const bool alt = i < 3 && wheelAltNamesShown;
    drawWheelLabel(
        alt ? wheelNames.wheelAltChannelName[size_t(i)] : wheelNames.wheelChannelName[size_t(i)], w);
}

void PaletteWheelStrip::applyWheelValue(int32_t i)
{
    if (i < 0 || size_t(i) >= oneWheel.size())
        return;
    wheelstrip::applyWheelValue(
        desk(), palettemotion::deskMotion(), wheelNames, i, wheelstrip::wheelLevel(oneWheel[size_t(i)]->tag));
}

void PaletteWheelStrip::stepWheelChannels(int32_t i, int32_t direction)
{
    if (i < 0 || i >= wheelstrip::kWheels)
        return;
    wheelstrip::stepWheelChannels(desk(), palettemotion::deskMotion(), wheelNames, i, direction);
}

void PaletteWheelStrip::oneWheel_MouseDown(int32_t i, int32_t, int32_t, double, double y)
{
    if (i < 0 || size_t(i) >= oneWheel.size())
        return;
    wheelPressY = static_cast<int32_t>(basic::roundHalfEven(y));
}

void PaletteWheelStrip::oneWheel_MouseMove(int32_t i, int32_t button, int32_t shift, double, double y)
{
    if (i < 0 || size_t(i) >= oneWheel.size())
        return;
    PictureBox *w = oneWheel[size_t(i)];
    if (w->tag.isEmpty())
        return;
    // The mouse wheel turns the wheel the pointer is over.
    w_.localX = twips::fromPixels(w->x()) + 1;
    w_.localY = twips::fromPixels(w->y()) + 1;
    if (button != 1)
        return;
    const int32_t delta = static_cast<int32_t>(basic::roundHalfEven(y)) - wheelPressY;
    const auto value = static_cast<int32_t>(basic::roundHalfEven(basic::val(w->tag)));
    const wheelstrip::WheelDrag drag = wheelstrip::dragWheel(value, delta, wheelLastDelta);
    if (drag.step != 0) {
        w->tag = QString::number(drag.value);
        if (shift != 0)
            stepWheelChannels(i, drag.step);
    }
    wheelLastDelta = delta;
    redrawWheel(i);
    // Without Shift every move writes the wheel's level again, changed or not.
    if (shift == 0)
        applyWheelValue(i);
    DeskState &d = desk();
    palettemotion::MotionDesk &m = palettemotion::deskMotion();
    m.updatePlaybacksColorMixers(d.currentPlayback);
    // An entry typed for another wheel keeps its text.
    if (pendingWheel_ < 0 || pendingWheel_ == i)
        txtDirectWheelValue->setText(w->tag);
    m.autoRecord();
}

void PaletteWheelStrip::oneWheel_DblClick(int32_t i)
{
    if (i < 0 || size_t(i) >= oneWheel.size())
        return;
    PictureBox *w = oneWheel[size_t(i)];
    if (w->tag.isEmpty())
        return;
    // The entry open on another wheel is committed first, as Enter would.
    if (pendingWheel_ >= 0)
        txtDirectWheelValue_KeyUp(13, 0);
    txtDirectWheelValue->move(w->x() + px(350), w->y() + px(240));
    txtDirectWheelValue->setText(w->tag);
    pendingWheel_ = i;
    txtDirectWheelValue->show();
    txtDirectWheelValue->raise();
    txtDirectWheelValue->setFocus(Qt::OtherFocusReason);
    txtDirectWheelValue->setSelection(0, 3);
}

void PaletteWheelStrip::txtDirectWheelValue_KeyUp(int32_t keyCode, int32_t)
{
    if (keyCode != 13 || pendingWheel_ < 0 || size_t(pendingWheel_) >= oneWheel.size())
        return;
    const int32_t i = pendingWheel_;
    redrawWheel(i);
    const bool hadFocus = txtDirectWheelValue->hasFocus();
    txtDirectWheelValue->hide();
    // The keys go back to the palette, which hands them to the desk.
    if (hadFocus)
        w_.setFocus(Qt::OtherFocusReason);
    const wheelstrip::DirectValue typed = wheelstrip::directWheelValue(txtDirectWheelValue->text());
    // Text that is no number leaves the wheel and its channels as they were.
    if (typed.accepted) {
        oneWheel[size_t(i)]->tag = QString::number(typed.level);
        redrawWheel(i);
        applyWheelValue(i);
        DeskState &d = desk();
        palettemotion::MotionDesk &m = palettemotion::deskMotion();
        m.updatePlaybacksColorMixers(d.currentPlayback);
        m.autoRecord();
    }
    pendingWheel_ = -1;
}

int16_t PaletteWheelStrip::getLastSelectedFixture()
{
    return static_cast<int16_t>(wheelstrip::lastSelectedFixture(desk()));
}

bool PaletteWheelStrip::routeMouseWheelToStrip(int32_t keys, int32_t rotation)
{
    bool any = false;
    for (size_t i = 0; i < oneWheel.size(); ++i) {
        PictureBox *w = oneWheel[i];
        if (!w->isVisibleTo(&w_) || !pointOver(w, w_.localX, w_.localY))
            continue;
        // As a drag with the left button from the top of the wheel: one step, up for a
        // turn away from the operator; any key or button held makes it the relative step.
        wheelLastDelta = rotation;
        oneWheel_MouseMove(static_cast<int32_t>(i), 1, keys, 0, 0);
        any = true;
    }
    return any;
}

} // namespace quill
