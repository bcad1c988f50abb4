/*
 * Runs the on-screen control of one DMX channel: hand input on the labels and the jog area becomes
 * a new level, which is shown, written to the desk's channel tables and announced by signals. The
 * jog area hands its mouse events to the Wheel, whose repeat timer then makes one-unit steps
 * through moveLines for as long as the press lasts. "Full", "Off" and the value dialog set a level
 * directly. These hand paths ask channelClaims before they call writeLevel, which checks only the
 * channel number. The host has to set myChannelNumber before changeChannelName, and before it
 * expects levels to be written.
 */
#include "layout/Wheel.h"

#include "core/BasicNumbers.h"
#include "core/ChannelClaims.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DesignFont.h"
#include "platform/VbColour.h"
#include "platform/model/Clock.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"

#include <QCursor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace quill {
namespace {

// Colour numbers hold red in the lowest byte and blue in the third, the reverse of the usual web
// order: 0x00FFFF is full red and green, so yellow, and 0xC0 is a dark red.
constexpr int32_t kBackColour = 0x404040;
constexpr int32_t kJogColour = 0x808080;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kYellow = 0x00FFFF;
// The wheel lines scroll between these heights of the jog area (twips).
constexpr int32_t kLineTop = 120;
// Lines wrap from one height to the other in moveLines: a line at 1210 stepped by 5 reaches 1215
// and is put back at 120.
constexpr int32_t kLineBottom = 1215;

// The property button's caption for a channel name: one line when it fits the button,
// else its words over two lines, each shortened in its middle where it still would not
// fit, so that no name loses both its ends.
QString propertyCaption(const QString &name, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    // Only the first blank splits the name: "Strobe Speed Fast" gives "Strobe" over "Speed Fast".
    // A name with no blank, or with one at its very start, stays a single line and can only be
    // shortened.
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    const QStringList lines
        = blank > 0 ? QStringList {name.left(blank), name.mid(blank + 1).trimmed()} : QStringList {name};
    QStringList shown;
    for (const QString &line : lines)
        shown << metrics.elidedText(line, Qt::ElideMiddle, width);
    return shown.join(QLatin1Char('\n'));
}

// The tables are used from index 1, and a new control has channel number 0. Such a control still
// scrolls and shows values, but every table access behind this check is skipped.
bool inChannelTables(int32_t channel)
{
    return channel >= 1 && channel <= desk().channelCount;
}

} // namespace

void WheelLabel::mousePressEvent(QMouseEvent *event)
{
    emit pressed(event->button());
    // Accepting the press keeps it from the parent widget and makes this label receive the
    // matching release, even when the pointer has left it by then.
    event->accept();
}

void WheelLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // A release outside the label is a cancelled click. The button is not checked here, so a
    // handler that must tell left from right has to use pressed, as "Off" does.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
    event->accept();
}

WheelJogArea::WheelJogArea(Wheel &owner)
    : QFrame(&owner)
    , owner_(owner)
{
    // With tracking on, moves arrive without a held button too, so the host gets FaderMouseMove
    // while the pointer only hovers.
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
}

void WheelJogArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const auto x = [](int t) { return twips::inPixels(t); };
    // The frame of dark lines; the side lines are drawn black.
    p.setPen(QPen(fromColourNumber(kBackColour), 3));
    p.drawLine(QPointF(x(90), x(90)), QPointF(x(460), x(90)));
    p.drawLine(QPointF(x(90), x(1215)), QPointF(x(460), x(1215)));
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(QPointF(x(90), x(90)), QPointF(x(90), x(1215)));
    p.drawLine(QPointF(x(460), x(90)), QPointF(x(460), x(1215)));
    p.setPen(QPen(Qt::white, 3));
    // The heights belong to the Wheel, which shifts them in moveLines and then asks for a repaint;
    // nothing is animated here.
    for (int32_t y : owner_.lineTops())
        p.drawLine(QPointF(x(90), x(y)), QPointF(x(435), x(y)));
    p.setPen(QPen(fromColourNumber(0xC0), 2));
    // The dark red line marks the middle: 650 is half of kJogHeightTwips (1300), the same border
    // that frmFader_MouseDown uses to choose between raising and lowering.
    p.drawLine(QPointF(0, x(650)), QPointF(width(), x(650)));
}

void WheelJogArea::mousePressEvent(QMouseEvent *event)
{
    owner_.frmFader_MouseDown(twips::fromPixels(event->position().toPoint().y()));
    event->accept();
}

void WheelJogArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    owner_.frmFader_MouseMove(event->buttons(), twips::fromPixels(at.x()), twips::fromPixels(at.y()));
    event->accept();
}

void WheelJogArea::mouseReleaseEvent(QMouseEvent *event)
{
    owner_.frmFader_MouseUp();
    event->accept();
}

Wheel::Wheel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Wheel"));
    setFixedSize(twips::toPixelsRounded(kWidthTwips), twips::toPixelsRounded(kHeightTwips));
    setColours(this, kBackColour, kWhite);

    // The picture and the channel label take the same place on the control. updateProperty and
    // showPicture hide one when they show the other, and the control starts with the label.
    imgGobo = new WheelLabel(this);
    imgGobo->setObjectName(QStringLiteral("imgGobo"));
    imgGobo->setGeometry(twips::toPixelsRounded(45, 45, 600, 600));
    imgGobo->setScaledContents(true);
    imgGobo->hide();

    lblChannel = new WheelLabel(this);
    lblChannel->setObjectName(QStringLiteral("lblChannel"));
    lblChannel->setGeometry(twips::toPixelsRounded(45, 60, 600, 585));
    lblChannel->setAlignment(Qt::AlignCenter);
    lblChannel->setWordWrap(true);
    lblChannel->setFont(arial(8.25, false));
    setColours(lblChannel, kBackColour, kWhite);

    lblValue = new WheelLabel(QStringLiteral("0"), this);
    lblValue->setObjectName(QStringLiteral("lblValue"));
    lblValue->setGeometry(twips::toPixelsRounded(45, 630, 570, 270));
    lblValue->setAlignment(Qt::AlignCenter);
    lblValue->setFont(arial(9.75, true));
    lblValue->setToolTip(QStringLiteral("Click here to enter a direct value "));
    setColours(lblValue, 0, kWhite);

    LBL255 = new WheelLabel(QStringLiteral("Full"), this);
    LBL255->setObjectName(QStringLiteral("LBL255"));
    LBL255->setGeometry(twips::toPixelsRounded(45, 930, 570, 300));
    LBL255->setAlignment(Qt::AlignCenter);
    LBL255->setFont(arial(8.25, true));
    LBL255->setToolTip(QStringLiteral("Full DMX value on this channel"));
    setColours(LBL255, 0, kWhite);

    frmFader = new WheelJogArea(*this);
    frmFader->setObjectName(QStringLiteral("frmFader"));
    frmFader->setGeometry(twips::toPixelsRounded(45, 1230, 570, kJogHeightTwips));
    frmFader->setToolTip(QStringLiteral("Use your Mouse Wheel to adjust"));
    setColours(frmFader, kJogColour, kWhite);

    for (size_t i = 0; i < lblPlaybackNumber.size(); ++i) {
        QLabel *owner = new QLabel(frmFader);
        owner->setObjectName(QStringLiteral("lblPlaybackNumber%1").arg(i));
        // Element 1 stands at the top of the area, element 0 near its foot.
        owner->setGeometry(twips::toPixelsRounded(135, i == 1 ? 0 : 1125, 390, 225));
        owner->setFont(arial(9, true));
        owner->setStyleSheet(QStringLiteral("color: rgb(255, 255, 0); background: transparent;"));
        owner->setToolTip(QStringLiteral("Channel Belongs to this Playback"));
        // The number labels lie on top of the jog area. Letting the mouse through means that a
        // press on them still reaches the area below and starts a jog.
        owner->setAttribute(Qt::WA_TransparentForMouseEvents);
        lblPlaybackNumber[i] = owner;
    }
    lblPercentage = new QLabel(QStringLiteral("0%"), frmFader);
    lblPercentage->setObjectName(QStringLiteral("lblPercentage"));
    lblPercentage->setGeometry(twips::toPixelsRounded(90, 540, 390, 225));
    lblPercentage->setAlignment(Qt::AlignCenter);
    lblPercentage->setFont(arial(7, false));
    setColours(lblPercentage, 0, kWhite);
    lblPercentage->setAttribute(Qt::WA_TransparentForMouseEvents);

    LBL0 = new WheelLabel(QStringLiteral("Off"), this);
    LBL0->setObjectName(QStringLiteral("LBL0"));
    LBL0->setGeometry(twips::toPixelsRounded(45, 2565, 570, 300));
    LBL0->setAlignment(Qt::AlignCenter);
    LBL0->setFont(arial(8.25, true));
    LBL0->setToolTip(QStringLiteral("Zero DMX value on this channel, right click to remove from playback."));
    setColours(LBL0, 0, kWhite);

    // Designed 30 twips left of the control; here it starts at the control's edge, so
    // that nothing of it lies outside the control.
    ButtonPlus1 = new ButtonPlus(QString(), this);
    ButtonPlus1->setObjectName(QStringLiteral("ButtonPlus1"));
    ButtonPlus1->setGeometry(twips::toPixelsRounded(0, 2880, kWidthTwips, 480));
    ButtonPlus1->setFont(arial(6.75, true));
    {
        QPalette p = ButtonPlus1->palette();
        p.setColor(QPalette::ButtonText, Qt::white);
        ButtonPlus1->setPalette(p);
    }
    ButtonPlus1->setThemeColor(kBackColour);

    // The interval set here serves only until the first tick of a press, since tmrScroll_Timer
    // then picks the pace. A precise timer is needed because coarse ones may be off by some
    // percent of their interval.
    tmrScroll.setTimerType(Qt::PreciseTimer);
    tmrScroll.setInterval(1);
    connect(&tmrScroll, &QTimer::timeout, this, &Wheel::tmrScroll_Timer);

    connect(LBL255, &WheelLabel::clicked, this, &Wheel::LBL255_Click);
    connect(LBL0, &WheelLabel::pressed, this, &Wheel::LBL0_MouseDown);
    connect(lblValue, &WheelLabel::clicked, this, &Wheel::lblValue_Click);
    connect(lblChannel, &WheelLabel::clicked, this, &Wheel::ChannelLabelClick);
    connect(imgGobo, &WheelLabel::clicked, this, &Wheel::ChannelLabelClick);
    // The host hears of this button twice in a full click: on the press with the pointer's place
    // in twips, and on the click with 1, 1. The button turns white before the signal goes out, so
    // a handler that calls resetColor has the last word.
    connect(ButtonPlus1, &QPushButton::pressed, this, [this] {
        const QPoint at = ButtonPlus1->mapFromGlobal(QCursor::pos());
        ButtonPlus1->setThemeColor(kWhite);
        emit PropertyButtonClick(float(twips::fromPixels(at.x())), float(twips::fromPixels(at.y())));
    });
    connect(ButtonPlus1, &QPushButton::clicked, this, [this] { emit PropertyButtonClick(1, 1); });
}

