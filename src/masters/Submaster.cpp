/*
 * Shows one fader column per playback in a window that scrolls sideways, and passes what the
 * operator does there to frmPlayBackManager. A column is built the first time loadAnotherFader
 * gets its playback number, and its controls carry that number into the handlers, which look the
 * column up again on every signal. Fader moves take two paths: a changed value only sets the
 * dimmer, while a move by the operator can also stop or start the playback. Apart from the
 * columns, the window keeps one level per desk channel, numbered from 1, which other code sets and
 * reads.
 */
#include "masters/Submaster.h"

#include "core/DeskState.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/Twips.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quill {
namespace {

// Where the first column stands in the columns' area, and the places of a column's
// controls inside it, in twips.
constexpr int kTemplateLeft = 120;
// Counts twice in the height of the columns' area, as the margin above a column and the one below
// it.
constexpr int kTemplateTop = 60;

QRect at(int left, int top, int width, int height)
{
    return twips::toPixelsRounded(left, top, width, height);
}

QLabel *columnLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

} // namespace

Submaster &Submaster::instance()
{
    return singletonWindow<Submaster>();
}

Submaster::Submaster()
{
    setObjectName(QStringLiteral("Submaster"));
    setWindowTitle(QStringLiteral("Playback Sub-Master Panel"));
    // A sizable tool window: no minimise or maximise, no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Red, green and blue are all 64 here, so the number reads the same in either byte order.
    setBackColor(this, 0x404040);
    setAutoFillBackground(true);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    clkMenu = menuBar->addAction(QStringLiteral("Menu"));
    clkMenu->setObjectName(QStringLiteral("clkMenu"));
    connect(clkMenu, &QAction::triggered, this, &Submaster::clkMenu_Click);
    rows->setMenuBar(menuBar);

    // The columns scroll as a whole along the horizontal bar; nothing scrolls up or down.
    columnArea = new QScrollArea(this);
    columnArea->setObjectName(QStringLiteral("columnArea"));
    columnArea->setFrameShape(QFrame::NoFrame);
    columnArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    columnArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The host keeps the size set here and in buildColumn. A resizable widget would be fitted to
    // the viewport, and the bar would have nothing to scroll.
    columnArea->setWidgetResizable(false);
    HScroll1 = columnArea->horizontalScrollBar();
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    // Made without a parent: setWidget below hands it to the scroll area, which then owns it.
    columnsHost_ = new QWidget;
    columnsHost_->setObjectName(QStringLiteral("columnsHost"));
    setBackColor(columnsHost_, 0x404040);
    columnsHost_->setAutoFillBackground(true);
    const int columnsHeight = twips::toPixelsRounded(kTemplateTop + kColumnHeight + kTemplateTop);
    columnsHost_->resize(twips::toPixelsRounded(kWidth), columnsHeight);
    columnArea->setWidget(columnsHost_);
    // The horizontal bar is always on, so its height is added. With the vertical bar off, a lower
    // area would cut off the bottom buttons with no way to reach them.
    columnArea->setMinimumHeight(columnsHeight + HScroll1->sizeHint().height());
    setBackColor(columnArea->viewport(), 0x404040);
    rows->addWidget(columnArea);

    resize(twips::toPixelsRounded(kWidth),
        columnsHeight + HScroll1->sizeHint().height() + menuBar->sizeHint().height());
    // Space, Delete, Insert and Pause work here as on the programming panel.
    deskKeys::previewKeysOf(this, deskKeys::Route::Panel);
}

Submaster::~Submaster() = default;

// The array is fitted to the desk's channel count before the write, so a changed count is picked
// up here. A channel outside 1..count is ignored.
void Submaster::setMyValuemem(int16_t value, int32_t channel)
{
    const int32_t channels = desk().channelCount;
    if (valueMem_.upper() != channels)
        valueMem_.resize(channels);
    if (channel >= 1 && channel <= channels)
        valueMem_[channel] = value;
}

// Reads levels[1] to levels[count], so the caller's row needs count + 1 entries; entry 0 is not
// used. A count above the desk's channels is cut: 600 on a desk of 512 copies 512.
void Submaster::setMyValuemems(const int32_t *levels, int32_t count)
{
    const int32_t channels = desk().channelCount;
    count = std::min(count, channels);
    if (count <= 0)
        return;
    if (valueMem_.upper() != channels)
        valueMem_.resize(channels);
    int16_t *to = valueMem_.data();
    for (int32_t c = 1; c <= count; ++c)
        to[c] = static_cast<int16_t>(levels[c]);
}

// Checks against the array's own size, not the desk's present count: a channel added to the desk
// since the last resize reads 0.
int16_t Submaster::myValuemem(int32_t channel) const
{
    return channel >= 1 && channel <= valueMem_.upper() ? valueMem_[channel] : int16_t {0};
}

