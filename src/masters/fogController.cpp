/*
 * Builds a panel of faders, buttons and a progress bar and turns what the operator does with them
 * into fog signals. Fader moves go through change handlers into timer_, which decides when fog
 * starts and stops. Button presses, the switch and the ticks of fogTimer ask timer_ for events,
 * and raiseEvents turns these into hitFog and fogReleased and then redraws the state. Layout runs
 * beside this: the design places in twips are saved once, and each size change scales the children
 * from them.
 */
#include "masters/fogController.h"

#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/Clock.h"
#include "platform/model/Twips.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <cmath>
#include <exception>

namespace quill {
namespace {

// The times given to timer_ all come from this one clock, so its start, a frequency change, the
// switch and the ticks can be compared with each other.
int64_t nowMs()
{
    return clock().elapsedMs();
}

// A caption is small, bold, grey and wraps; a value (caption false) is white and keeps the default
// font and a single line.
QLabel *label(QWidget *parent, const char *name, const QString &text, bool caption)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(caption);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, caption ? QColor(0xC0, 0xC0, 0xC0) : Qt::white);
    l->setPalette(pal);
    if (caption) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(6.75);
        l->setFont(f);
    }
    return l;
}

// The start value is set before the constructor connects ValueChanged, so it reaches no change
// handler here; the constructor calls the handlers itself afterwards.
Slider *fader(QWidget *parent, const char *name, int lowest, int highest, int start)
{
    auto *s = new Slider(Qt::Vertical, parent);
    s->setObjectName(QLatin1String(name));
    s->setMinMax(lowest, highest);
    s->setValueTo(start);
    return s;
}

// The caption broken at its blanks into the lines that fit the button, in the largest
// bold font (its own size at most, 5 points at least) whose lines all fit across and down.
void fitCaption(QPushButton *button, const QString &caption)
{
    const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The margins are 8 pixels across and 4 down; the lower bound of 1 keeps the room positive for
    // a button smaller than its margins.
    const int room = std::max(1, button->width() - 8);
    const int height = std::max(1, button->height() - 4);
    QFont f = button->font();
    // The first call stores the button's own font size in a property. Each later call starts from
    // that size and not from the shrunken font set below, so the caption can grow again when the
    // button does.
    const QVariant stored = button->property("captionPoints");
    const qreal largest = stored.isValid() ? stored.toReal() : f.pointSizeF();
    button->setProperty("captionPoints", largest);
    QStringList lines;
    // Half-point steps: from 9 points the sizes tried are 9, 8.5 and so on down to 5. When none
    // fits, the loop ends with the font and lines of the last size tried, and those are used.
    for (qreal points = largest; points >= 5; points -= 0.5) {
        f.setPointSizeF(points);
        const QFontMetrics m(f);
        lines.clear();
        bool fits = true;
        for (const QString &w : words) {
            // A word wider than the button still gets its line but rules this size out, as words
            // are never split.
            if (m.horizontalAdvance(w) > room)
                fits = false;
            if (!lines.isEmpty() && m.horizontalAdvance(lines.back() + QLatin1Char(' ') + w) <= room)
                lines.back() += QLatin1Char(' ') + w;
            else
                lines << w;
        }
        if (fits && int(lines.size()) * m.lineSpacing() <= height)
            break;
    }
    button->setFont(f);
    button->setText(lines.join(QLatin1Char('\n')));
}

} // namespace