void Wheel::setMyValue(int32_t value)
{
    myValue_ = value;
    refreshValueDisplay();
}

void Wheel::refreshValueDisplay()
{
    const QString number = QString::number(myValue_);
    if (lblValue->text() != number)
        lblValue->setText(number);
    // The share of 255 is rounded half to even: 128 gives 50.2 and shows 50%, 1 gives 0.39 and
    // shows 0%, and 254 gives 99.6 and already shows 100%.
    const int32_t percent
        = myValue_ == 0 ? 0 : static_cast<int32_t>(basic::roundHalfEven(myValue_ / 255.0 * 100.0));
    const QString shown = QString::number(percent) + QLatin1Char('%');
    if (lblPercentage->text() != shown)
        lblPercentage->setText(shown);
    // Sent even when neither text changed, and one jog step sends it several times. A host should
    // take it as a request to look at the value again, not as a count of changes.
    emit ValueChanged();
}

// Writes the tables without asking for a claim, so callers on the hand paths must have one first.
// The level is clamped to 0..255 on its way into the table, while myValue_ is left as it is.
bool Wheel::writeLevel(int32_t level, bool ownerToCurrent)
{
    DeskState &d = desk();
    if (!inChannelTables(myChannelNumber))
        return false;
    d.dmxLevels[myChannelNumber] = std::clamp(level, 0, 255);
    if (ownerToCurrent)
        d.channelOwnerPlayback[myChannelNumber] = static_cast<int16_t>(d.currentPlayback);
    return true;
}

// Wraps a finished single change in the same start and end signals as a jog. Because the display
// refresh comes first, the host sees one ValueChanged before ChangeStart and a second one inside
// the pair.
void Wheel::closingEvents()
{
    refreshValueDisplay();
    emit ChangeStart();
    emit ValueChanged();
    emit ChangeEnd();
}

// Lifts a range set by updateMinMax. The label colour goes with the limits, since yellow is the
// sign that the jog is limited.
void Wheel::resetLimits()
{
    minValue = 0;
    maxValue = 255;
    setLabelTextColour(kWhite);
}