// Null when the playback has no column. The handlers return quietly on that.
Submaster::FaderColumn *Submaster::column(int32_t playbackNumber)
{
    for (FaderColumn &c : columns_)
        if (c.playbackNumber == playbackNumber)
            return &c;
    return nullptr;
}

// Needs c.playbackNumber set beforehand, since the handlers and the index properties take their
// number from it.
void Submaster::buildColumn(FaderColumn &c, int leftTwips)
{
    QWidget *host = columnsHost_;
    const int n = c.playbackNumber;
    c.leftTwips = leftTwips;
    const int top = kTemplateTop;
    c.shpPlayBackground = new QFrame(host);
    c.shpPlayBackground->setObjectName(QStringLiteral("shpPlayBackground"));
    c.shpPlayBackground->setGeometry(at(leftTwips, top, kColumnWidth, kColumnHeight));
    c.Label1 = columnLabel(host, "Label1");
    c.Label1->setGeometry(at(leftTwips + 30, top + 60, 675, 255));
    c.Chmastelabel = columnLabel(host, "Chmastelabel");
    c.Chmastelabel->setText(QStringLiteral("100%"));
    c.Chmastelabel->setGeometry(at(leftTwips + 30, top + 330, 675, 255));
    c.VSlider1 = new Slider(Qt::Vertical, host);
    c.VSlider1->setObjectName(QStringLiteral("VSlider1"));
    c.VSlider1->setMinMax(0, 100);
    // Set before the signals are connected, so building a column sends no dimmer value to the
    // playback.
    c.VSlider1->setValueTo(100);
    c.VSlider1->setGeometry(at(leftTwips + 180, top + 600, 375, 2280));
    c.chasernamelbl = columnLabel(host, "chasernamelbl");
    c.chasernamelbl->setGeometry(at(leftTwips + 30, top + 2925, 675, 300));
    c.cmdGo = new QPushButton(QStringLiteral("GO!"), host);
    c.cmdGo->setObjectName(QStringLiteral("cmdGo"));
    c.cmdGo->setGeometry(at(leftTwips + 45, top + 3270, 645, 300));
    c.cmdPlayPause = new QPushButton(QStringLiteral("Menu"), host);
    c.cmdPlayPause->setObjectName(QStringLiteral("cmdPlayPause"));
    c.cmdPlayPause->setGeometry(at(leftTwips + 45, top + 3600, 645, 270));
    for (QPushButton *b : {c.cmdGo, c.cmdPlayPause}) {
        b->setProperty("index", n);
        // Space and Enter are the desk's keys here, not a click of the button with the focus.
        b->setFocusPolicy(Qt::NoFocus);
    }
    c.VSlider1->setProperty("index", n);
    // The active number is remembered even without a column, so one built later still gets the
    // active colour.
    paintColumn(c, n == activePlayback_ ? kActiveColour : kColumnColour);

    connect(c.VSlider1, &Slider::ValueChanged, this, [this, n] { VSlider1_Change(n); });
    connect(c.VSlider1, &Slider::Scroll, this, [this, n] { VSlider1_Scroll(n); });
    // A click on the groove, a key or the wheel move the fader as the operator does.
    Slider *fader = c.VSlider1;
    // A drag's own SliderMove is skipped, because the Scroll connection above covers drags;
    // anything else goes on to the same handler.
    connect(fader, &QAbstractSlider::actionTriggered, this, [this, n, fader](int action) {
        if (action != QAbstractSlider::SliderMove || !fader->isSliderDown())
            VSlider1_Scroll(n);
    });
    connect(c.cmdGo, &QPushButton::clicked, this, [this, n] { cmdGo_Click(n); });
    connect(c.cmdPlayPause, &QPushButton::clicked, this, [this, n] { cmdPlayPause_Click(n); });

    // The background frame comes first: each raise puts a control above the ones before it, so the
    // frame ends up behind the rest. The show is needed because children added to a visible parent
    // stay hidden.
    for (QWidget *w : std::initializer_list<QWidget *> {c.shpPlayBackground, c.Label1, c.Chmastelabel,
             c.VSlider1, c.chasernamelbl, c.cmdGo, c.cmdPlayPause}) {
        w->setProperty("Tag", QStringLiteral("Shortcut"));
        w->show();
        w->raise();
    }
    // The host only ever grows, leaving the same 120 twips free to the right of the last column as
    // to the left of the first.
    const int right = twips::toPixelsRounded(leftTwips + kColumnWidth + kTemplateLeft);
    if (right > columnsHost_->width())
        columnsHost_->resize(right, columnsHost_->height());
}

