// The control palette's Faders page: one channel fader per channel of each fixture type
// among the selected fixtures, their events, and their following of the live levels.
#include "palettes/PaletteFadersPage.h"

#include "palettes/PalettePresetButtons.h"
#include "palettes/frmPalettes.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/model/PlaybackSet.h"
#include "desk/DeskKeyDispatch.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "engine/frmPlayBackManager.h"
#include "layout/Wheel.h"
#include "layout/fixture.h"
#include "layout/frmProperties.h"
#include "layout/modMouseWheel.h"
#include "masters/frmTop.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteButton.h"
#include "palettes/PaletteCategoryPage.h"
#include "palettes/PaletteEffectPages.h"
#include "palettes/PaletteMenus.h"
#include "palettes/PaletteMotion.h"
#include "palettes/PalettePadShapes.h"
#include "palettes/PalettePresetPage.h"
#include "palettes/PaletteWing.h"
#include "palettes/frmAddPreset.h"
#include "palettes/model/HandFader.h"
#include "palettes/model/PalettePanel.h"
#include "platform/ButtonPlus.h"
#include "platform/DeskMonitors.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <utility>

namespace quill {
namespace {

// The three colours a fader can take. updateAllWheelProperties prefers the held grey over the hold
// orange and that over the normal grey; Wheel1_ChangeEnd picks between the last two only.
constexpr int32_t kHeldGrey = 0xC0C0C0;
constexpr int32_t kHoldOrange = 0x0040C0;
constexpr int32_t kNormalGrey = 0x808080;

// The fifteen colour channels whose fader shows the fixture's colour.
bool isColourChannelName(const QString &name)
{
    // The match is exact and case-sensitive, so "red1" is found while "Red" or "red4" is not.
    static const QString names[] = {QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("blue"),
        QStringLiteral("red1"), QStringLiteral("green1"), QStringLiteral("blue1"), QStringLiteral("red2"),
        QStringLiteral("green2"), QStringLiteral("blue2"), QStringLiteral("red3"), QStringLiteral("green3"),
        QStringLiteral("blue3"), QStringLiteral("cyan"), QStringLiteral("magenta"), QStringLiteral("yellow")};
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

// The per-channel tables of the desk are read from 1 up to channelCount, so channel 0 is refused.
// A fader's number is the fixture's start channel plus an offset and can run past the end: with
// 512 channels, the fourth channel of a fixture starting at 510 would be 513. Test the number here
// before indexing dmxLevels, loneChannel or channelOwnerPlayback with it.
bool inChannelTables(int32_t channel)
{
    return channel >= 1 && channel <= desk().channelCount;
}

bool currentPlaybackRunning()
{
    return frmPlayBackManager::instance().getChaserFlag(desk().currentPlayback);
}

} // namespace

PaletteFadersPage::PaletteFadersPage(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
    // A single shot of zero length fires from the event loop, after the code that started it has
    // returned. That is how updateDMXValueDisplay hands the slow part, moving the faders, out of
    // the output tick.
    faderDisplay_.setSingleShot(true);
    faderDisplay_.setInterval(0);
    connect(&faderDisplay_, &QTimer::timeout, this, &PaletteFadersPage::showChangedFaderLevels);
    // The hidden template of the faders.
    auto *templ = new Wheel(w_.pagePlane);
    templ->setObjectName(QStringLiteral("Wheel1_0"));
    templ->hide();
    // The template fills index 0 so that the page's faders count from 1 and faderCount() is the
    // size less one. faderPlaces_ gets its own element 0 to keep both lists on the same index.
    Wheel1.push_back(templ);
    faderPlaces_.push_back(QPoint(frmPalettes::kFaderLeftTwips, frmPalettes::kFaderTopTwips));
}

// Index 0 gives null like any index out of range, so the template is never handed out. The event
// handlers rely on this when a remembered index no longer has a fader.
Wheel *PaletteFadersPage::fader(int32_t index) const
{
    if (index < 1 || index > faderCount())
        return nullptr;
    return Wheel1[size_t(index)];
}

// Unlike fader(), this accepts index 0, whose place is the left edge and the top of the row being
// filled. An index out of range gives the point 0,0.
QPoint PaletteFadersPage::faderPlaceTwips(int32_t index) const
{
    return index >= 0 && index < int32_t(faderPlaces_.size()) ? faderPlaces_[size_t(index)] : QPoint();
}

int PaletteFadersPage::pageBottomTwips() const
{
    int bottomTwips = 0;
    for (int32_t k = 1; k <= faderCount(); ++k)
        bottomTwips = std::max(bottomTwips, faderPlaces_[size_t(k)].y() + Wheel::kHeightTwips + 100);
    return bottomTwips;
}

// Faders are deleted from the last down to 1: with four elements the loop visits 3, 2 and 1 and
// leaves the template. The three lists are then cut to one element together, because the other
// methods use one index for all of them. lastTouchedFader_ keeps its number, which fader() checks
// on the next use.
void PaletteFadersPage::clearFaders()
{
    for (size_t i = Wheel1.size(); i-- > 1;)
        delete Wheel1[i];
    Wheel1.resize(1);
    faderPlaces_.resize(1);
    faderPlaces_[0] = QPoint(frmPalettes::kFaderLeftTwips, 0);
    faderBehindOutput_.assign(1, 0);
}

// Clears the page, picks one representative fixture per profile name, builds a hidden fader for
// each of its channels, then fits the plane and shows them all together. A failure part way is
// reported, and the faders built so far stay in the lists.
void PaletteFadersPage::showFadersPage()
{
    DeskState &d = desk();
    try {
        w_.wing->showActiveWheels(QString());
        w_.pageArea->verticalScrollBar()->setValue(0);
        w_.clearPageControls();
        // Element 0 doubles as the layout cursor: its y is the top of the row being filled and
        // moves down as rows wrap. It has to be set back here, or a new page would start where the
        // last one ended.
        faderPlaces_[0] = QPoint(frmPalettes::kFaderLeftTwips, frmPalettes::kFaderTopTwips);

        // One set of faders per profile name, standing for its lowest selected fixture.
        std::vector<std::pair<QString, int32_t>> types; // profile name, representative
        for (const int32_t f : palettemotion::selectedFixtures(d, palettemotion::deskMotion())) {
            // A fixture without a valid profile slot has no channel list to build faders from and
            // is passed over.
            const int32_t slot = d.fixtureProfileSlot[f];
            if (slot < 1 || slot > d.profileSlotCount())
                continue;
            const QString name = d.profile(slot).Name;
            if (std::none_of(types.begin(), types.end(), [&name](const auto &t) { return t.first == name; }))
                types.emplace_back(name, f);
        }

        const int windowWidth = twips::fromPixels(w_.width());
        // Lives until the end of the try block, so the colour mixers are brought up to date once
        // after the last fader, also when an exception leaves the block.
        BatchedLook batch(*this, true);
        for (const auto &type : types) {
            const int32_t f = type.second;
            const int32_t slot = d.fixtureProfileSlot[f];
            const ClsFixture &profile = d.profile(slot);
            for (int32_t c = 1; c <= profile.ChannelsUsed; ++c) {
                // The index this fader will have once it is pushed below; its object name and its
                // event connections use it.
                const int32_t k = faderCount() + 1;
                auto *w = new Wheel(w_.pagePlane);
                w->setObjectName(QStringLiteral("Wheel1_%1").arg(k));
                w->hide();
                w->hostLiveMode = &w_.liveMode;
                w->myChannelNumberLightClass = c;
                // Channels count from 1 within the profile, hence the minus one: the third channel
                // of a fixture starting at 101 is 103.
                w->myChannelNumber = d.fixtureStartChannel[f] + c - 1;
                w->myFixtureNumber = f;
                w->myFixtureStartChannel = d.fixtureStartChannel[f];
                w->channelLightClass = slot;
                w->changeChannelName(profile.Channel_prop(c));

                // Beside the fader before it while the row has room, else a row down.
                const QPoint previous = faderPlaces_.back();
                QPoint at;
                // The sum is the left edge the new fader would get. In a window 15000 twips wide
                // it stays in the row while that edge is below 14000; otherwise it wraps.
                if (previous.x() + Wheel::kWidthTwips < windowWidth - 1000) {
                    at = QPoint(previous.x() + Wheel::kWidthTwips, faderPlaces_[0].y());
                } else {
                    at = QPoint(frmPalettes::kFaderLeftTwips, previous.y() + Wheel::kHeightTwips + 250);
                    faderPlaces_[0].setY(at.y());
                }
                // The fader before the first one is the template, already at the left edge, so the
                // rule above would leave a gap one fader wide.
                if (k == 1)
                    at.setX(frmPalettes::kFaderLeftTwips);
                Wheel1.push_back(w);
                faderPlaces_.push_back(at);
                // Pushed along with the fader and its place, so that the output tick can mark this
                // index.
                faderBehindOutput_.push_back(0);
                // Places are measured from the window, but the fader is a child of the page plane,
                // so the top of the page area is taken off.
                w->move(px(at.x()), px(at.y() - frmPalettes::kPageTopTwips));

                // The index is captured by value, and it stays right because faders are only
                // appended until clearFaders deletes them, which also ends their connections.
                connect(w, &Wheel::ValueChanged, this, [this, k] { Wheel1_ValueChanged(k); });
                connect(w, &Wheel::ChangeStart, this, [this, k] { Wheel1_ChangeStart(k); });
                connect(w, &Wheel::ChangeEnd, this, [this, k] { Wheel1_ChangeEnd(k); });
                connect(
                    w, &Wheel::FaderMouseMove, this, [this, k](float, float) { Wheel1_FaderMouseMove(k); });
                connect(w, &Wheel::PropertyButtonClick, this,
                    [this, k](float, float) { Wheel1_PropertyButtonClick(k); });
                connect(w, &Wheel::ChannelLabelClick, this, [this, k] { Wheel1_ChannelLabelClick(k); });

                // No fader may count as in hand while the live level is set below, or a
                // ValueChanged raised by it would go through moveHandFader as if the operator had
                // moved the fader.
                faderInHand_ = false;
                faderInHandIndex_ = 0;
                if (inChannelTables(w->myChannelNumber))
                    w->setMyValue(d.dmxLevels[w->myChannelNumber]);
            }
        }
        w_.fitPagePlane();
        for (int32_t k = 1; k <= faderCount(); ++k)
            Wheel1[size_t(k)]->show();
        // The page has no create-new button.
        w_.presetButtons->shapeHighLight[0]->hide();
        w_.presetButtons->imgProperty[0]->hide();
        w_.presetButtons->Image1[0]->hide();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error Showing Faders: ") + QString::fromUtf8(e.what()));
    }
}

// Serves both the operator's moves and changes that merely follow the output. Only the fader
// marked in hand writes to the desk, through moveHandFader; in either case the fader's look is
// refreshed at the end.
void PaletteFadersPage::Wheel1_ValueChanged(int32_t k)
{
    Wheel *w = fader(k);
    if (!w)
        return;
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    if (faderInHand_ && faderInHandIndex_ == k && inChannelTables(w->myChannelNumber)) {
        HandFaderMove move;
        move.channel = w->myChannelNumber;
        move.fixture = w->myFixtureNumber;
        move.channelName = w->channelName;
        move.value = w->myValue();
        move.playbackRunning = currentPlaybackRunning();
        move.liveMode = w_.liveMode;
        const std::vector<int32_t> followers = moveHandFader(
            d, playbackSet(), move, palettemotion::selectedFixtures(d, palettemotion::deskMotion()));
        // The channel type the operator sets goes into the preset being made.
        if (!move.playbackRunning && frmAddPreset::isLoaded() && frmAddPreset::instance().isVisible())
            frmAddPreset::instance().enableChannel(w->channelName);
        for (const int32_t j : followers)
            w->updatePlayback(d.channelOwnerPlayback[j]);
    }
    // While the display shows many faders at once, the colour mixers follow once at the
    // end of it rather than once per fader.
    if (!batchingLook_)
        manager.updatePlaybacksColorMixers(d.currentPlayback);
    updateAllWheelProperties(k);
}

// Marks the fader as in hand, which lets Wheel1_ValueChanged write its value. With the current
// playback running and live mode off, the channel is also entered in loneChannel; Wheel1_ChangeEnd
// does not take it out, so the fader stays orange after release.
void PaletteFadersPage::Wheel1_ChangeStart(int32_t k)
{
    faderInHand_ = true;
    faderInHandIndex_ = k;
    lastTouchedFader_ = k;
    Wheel *w = fader(k);
    if (w && inChannelTables(w->myChannelNumber) && currentPlaybackRunning() && !w_.liveMode)
        desk().loneChannel[w->myChannelNumber] = true;
}

// The in-hand marks are dropped before the fader is looked up, so they go even when it no longer
// exists. The step recording works on lastTouchedFader_, not on k.
void PaletteFadersPage::Wheel1_ChangeEnd(int32_t k)
{
    faderInHand_ = false;
    faderInHandIndex_ = 0;
    Wheel *w = fader(k);
    if (!w)
        return;
    w->maxValue = 255;
    w->minValue = 0;
    recordFaderIntoStep();
    palettePanel().autoRecord();
    DeskState &d = desk();
    int32_t current = d.currentPlayback;
    frmPlayBackManager::instance().setPlaybackAlias(
        QStringLiteral("Fader : ") + w->channelName, current, QStringLiteral("fader"));
    const bool held = inChannelTables(w->myChannelNumber) && d.loneChannel[w->myChannelNumber];
    w->changeActiveColor(held ? kHoldOrange : kNormalGrey);
}

// Moving over a fader is enough to make it the one that stepHoveredFader and recordFaderIntoStep
// work on.
void PaletteFadersPage::Wheel1_FaderMouseMove(int32_t k)
{
    lastTouchedFader_ = k;
}

void PaletteFadersPage::Wheel1_PropertyButtonClick(int32_t k)
{
    Wheel *w = fader(k);
    if (!w)
        return;
    try {
        for (int32_t i = 1; i <= faderCount(); ++i)
            Wheel1[size_t(i)]->resetColor();
        // The pressed fader's button shows white while it is held.
        if (w->ButtonPlus1->isDown())
            w->ButtonPlus1->setThemeColor(0xFFFFFF);
        // Set before the picker opens, since openFor receives the channel's number within the
        // profile but not the profile slot.
        desk().currentFixtureProfileSlot = w->channelLightClass;
        // The picker opens below the fader, at its left edge.
        const QPoint below = w->mapToGlobal(QPoint(0, w->height() + px(1300)));
        const QRect screen = workAreaOfMonitorUnder(QRect(below, QSize(1, 1)));
        frmProperties &picker = frmProperties::instance();
        QPoint at = below;
        // The inner maximum keeps the upper bound from falling below the lower one, which
        // std::clamp does not allow. With a screen from 0 to 799 and a picker 1000 wide the bound
        // would be -201; it becomes 0 and the picker starts at the left edge.
        at.setX(std::clamp(at.x(), screen.left(), std::max(screen.left(), screen.right() - picker.width())));
        at.setY(std::clamp(at.y(), screen.top(), std::max(screen.top(), screen.bottom() - picker.height())));
        picker.openFor(w->myChannelNumberLightClass, k, w->channelName, at);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error list channel Properties, Check Fixture Profile:")
            + QString::fromUtf8(e.what()));
        if (frmProperties *picker = frmProperties::loaded())
            picker->close();
    }
}

void PaletteFadersPage::Wheel1_ChannelLabelClick(int32_t k)
{
    // The fader's channel in the channel properties window, which stays open beside the
    // palette and follows the next fader's label.
    if (Wheel *w = fader(k); w && inChannelTables(w->myChannelNumber))
        palettePanel().openChannelType(w->myChannelNumber);
}

// The in-hand marks are set just for the call, so that Wheel1_ValueChanged takes its operator
// path. Wheel1_ChangeEnd is not run, so nothing is recorded into the step here.
void PaletteFadersPage::wheelChange(int32_t index)
{
    faderInHand_ = true;
    faderInHandIndex_ = index;
    Wheel1_ValueChanged(index);
    faderInHand_ = false;
    faderInHandIndex_ = 0;
}

void PaletteFadersPage::stepHoveredFader(int32_t rotation)
{
    Wheel *w = fader(lastTouchedFader_);
    if (!w)
        return;
    // A negative rotation moves by 5 lines, any other by -5. The in-hand marks are set only
    // afterwards, and the explicit call below then passes the final value on as the operator's.
    w->moveLines(rotation < 0 ? 5 : -5);
    faderInHand_ = true;
    faderInHandIndex_ = lastTouchedFader_;
    Wheel1_ValueChanged(lastTouchedFader_);
    faderInHand_ = false;
    faderInHandIndex_ = 0;
}

// Writes the fader's value to every channel that carries the same channel name and belongs to the
// current playback, not just to the fader's own channel. It does nothing while that playback is
// stopped.
void PaletteFadersPage::recordFaderIntoStep()
{
    Wheel *w = fader(lastTouchedFader_);
    if (!w || !currentPlaybackRunning())
        return;
    DeskState &d = desk();
    auto &manager = frmPlayBackManager::instance();
    try {
        for (int32_t c = 1; c <= d.channelCount; ++c) {
            if (std::as_const(d).channelAttribute[c] == w->channelName
                && d.channelOwnerPlayback[c] == d.currentPlayback)
                manager.adjustPlayBackValuesInRealTime(d.currentPlayback, c, w->myValue());
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error UpdatingAllValues: ") + QString::fromUtf8(e.what()));
    }
}

// Refreshes the owning playback, the active colour and the property text of one fader. The text is
// the name of the profile range that holds the value; if no named range does, the old text stays.
void PaletteFadersPage::updateAllWheelProperties(int32_t k)
{
    Wheel *w = fader(k);
    if (!w || !inChannelTables(w->myChannelNumber))
        return;
    DeskState &d = desk();
    w->updatePlayback(d.channelOwnerPlayback[w->myChannelNumber]);
    w->changeActiveColor(w->mouseDownFlag       ? kHeldGrey
            : d.loneChannel[w->myChannelNumber] ? kHoldOrange
                                                : kNormalGrey);
    if (!batchingLook_)
        updateColorMixerChannels();
    if (w->colorMixChannel)
        return;
    const int32_t slot = w->channelLightClass;
    // The range tables keep a channel's entries one place further on: channel 1 of the profile is
    // read at 2.
    const int rangeSlot = w->myChannelNumberLightClass + 1;
    if (slot < 1 || slot > d.profileSlotCount() || rangeSlot < 1 || rangeSlot > ClsFixture::kNameSlots)
        return;
    const ClsFixture &profile = d.profile(slot);
    const int32_t value = w->myValue();
    for (int r = 1; r <= ClsFixture::kRanges; ++r) {
        const QString name = profile.properties(r, rangeSlot);
        // A range without a name is unused (0..0 in most profiles): it never blanks the
        // label, and the named ranges after it still count.
        if (name.trimmed().isEmpty())
            continue;
        // Both ends belong to the range and the first match wins: with ranges 0 to 10 and 10 to
        // 20, the value 10 shows the first name.
        if (profile.from(r, rangeSlot) <= value && value <= profile.too(r, rangeSlot)) {
            w->updateProperty(name);
            return;
        }
    }
}

bool PaletteFadersPage::updateColorMixerChannels()
{
    DeskState &d = desk();
    bool any = false;
    for (int32_t k = 1; k <= faderCount(); ++k) {
        Wheel *w = Wheel1[size_t(k)];
        const int32_t slot = w->channelLightClass;
        if (slot < 1 || slot > d.profileSlotCount() || !d.profile(slot).rgbFixture())
            continue;
        // Set before the channel is looked at, so a dimmer fader of an RGB fixture also makes the
        // result true.
        any = true;
        if (isColourChannelName(w->channelName) && inChannelTables(w->myChannelNumber))
            w->updateProperty(std::as_const(d).channelColorText[w->myChannelNumber]);
    }
    return any;
}

// Only the outermost batch takes effect. One created while another is running gets on_ false, so
// its end neither clears the flag nor updates the mixers early.
PaletteFadersPage::BatchedLook::BatchedLook(PaletteFadersPage &page, bool on)
    : page_(page)
    , on_(on && !page.batchingLook_)
{
    if (on_)
        page_.batchingLook_ = true;
}

// The mixers are updated before the faders read channelColorText.
PaletteFadersPage::BatchedLook::~BatchedLook()
{
    if (!on_)
        return;
    page_.batchingLook_ = false;
    frmPlayBackManager::instance().updatePlaybacksColorMixers(desk().currentPlayback);
    page_.updateColorMixerChannels();
}

void PaletteFadersPage::updateDMXValueDisplay(bool firstTime)
{
    if (!w_.tabActive(w_.cmdUser))
        return;
    DeskState &d = desk();
    try {
        bool behind = false;
        BatchedLook batch(*this, firstTime);
        for (int32_t i = 1; i <= faderCount(); ++i) {
            Wheel *w = Wheel1[size_t(i)];
            // The fader whose index stands in refreshTimerActive is left alone, here and in
            // showChangedFaderLevels.
            if (!inChannelTables(w->myChannelNumber) || i == w_.refreshTimerActive)
                continue;
            const int32_t level = d.dmxLevels[w->myChannelNumber];
            if (firstTime) {
                w->setMyValue(level);
                updateAllWheelProperties(i);
            } else if (w->myValue() != level && !faderBehindOutput_[size_t(i)]) {
                // The tick only notes it; the fader shows it once the tick is over.
                faderBehindOutput_[size_t(i)] = 1;
                behind = true;
            }
        }
        // An already waiting timer is not restarted, so several ticks in a row lead to one display
        // pass.
        if (behind && !faderDisplay_.isActive())
            faderDisplay_.start();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error Updating Fader Values:") + QString::fromUtf8(e.what()));
    }
}

void PaletteFadersPage::showChangedFaderLevels()
{
    if (!w_.tabActive(w_.cmdUser))
        return;
    DeskState &d = desk();
    BatchedLook batch(*this, true);
    for (int32_t i = 1; i <= faderCount() && size_t(i) < faderBehindOutput_.size(); ++i) {
        if (!faderBehindOutput_[size_t(i)])
            continue;
        // The mark is cleared before the checks below, so a fader that is skipped can be marked
        // again by a later tick.
        faderBehindOutput_[size_t(i)] = 0;
        Wheel *w = Wheel1[size_t(i)];
        if (!inChannelTables(w->myChannelNumber) || i == w_.refreshTimerActive)
            continue;
        // The level is read afresh rather than kept from the tick: a fader marked at 100 whose
        // channel has since reached 140 goes straight to 140, and one whose level has come back to
        // the shown value is not touched.
        const int32_t level = d.dmxLevels[w->myChannelNumber];
        if (w->myValue() == level)
            continue;
        w->setMyValue(level);
        updateAllWheelProperties(i);
        w->updatePlayback(d.channelOwnerPlayback[w->myChannelNumber]);
    }
}

} // namespace quill