void Wheel::setLabelTextColour(int32_t colour)
{
    QPalette p = lblChannel->palette();
    p.setColor(QPalette::WindowText, fromColourNumber(colour));
    lblChannel->setPalette(p);
}

void Wheel::moveLines(int32_t step)
{
    // The lines move before the limits are looked at, so the wheel keeps turning under the hand
    // even when the value can go no further.
    for (int32_t &y : lineY_) {
        if (y < kLineBottom && step > 0) {
            y += step;
            if (y >= kLineBottom)
                y = kLineTop;
        } else if (y > kLineTop && step < 0) {
            y += step;
            if (y <= kLineTop)
                y = kLineBottom;
        }
    }
    frmFader->update();

    // The lower limit is tested for equality, not order: with minValue 100, a value of 100 stays,
    // but 40 still falls to 39 and on to 0. Upward the test is by order, so a value above maxValue
    // can only go down.
    if (step > 0 && myValue_ != minValue && myValue_ > 0) {
        setMyValue(myValue_ - 1);
    } else if (step < 0 && myValue_ < maxValue) {
        setMyValue(myValue_ + 1);
    } else {
        refreshValueDisplay();
        return;
    }

    int32_t channel = myChannelNumber;
    // The value shown has already moved here; a refused claim keeps it out of the channel tables
    // only.
    if (inChannelTables(channel) && channelClaims().claim(desk(), channel)) {
        DeskState &d = desk();
        writeLevel(myValue_, true);
        const bool live = hostLiveMode && *hostLiveMode;
        // Outside live mode, a jog while the current playback has its chaser flag set marks the
        // channel in loneChannel. The host's flag is read anew on each step, and a null pointer
        // counts as not live.
        if (!live && frmPlayBackManager::instance().getChaserFlag(d.currentPlayback))
            d.loneChannel[myChannelNumber] = true;
        // The owner is read back from the table, so this has to follow writeLevel, which has just
        // put the current playback there.
        updatePlayback(d.channelOwnerPlayback[myChannelNumber]);
        emit ValueChanged();
    }
    refreshValueDisplay();
}

void Wheel::changeChannelName(const QString &name)
{
    channelName = name;
    // Forgets the last range text, so that the next updateProperty draws again even if its text
    // equals the new name.
    shownRangeText_.clear();
    // The button's own margins are left to it.
    ButtonPlus1->setText(propertyCaption(name, ButtonPlus1->font(), ButtonPlus1->width() - 4));
    ButtonPlus1->setToolTip(name);
    // Without a channel number the label keeps its old text and only the button takes the name,
    // which is why the number must be set first.
    if (myChannelNumber > 0)
        lblChannel->setText(name);
    // The comparison is case-sensitive: "Red" is no colour-mix channel.
    if (name.left(3) == u"red" || name.left(5) == u"green" || name.left(4) == u"blue"
        || name.left(3) == u"cya" || name.left(5) == u"magen" || name.left(4) == u"yell")
        colorMixChannel = true;
}

void Wheel::updateMinMax(int32_t min, int32_t max)
{
    // A range outside 0..255 is dropped whole: the earlier limits and the label colour stay in
    // force.
    if (max >= 256 || min < 0)
        return;
    minValue = min;
    maxValue = max;
    setLabelTextColour(kYellow);
}

void Wheel::changeActiveColor(int32_t colour)
{
    // The stored colour starts equal to the grey the constructor gives the jog area, so this
    // shortcut holds from the first call.
    if (colour == activeColour_)
        return;
    activeColour_ = colour;
    setColours(frmFader, colour, kWhite);
}

void Wheel::resetColor()
{
    if (ButtonPlus1->themeColor() != kBackColour)
        ButtonPlus1->setThemeColor(kBackColour);
}

int32_t Wheel::propertyButtonColor() const
{
    return ButtonPlus1->themeColor();
}

void Wheel::updatePlayback(int32_t playback)
{
    const QString text = QString::number(playback);
    for (QLabel *owner : lblPlaybackNumber) {
        if (owner->text() != text)
            owner->setText(text);
    }
}

// Looks only at the last four characters. "255" and "16711680" start that piece with a digit and
// give 3, "Star.BMP" gives 1, and "Gobo 12" gives 2 because its piece is "o 12".
int Wheel::classifyRangeText(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const QString last = text.right(4);
    if (last.at(0).isDigit())
        return 3;
    const QString ending = last.trimmed().toLower();
    if (ending == u".bmp" || ending == u".ico")
        return 1;
    return 2;
}