fogController::fogController(QWidget *parent)
    : QWidget(parent)
    , timer_(nowMs())
{
    setObjectName(QStringLiteral("fogController"));
    setBackColor(this, 0);
    setAutoFillBackground(true);

    sldrFogIntensity = fader(this, "sldrFogIntensity", 0, 255, 255);
    lblFogOutput = label(this, "lblFogOutput", QStringLiteral("00"), false);
    auto *lblFogIntensity = label(this, "lblFogIntensity", QStringLiteral("Fog / Haze Output"), true);
    sldrFanSpeed = fader(this, "sldrFanSpeed", 0, 255, 0);
    lblFanSpeedValue = label(this, "lblFanSpeedValue", QStringLiteral("00"), false);
    auto *lblfanspeed = label(this, "lblfanspeed", QStringLiteral("FanSpeed"), true);
    cmdEnableFogTimer = new ButtonPlus(QStringLiteral("Enable Fog Haze Timer"), this);
    cmdEnableFogTimer->setObjectName(QStringLiteral("cmdEnableFogTimer"));
    cmdFogIt = new ButtonPlus(QStringLiteral("FOG/ HAZE"), this);
    cmdFogIt->setObjectName(QStringLiteral("cmdFogIt"));
    cmdFogIt->setToolTip(QStringLiteral("Fog (Insert key on your keyboard)"));
    for (ButtonPlus *b : {cmdEnableFogTimer, cmdFogIt}) {
        // Two lines in a narrow button; Space and Enter stay the desk's keys.
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setFocusPolicy(Qt::NoFocus);
    }
    prgNextFogStatus = new QProgressBar(this);
    prgNextFogStatus->setObjectName(QStringLiteral("prgNextFogStatus"));
    prgNextFogStatus->setOrientation(Qt::Vertical);
    prgNextFogStatus->setTextVisible(false);
    prgNextFogStatus->setMinimum(0);
    sldrFoggerDuration = fader(this, "sldrFoggerDuration", 0, 50, 0);
    lblFogDuration = label(this, "lblFogDuration", QStringLiteral("00"), false);
    auto *lblFoggerDuration = label(this, "lblFoggerDuration", QStringLiteral("Fog/Haze Duration"), true);
    sldrFreQuency = fader(this, "sldrFreQuency", 1, 2400, 200);
    lblFrequency = label(this, "lblFrequency", QStringLiteral("00"), false);
    auto *lblForFreq = label(this, "lblForFreq", QStringLiteral("Timer Frequency"), true);

    // The places of the design, left, top, width, height in twips.
    design_ = {
        {sldrFogIntensity, {120, 450, 510, 1800}},
        {lblFogOutput, {120, 120, 585, 315}},
        {lblFogIntensity, {-15, 2280, 840, 405}},
        {sldrFanSpeed, {795, 450, 510, 1800}},
        {lblFanSpeedValue, {765, 120, 585, 315}},
        {lblfanspeed, {660, 2400, 840, 435}},
        {cmdEnableFogTimer, {1380, 420, 795, 960}},
        {cmdFogIt, {1380, 1425, 795, 825}},
        {prgNextFogStatus, {2220, 405, 120, 1845}},
        {sldrFoggerDuration, {2415, 315, 510, 1860}},
        {lblFogDuration, {2490, 120, 420, 540}},
        {lblFoggerDuration, {2295, 2280, 720, 405}},
        {sldrFreQuency, {3090, 315, 510, 1860}},
        {lblFrequency, {3060, 120, 585, 540}},
        {lblForFreq, {2940, 2280, 750, 405}},
    };
    // ResizeControlsOnFixtureIcon places only children whose Tag is "Size"; one with another Tag
    // stays where it is.
    for (auto &[w, r] : design_)
        w->setProperty("Tag", QStringLiteral("Size"));

    // Only the interval is set here; cmdEnableFogTimer_Click starts and stops the ticking.
    fogTimer.setInterval(FogTimer::kTickMs);
    connect(&fogTimer, &QTimer::timeout, this, &fogController::fogTimer_Timer);
    connect(sldrFogIntensity, &Slider::ValueChanged, this, &fogController::intensityChange);
    // setIniValues and switching timed fog on bring the other three faders along, but not this
    // one.
    connect(sldrFanSpeed, &Slider::ValueChanged, this, [this](int32_t v) {
        timer_.fanSpeedChanged(v);
        lblFanSpeedValue->setText(QString::number(v));
    });
    connect(sldrFoggerDuration, &Slider::ValueChanged, this, &fogController::durationChange);
    connect(sldrFreQuency, &Slider::ValueChanged, this, &fogController::frequencyChange);
    connect(cmdEnableFogTimer, &QPushButton::clicked, this, &fogController::cmdEnableFogTimer_Click);
    // Any mouse button down fogs; its release stops.
    cmdFogIt->installEventFilter(this);

    // Creation: the saved places, then the labels and fields from the faders.
    GetLocationFixtureIcon();
    durationChange();
    intensityChange();
    frequencyChange();
    // Needs the saved places from above. The height ratio is 2685 / 3330, about 0.806, so a fader
    // with top 450 and height 1800 lands at 362 and 1451 twips, and the labels keep their own
    // fonts.
    changeWindowSize(kReferenceWidth, 2685);
    showState();
}

fogController::~fogController() = default;

void fogController::intensityChange()
{
    timer_.fogIntensityChanged(sldrFogIntensity->Value());
    lblFogOutput->setText(QString::number(sldrFogIntensity->Value()));
}

void fogController::durationChange()
{
    lblFogDuration->setText(FogTimer::minutesText(sldrFoggerDuration->Value()));
    timer_.durationChanged(sldrFoggerDuration->Value());
}

void fogController::frequencyChange()
{
    lblFrequency->setText(FogTimer::minutesText(sldrFreQuency->Value()));
    timer_.frequencyChanged(sldrFreQuency->Value(), nowMs());
    // Read after frequencyChanged, so the bar takes the range that goes with the new frequency.
    prgNextFogStatus->setMaximum(timer_.progressMaximum());
}

void fogController::setIniValues()
{
    // The faders' change handling brings the labels and the fields along; a fader that
    // does not move is brought along all the same.
    const int32_t fog = timer_.fogValue;
    // All three values are copied before the first fader moves, because a moving fader calls its
    // handler, which passes the fader's value into timer_.
    const int32_t duration = timer_.myDuration;
    const int32_t frequency = timer_.myFrequency;
    sldrFogIntensity->setValueTo(fog);
    sldrFoggerDuration->setValueTo(duration);
    sldrFreQuency->setValueTo(frequency);
    intensityChange();
    durationChange();
    frequencyChange();
}