void Submaster::loadAnotherFader(int32_t playbackNumber, const QString &name, const QString &numberText)
{
    // A playback that has its column keeps it, its place and its fader: the column only
    // takes the name and the number again.
    FaderColumn *c = column(playbackNumber);
    if (!c) {
        // A negative lastLeftTwips_ stands for no column so far. Playback 1 and the first column
        // start at 120; any other goes one kColumnStep right of the column built last, so places
        // follow the order of loading, not the numbers.
        const int left
            = playbackNumber == 1 || lastLeftTwips_ < 0 ? kTemplateLeft : lastLeftTwips_ + kColumnStep;
        columns_.push_back(FaderColumn {});
        c = &columns_.back();
        c->playbackNumber = playbackNumber;
        buildColumn(*c, left);
        lastLeftTwips_ = left;
    }
    c->name = name;
    c->numberText = numberText;
    c->chasernamelbl->setText(name);
    c->Label1->setText(numberText);
}

void Submaster::paintColumn(FaderColumn &c, uint32_t colour)
{
    const QColor fill = fromColourNumber(int32_t(colour));
    c.shpPlayBackground->setStyleSheet(QStringLiteral("QFrame#shpPlayBackground { background-color: %1; "
                                                      "border-radius: 6px; }")
                                           .arg(fill.name()));
    c.shpPlayBackground->setProperty("fillColour", colour);
}

// Repaints every column, so the one active before loses its colour. A number without a column
// leaves them all in the plain colour.
void Submaster::showActivePlayback(int32_t playbackNumber)
{
    activePlayback_ = playbackNumber;
    for (FaderColumn &c : columns_)
        paintColumn(c, c.playbackNumber == playbackNumber ? kActiveColour : kColumnColour);
}

void Submaster::showLevel(FaderColumn &c, int32_t value)
{
    c.Chmastelabel->setText(QString::number(value) + QStringLiteral(" %"));
}

// Label and dimmer only; starting and stopping belong to VSlider1_Scroll.
void Submaster::VSlider1_Change(int32_t n)
{
    FaderColumn *c = column(n);
    if (!c)
        return;
    const int32_t v = c->VSlider1->Value();
    showLevel(*c, v);
    frmPlayBackManager::instance().setDimmerValue(v, n);
}

// Lets the fader stop and restart its playback. Pulled from 40 to 0 while running, it stops the
// playback and sets the mark to False; pushed up to 5, it finds that mark and a playback not
// running, starts it and sets True. A playback that stopped some other way has no False mark from
// this fader, so raising it changes only the dimmer.
void Submaster::VSlider1_Scroll(int32_t n)
{
    FaderColumn *c = column(n);
    if (!c)
        return;
    // During a drag the value follows the thumb only after this; the thumb is where it is.
    const int32_t v = c->VSlider1->sliderPosition();
    showLevel(*c, v);
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    manager.setDimmerValue(v, n);
    const bool running = manager.getChaserFlag(n);
    if (v == 0 && running) {
        // A playback at priority 10 keeps running (its dimmer is 0), but counts as stopped
        // by its fader.
        manager.stopLoadedSequence(int16_t(n));
        c->restartMark = RestartMark::False;
    } else if (v > 0 && c->restartMark == RestartMark::False && !running) {
        manager.playLoadedSequence(int16_t(n), true, false, false);
        c->restartMark = RestartMark::True;
    }
}

// Leaves restartMark alone. After a GO, raising the fader starts the playback again only if the
// mark is False and the manager says it is not running.
void Submaster::cmdGo_Click(int32_t n)
{
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    manager.playLoadedSequence(int16_t(n), false, false, false);
    manager.setChaseMode(int16_t(n), 0, false);
}

void Submaster::cmdPlayPause_Click(int32_t n)
{
    frmPlayBackManager::instance().showPlaybackMenu(n);
    activateWindow();
    setFocus();
}

void Submaster::clkMenu_Click()
{
    // The panel's own menu names no column: it is the current playback's.
    cmdPlayPause_Click(desk().currentPlayback);
}

void Submaster::openWindow()
{
    // Comes first because the first show event reads the stored window position.
    show();
    Formontop::setFormOnTop(this, Formontop::kTopmost);
    raise();
}

void Submaster::showEvent(QShowEvent *event)
{
    // Runs on the first showing only, and replaces levels set before it with the desk's output.
    // Later openings keep the levels and the place.
    if (!loaded_) {
        loaded_ = true;
        const DeskState &d = desk();
        valueMem_.resize(d.channelCount);
        for (int32_t ch = 1; ch <= d.channelCount; ++ch)
            valueMem_[ch] = static_cast<int16_t>(d.dmxLevels[ch]);
        miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("GET"));
    }
    QWidget::showEvent(event);
}

void Submaster::closeEvent(QCloseEvent *event)
{
    // The panel and its columns live for the whole run: a close only hides it.
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
    // Ignoring the event keeps Qt from closing the window; the hide below takes it off the screen.
    event->ignore();
    hide();
}

} // namespace quill