void Wheel::showPicture(const QString &file)
{
    const QString path = paths::resolve(paths::inProgramFolder(QStringLiteral("images\\") + file));
    if (!QFileInfo(path).isFile())
        return;
    // The picture is loaded before any widget is touched, so a file that is missing or cannot be
    // read leaves the display as updateProperty had it.
    QPixmap picture;
    if (!picture.load(path))
        return;
    imgGobo->hide();
    imgGobo->setPixmap(picture);
    imgGobo->show();
    lblChannel->hide();
}

void Wheel::updateProperty(const QString &text)
{
    // The display asks again at every level it shows; the same text shows the same.
    if (text == shownRangeText_ && lblChannel->text() == text)
        return;
    shownRangeText_ = text;
    if (lblChannel->text() != text)
        lblChannel->setText(text);
    switch (classifyRangeText(text)) {
    case 3: {
        bool ok = false;
        // Kind 3 promises only a digit four places from the end: "Speed 1000" gets this far and
        // fails to parse. Negative numbers can arrive too, as "-16777216" ends in "7216", hence
        // the check against both 32-bit limits before the cast.
        const qlonglong colour = text.trimmed().toLongLong(&ok);
        if (!ok || colour < std::numeric_limits<int32_t>::min()
            || colour > std::numeric_limits<int32_t>::max())
            return;
        // Text and background get the same colour, so the label looks like a plain swatch. Its
        // text must stay set, because the shortcut at the top compares it.
        setColours(lblChannel, static_cast<int32_t>(colour), static_cast<int32_t>(colour));
        lblChannel->show();
        imgGobo->hide();
        break;
    }
    case 1:
        showPicture(text);
        break;
    case 2: {
        // A swatch shown before gives way to the text in the label's own colours again
        // (yellow while a picked range limits the jog), or the text could not be read.
        const int32_t fore = minValue != 0 || maxValue != 255 ? kYellow : kWhite;
        setColours(lblChannel, kBackColour, fore);
        lblChannel->show();
        imgGobo->hide();
        break;
    }
    default:
        break;
    }
}

void Wheel::refreshMe()
{
    update();
    ButtonPlus1->update();
    LBL255->update();
    LBL0->update();
    lblPercentage->update();
    lblChannel->update();
    frmFader->update();
}

// The host's way to set a level: it is written and the current playback made owner without asking
// for a claim here.
void Wheel::updateValue(int32_t value)
{
    setMyValue(value);
    writeLevel(value, true);
    updatePlayback(desk().currentPlayback);
    closingEvents();
}

// Clears the channel's level and owner in the tables only. The control's own value is not touched,
// so the number shown stays what it was.
void Wheel::releaseValue()
{
    if (inChannelTables(myChannelNumber)) {
        desk().dmxLevels[myChannelNumber] = 0;
        desk().channelOwnerPlayback[myChannelNumber] = 0;
    }
    updatePlayback(desk().currentPlayback);
    closingEvents();
}

void Wheel::increaseValue()
{
    // At the end of the DMX range no signals go out at all. A narrower maxValue is left to
    // moveLines, in which case the start and end signals are sent though the value stands still.
    if (myValue_ + 1 >= 256)
        return;
    emit ChangeStart();
    moveLines(-5);
    emit ValueChanged();
    emit ChangeEnd();
}

void Wheel::decreaseValue()
{
    if (myValue_ - 1 < 0)
        return;
    emit ChangeStart();
    moveLines(5);
    emit ValueChanged();
    emit ChangeEnd();
}

void Wheel::LBL255_Click()
{
    int32_t channel = myChannelNumber;
    // The claim comes before any change, so a refused click leaves the value, the limits and the
    // owner labels as they were.
    if (!inChannelTables(channel) || !channelClaims().claim(desk(), channel))
        return;
    setMyValue(255);
    // Full may lie outside a picked range, so the limits are lifted along with the jump.
    resetLimits();
    writeLevel(255, true);
    updatePlayback(desk().currentPlayback);
    closingEvents();
}

void Wheel::LBL0_MouseDown(Qt::MouseButton button)
{
    int32_t channel = myChannelNumber;
    if (!inChannelTables(channel) || !channelClaims().claim(desk(), channel))
        return;
    setMyValue(0);
    resetLimits();
    // Ownership is left alone here: a left press sets the channel to zero but keeps it with its
    // playback.
    writeLevel(0, false);
    // The right button takes the channel out of every playback.
    if (button == Qt::RightButton)
        desk().channelOwnerPlayback[myChannelNumber] = 0;
    updatePlayback(desk().currentPlayback);
    closingEvents();
}