// The state is redrawn even when neither flag is set; that is how the bar advances on a tick
// without an event.
void fogController::raiseEvents(const FogTimer::Events &e)
{
    if (e.hit)
        emit hitFog(sldrFogIntensity->Value(), sldrFoggerDuration->Value());
    if (e.release)
        emit fogReleased();
    showState();
}

void fogController::showState()
{
    cmdFogIt->setThemeColor(int32_t(timer_.fogButtonColour()));
    cmdEnableFogTimer->setThemeColor(int32_t(timer_.switchColour()));
    // The caption wraps in the narrow button, and shrinks where the panel is small.
    fitCaption(cmdEnableFogTimer, timer_.switchCaption());
    // The button's text now holds line breaks, so the unbroken caption is kept in this property.
    cmdEnableFogTimer->setProperty("caption", timer_.switchCaption());
    prgNextFogStatus->setMaximum(timer_.progressMaximum());
    // The maximum goes first and the value is capped to it, since QProgressBar ignores a value
    // outside its range: 130 with a maximum of 120 would leave the bar unchanged, while capped it
    // shows 120.
    prgNextFogStatus->setValue(std::min(timer_.progressValue(), timer_.progressMaximum()));
}

void fogController::pressFog()
{
    raiseEvents(timer_.pressFog());
}

void fogController::releaseFog()
{
    raiseEvents(timer_.releaseFog());
}

void fogController::cmdEnableFogTimer_Click()
{
    // Read before switchTimedFog changes the answer. On switching on, the faders' present values
    // go into timer_ first, so the timed fog begins with what the operator sees.
    const bool switchingOn = !timer_.timerRunning();
    if (switchingOn) {
        durationChange();
        intensityChange();
        frequencyChange();
    }
    raiseEvents(timer_.switchTimedFog(nowMs()));
    // Asks timer_ again, so the ticking follows the state it really ended in.
    if (timer_.timerRunning())
        fogTimer.start();
    else
        fogTimer.stop();
}

void fogController::fogTimer_Timer()
{
    // Qt does not support exceptions leaving a slot, so they end here, including those from slots
    // connected directly to the signals raised by the tick.
    try {
        raiseEvents(timer_.tick(nowMs()));
    } catch (const std::exception &) {
        // A tick that fails stops the fog; the timer runs on.
        emit fogReleased();
    }
}

bool fogController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cmdFogIt) {
        // Returning true keeps the event from the button, which then neither draws itself pressed
        // nor emits clicked; hence the setDown calls by hand.
        if (event->type() == QEvent::MouseButtonPress) {
            cmdFogIt->setDown(true);
            pressFog();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            cmdFogIt->setDown(false);
            releaseFog();
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Must run before the first resize, which goes through this list. Scaling always starts from these
// design values, so rounding does not add up over many size changes.
void fogController::GetLocationFixtureIcon()
{
    savedLocations_.clear();
    for (const auto &[w, r] : design_)
        savedLocations_.push_back({w->objectName(), r.x(), r.y(), r.width(), r.height()});
}

// 0 means "leave the label fonts alone" and applies below the reference height. At 3330 twips the
// size is 8, at 4995 (ratio 1.5) it is 12.
int fogController::SetFontSize() const
{
    return heightRatio_ >= 1 ? static_cast<int>(std::floor(8 * heightRatio_)) : 0;
}

void fogController::changeWindowSize(int x, int y)
{
    // The exact twips are kept for the ratios, so these do not suffer from the rounding to pixels.
    widthTwips_ = x;
    heightTwips_ = y;
    resize(twips::toPixelsRounded(x), twips::toPixelsRounded(y));
    ResizeControlsOnFixtureIcon();
}

void fogController::ResizeControlsOnFixtureIcon()
{
    // Both ratios come before SetFontSize, which reads heightRatio_.
    heightRatio_ = double(heightTwips_) / kReferenceHeight;
    widthRatio_ = double(widthTwips_) / kReferenceWidth;
    const int fontSize = SetFontSize();
    for (const SavedLocation &s : savedLocations_) {
        for (const auto &[w, r] : design_) {
            if (w->objectName() != s.name || w->property("Tag").toString() != u"Size")
                continue;
            const QRect place = twips::toPixelsRounded(int(s.left * widthRatio_), int(s.top * heightRatio_),
                int(s.width * widthRatio_), int(s.height * heightRatio_));
            // Nothing stands outside the control: the design's label at -15 starts at its edge.
            w->setGeometry(place.translated(std::max(0, -place.x()), 0));
            if (qobject_cast<QLabel *>(w) && fontSize > 6) {
                QFont f = w->font();
                f.setPointSize(fontSize);
                w->setFont(f);
            }
        }
    }
    // Done after the loop, because fitCaption measures the buttons at their new size.
    fitCaption(cmdFogIt, QStringLiteral("FOG/ HAZE"));
    fitCaption(cmdEnableFogTimer, timer_.switchCaption());
}

} // namespace quill
