// The control palette's strip of on-screen wheels: creating and placing the eleven wheels
// above the bottom row, the channel types per page, the values from the selected fixtures,
// drawing a wheel, the drag, the Shift relative step, the direct-value box, and the
// mouse wheel over a wheel. The tables' side is wheelstrip's (WheelStrip.h).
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
    DirectValueBox(frmPalettes *palette)
        : QLineEdit(palette)
        , palette_(palette)
    {
    }

protected:
    void keyReleaseEvent(QKeyEvent *event) override
    {
        QLineEdit::keyReleaseEvent(event);
        if (event->isAutoRepeat())
            return;
        palette_->txtDirectWheelValue_KeyUp(deskKeys::virtualKeyCode(*event), deskKeys::shiftBits(*event));
    }

private:
    frmPalettes *palette_;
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

void frmPalettes::createWheelStrip()
{
    if (oneWheel.size() == size_t(wheelstrip::kWheels))
        return;
    if (!shpWheelBackground) {
        shpWheelBackground = new QWidget(this);
        shpWheelBackground->setObjectName(QStringLiteral("shpWheelBackground"));
        setBackColor(shpWheelBackground, kStripBand);
        shpWheelBackground->hide();
    }
    const QImage knob = knobPicture();
    // Element 0 is the design's wheel; the others are copies of it, its value text too.
    while (oneWheel.size() < size_t(wheelstrip::kWheels)) {
        const auto i = static_cast<int32_t>(oneWheel.size());
        auto *w = new PictureBox(this);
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
        auto *box = new DirectValueBox(this);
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

void frmPalettes::layOutWheelStrip()
{
    if (oneWheel.size() != size_t(wheelstrip::kWheels) || !Init)
        return;
    // Above the bottom row; the lefts from the window's width: wheels 0..3 at the left
    // edge, 4..7 at the right (clear of the page's scroll bar), 8..10 in the middle.
    const int W = twips::fromPixels(width());
    const int scrollBar = twips::fromPixels(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    const int top = twips::fromPixels(Init->y()) - kWheelHeightTwips;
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
    shpWheelBackground->setGeometry(0, px(top - 5), width(), std::max(0, Init->y() - px(top - 5)));
}

bool frmPalettes::wheelStripShown() const
{
    return shpWheelBackground && shpWheelBackground->isVisibleTo(this);
}

int frmPalettes::wheelStripTop() const
{
    if (!shpWheelBackground)
        return std::numeric_limits<int>::max();
    // The page scrolls under the tabs while the strip stays: the strip's top moves down the
    // page by the scrolled distance.
    return twips::fromPixels(shpWheelBackground->y() + pageArea->verticalScrollBar()->value());
}

void frmPalettes::setupWheelsForCategory()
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
        if (tabActive(this->*tab)) {
            wheelstrip::namesForCategory(QLatin1String(category), wheelNames);
            break;
        }
    }
    for (size_t i = 0; i < oneWheel.size(); ++i)
        drawWheelLabel(wheelNames.wheelChannelName[i], oneWheel[i]);
}

void frmPalettes::updateWheelTags()
{
    if (oneWheel.size() != size_t(wheelstrip::kWheels))
        return;
    std::array<QString, wheelstrip::kWheels> tags;
    for (int i = 0; i < wheelstrip::kWheels; ++i)
        tags[size_t(i)] = oneWheel[size_t(i)]->tag;
    wheelstrip::takeWheelValues(desk(), palettemotion::deskMotion(), wheelNames, tags, wheelAltNamesShown);
    for (int i = 0; i < wheelstrip::kWheels; ++i)
        oneWheel[size_t(i)]->tag = tags[size_t(i)];
    // The strip in view shows the selection's levels at once, whether or not a full
    // redraw follows.
    if (wheelStripShown())
        for (int i = 0; i < wheelstrip::kWheels; ++i)
            redrawWheel(i);
}

void frmPalettes::showWheelStrip(bool show)
{
    if (oneWheel.size() != size_t(wheelstrip::kWheels))
        return;
    if (!show) {
        shpWheelBackground->hide();
        for (PictureBox *w : oneWheel)
            w->hide();
        layOutPageArea();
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
    layOutPageArea();
}

void frmPalettes::drawWheelLabel(const QString &name, PictureBox *wheel)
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

void frmPalettes::redrawWheel(int32_t i)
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

void frmPalettes::applyWheelValue(int32_t i)
{
    if (i < 0 || size_t(i) >= oneWheel.size())
        return;
    wheelstrip::applyWheelValue(
        desk(), palettemotion::deskMotion(), wheelNames, i, wheelstrip::wheelLevel(oneWheel[size_t(i)]->tag));
}

void frmPalettes::stepWheelChannels(int32_t i, int32_t direction)
{
    if (i < 0 || i >= wheelstrip::kWheels)
        return;
    wheelstrip::stepWheelChannels(desk(), palettemotion::deskMotion(), wheelNames, i, direction);
}

void frmPalettes::oneWheel_MouseDown(int32_t i, int32_t, int32_t, double, double y)
{
    if (i < 0 || size_t(i) >= oneWheel.size())
        return;
    wheelPressY = static_cast<int32_t>(basic::roundHalfEven(y));
}

void frmPalettes::oneWheel_MouseMove(int32_t i, int32_t button, int32_t shift, double, double y)
{
    if (i < 0 || size_t(i) >= oneWheel.size())
        return;
    PictureBox *w = oneWheel[size_t(i)];
    if (w->tag.isEmpty())
        return;
    // The mouse wheel turns the wheel the pointer is over.
    localX = twips::fromPixels(w->x()) + 1;
    localY = twips::fromPixels(w->y()) + 1;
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

void frmPalettes::oneWheel_DblClick(int32_t i)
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

void frmPalettes::txtDirectWheelValue_KeyUp(int32_t keyCode, int32_t)
{
    if (keyCode != 13 || pendingWheel_ < 0 || size_t(pendingWheel_) >= oneWheel.size())
        return;
    const int32_t i = pendingWheel_;
    redrawWheel(i);
    const bool hadFocus = txtDirectWheelValue->hasFocus();
    txtDirectWheelValue->hide();
    // The keys go back to the palette, which hands them to the desk.
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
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

int16_t frmPalettes::getLastSelectedFixture()
{
    return static_cast<int16_t>(wheelstrip::lastSelectedFixture(desk(), palettemotion::deskMotion()));
}

bool frmPalettes::routeMouseWheelToStrip(int32_t keys, int32_t rotation)
{
    bool any = false;
    for (size_t i = 0; i < oneWheel.size(); ++i) {
        PictureBox *w = oneWheel[i];
        if (!w->isVisibleTo(this) || !pointOver(w, localX, localY))
            continue;
        // As a drag with the left button from the top of the wheel: one step, up for a
        // turn away from the operator; any key or button held makes it the relative step.
        wheelLastDelta = rotation;
        oneWheel_MouseMove(static_cast<int32_t>(i), 1, keys, 0, 0);
        any = true;
    }
    return any;
}

bool frmPalettes::routeMouseWheelToSliders(int32_t rotation)
{
    // Strictly inside a shown slider, in twips of the window, where the page shows it now.
    const auto under = [this](const Slider *slider) {
        if (!slider || !slider->isVisibleTo(this))
            return false;
        const QRect at(slider->mapTo(this, QPoint(0, 0)), slider->size());
        const int left = twips::fromPixels(at.x());
        const int top = twips::fromPixels(at.y());
        return localX > left && localX < left + twips::fromPixels(at.width()) && localY > top
            && localY < top + twips::fromPixels(at.height());
    };
    const int32_t step = rotation > 0 ? 1 : -1;
    // The shape sizes of the XY pad's page: one level a notch, handled as a whole drag.
    if (joystickPage_) {
        for (Slider *size : {joystickPage_->sizeX, joystickPage_->sizeY}) {
            if (!under(size))
                continue;
            size->setValue(size->value() + step);
            padShapes->sizeSlider_DragStart();
            padShapes->sizeSlider_Scroll(size);
            padShapes->sizeSlider_DragEnd();
            return true;
        }
    }
    if (!under(adjustSlider->vsldrAdjust))
        return false;
    // As the operator's drag by one: the slider keeps the value within its range.
    adjustSlider->vsldrAdjust->scrollTo(adjustSlider->vsldrAdjust->Value() + step);
    return true;
}

// ---- the page's scrolling ----

void frmPalettes::connectPageScrolling()
{
    QScrollBar *bar = pageArea->verticalScrollBar();
    bar->setObjectName(QStringLiteral("VScroll1"));
    bar->setSingleStep(px(50));
    bar->setPageStep(px(1000));
    // A value set while the thumb is held is the drag (Scroll); any other is a Change, and
    // letting the thumb go ends the drag with one.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
        if (bar->isSliderDown())
            VScroll1_Scroll();
        else
            VScroll1_Change();
    });
    connect(bar, &QScrollBar::sliderPressed, this, &frmPalettes::VScroll1_GotFocus);
    connect(bar, &QScrollBar::sliderReleased, this, &frmPalettes::VScroll1_Change);
}

void frmPalettes::VScroll1_Change()
{
    // The scroll area has moved the page already.
    if (tabActive(cmdUser)) {
        wing->drawFaderBankNumbers(true);
        return;
    }
    drawPresetLabels();
    setupWheelsForCategory();
    updateWheelTags();
}

void frmPalettes::VScroll1_Scroll()
{
    // The scroll area moves the page's controls; what is printed waits for the Change.
}

void frmPalettes::VScroll1_GotFocus()
{
    clearPrintedText();
}

void frmPalettes::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    const QScrollBar *bar = pageArea->verticalScrollBar();
    const QPoint corner = bar->mapTo(this, QPoint(0, 0));
    localX = twips::fromPixels(corner.x()) + 1;
    localY = twips::fromPixels(corner.y()) + 1;
}

} // namespace quill