void Wheel::lblValue_Click()
{
    const std::optional<QString> answer
        = dialogs().inputBox(QStringLiteral("Please Enter Value:"), QStringLiteral("Direct DMX Value"));
    if (!answer)
        return;
    bool ok = false;
    const double entered = answer->trimmed().toDouble(&ok);
    // Qt also reads "inf" and "nan" as numbers, and neither can be rounded to a level.
    if (!ok || !std::isfinite(entered))
        return;
    const double rounded = basic::roundHalfEven(entered);
    // Tested while still a double, because casting a value outside the 32-bit range to an integer
    // is undefined in C++.
    if (rounded < std::numeric_limits<int32_t>::min() || rounded > std::numeric_limits<int32_t>::max()) {
        // The number does not fit a 32-bit level: the overflow's error number.
        showMessage(QStringLiteral("Please Enter a Value from 0 to 255 6"));
        return;
    }
    const int32_t value = static_cast<int32_t>(rounded);
    // Rounding came first, so 255.4 is taken as 255, while 255.5 becomes 256 and is ignored
    // without a message.
    if (value < 0 || value > 255)
        return;
    setMyValue(value);
    int32_t channel = myChannelNumber;
    if (!inChannelTables(channel) || !channelClaims().claim(desk(), channel))
        return;
    writeLevel(value, true);
    updatePlayback(desk().currentPlayback);
    closingEvents();
}

void Wheel::frmFader_MouseDown(int32_t yTwips)
{
    // The sign follows the wheel lines, not the value: -5 moves them up and raises the level. No
    // step is made here; the first one comes with the timer's first tick.
    scrollStep_ = yTwips < kJogHeightTwips / 2 ? -5 : 5;
    tmrScroll.start();
    mouseDownFlag = true;
    pressTimeMs_ = clock().elapsedMs();
    emit ChangeStart();
}

void Wheel::frmFader_MouseMove(Qt::MouseButtons buttons, int32_t xTwips, int32_t yTwips)
{
    // Only the left button held alone counts as a drag. Each such move sends ChangeStart again
    // while the release sends one ChangeEnd, so the host must not expect the two in equal numbers.
    if (buttons == Qt::LeftButton) {
        const int32_t step = yTwips < kJogHeightTwips / 2 ? -5 : 5;
        if (step != scrollStep_ || !tmrScroll.isActive()) {
            // Across the middle line the direction turns and the pace starts over.
            frmFader_MouseDown(yTwips);
        } else {
            // A drag on the same half goes on at the press's pace: starting the repeat timer
            // again on every move would put its next tick off for as long as the pointer
            // moves, and the level would stand still under a moving hand.
            emit ChangeStart();
        }
    }
    emit FaderMouseMove(float(xTwips), float(yTwips));
}

void Wheel::frmFader_MouseUp()
{
    scrollStep_ = 0;
    // The timer keeps its last interval, so the first tick of the next press comes at the old pace
    // before tmrScroll_Timer sets 100 ms again.
    tmrScroll.stop();
    mouseDownFlag = false;
    pressTimeMs_ = 0;
    emit ChangeEnd();
}

void Wheel::tmrScroll_Timer()
{
    // Measured on the monotonic clock, so a press held over midnight keeps its pace.
    const double elapsed = (clock().elapsedMs() - pressTimeMs_) / 1000.0;
    // Ticks come every 100 ms at first, every 50 ms after one second and every millisecond after
    // two. Between 0.5 and 1 second no branch applies, so the 100 ms stay in force.
    if (elapsed < 0.5)
        tmrScroll.setInterval(100);
    else if (elapsed > 2)
        tmrScroll.setInterval(1);
    else if (elapsed > 1)
        tmrScroll.setInterval(50);
    if (scrollStep_ != 0)
        moveLines(scrollStep_);
}

void Wheel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(fromColourNumber(kJogColour), 2));
    // The outline surrounds the place shared by the channel label and the picture. It is drawn one
    // pixel in at the sides, because a pen two pixels wide would otherwise be cut off at the
    // control's edge.
    p.drawRoundedRect(
        QRectF(twips::inPixels(0) + 1, twips::inPixels(45), twips::inPixels(675) - 2, twips::inPixels(600)),
        4, 4);
}

} // namespace quill
