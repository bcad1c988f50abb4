// The control wing on the control palette: the wing's notes on the palette's pages, the
// wing cursor through the page buttons and the wing's lights. The wing knows the desk by
// fixed notes: preset keys 0..15, page keys 16..31, eight strips of five notes 50 + 5k ..
// 54 + 5k, the shift key 47, and keys and encoders up to 116. Every note reaches
// recieveMidiNote before any other receiver of the desk; what it returns true for goes no
// further.
#include "palettes/PaletteWing.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/PathHelper.h"
#include "core/miscGlobalFunctions.h"
#include "effects/shapes/ShapeGeneratorWin.h"
#include "layout/Wheel.h"
#include "masters/frmTop.h"
#include "palettes/JoystickPage.h"
#include "palettes/PaletteAdjustSlider.h"
#include "palettes/PaletteFadersPage.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/PalettePresetPage.h"
#include "palettes/PaletteWheelStrip.h"
#include "palettes/PictureBox.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/PalettePanel.h"
#include "palettes/model/PresetPageModel.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/DialogService.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <algorithm>

namespace quill {
namespace {

// The wing's lights: page keys on the first MIDI channel, the rest on the second.
constexpr int32_t kPageKeyChannel = 0;
constexpr int32_t kLightChannel = 1;
constexpr int32_t kLit = 127;
constexpr int32_t kFirstPageKey = 16;
constexpr int32_t kLastPageKey = 31;
constexpr int32_t kFadersPageKey = 27;
constexpr int32_t kColorPageKey = 16;
constexpr int32_t kJoystickPageKey = 28;
constexpr int32_t kShiftKey = 47;
constexpr int32_t kFirstBankKey = 114;
constexpr int32_t kPresetKeys = 16;
// The frame of the wing cursor and of a page button at rest.
constexpr int kCursorWidth = 4;
constexpr int kRestWidth = 3;

void lit(int32_t channel, int32_t note)
{
    MIDIEngine::sendWingNoteOn(channel, note, kLit);
}

void dark(int32_t channel, int32_t note)
{
    MIDIEngine::sendWingNoteOff(channel, note, 0);
}

void darkBankKeys()
{
    for (int32_t note = kFirstBankKey; note < kFirstBankKey + 3; ++note)
        dark(kLightChannel, note);
}

// The first notes of the strips: 52 + 5k, the strip keys that light for the XY pad.
template<class Send> void eachStripKey(Send send)
{
    for (int32_t note = 52; note <= 87; note += 5)
        send(note);
}

bool programmingMode()
{
    return frmTop::instance().programingMode;
}

bool fadeTimeMode()
{
    return palettePanel().wingFadeTimeAdjust();
}

// The text of a box as a whole number, as the wing's limits read it.
int32_t boxNumber(const QLineEdit *box)
{
    return static_cast<int32_t>(basic::val(box->text()));
}

const PageMouse kLeftPress {1, 0, 0, 0};

} // namespace

PaletteWing::PaletteWing(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
}

void PaletteWing::resetFaderBank()
{
    wingFaderBank_ = 1;
}

// ---- the note map ----

bool PaletteWing::recieveMidiNote(const QString &channel, const QString &note, const QString &velocity)
{
    bool result = false;
    try {
        frmTop &top = frmTop::instance();
        if (!top.QuillmoraControlWing || basic::val(channel) != 1)
            return false;
        const auto n = static_cast<int32_t>(basic::val(note));
        const auto v = static_cast<int32_t>(basic::val(velocity));
        // A page or a desk key of the wing brings the desk into Programming Mode by its
        // button (which "Playback Only" keeps disabled); the save and record-new keys do not.
        if (!top.programingMode && n >= 16 && n <= 45 && n != 39 && n != 40)
            top.cmdProgramingMode->click();
        if (n == kShiftKey)
            wingShift_ = v > 0;
        if (wingNote(n, note, v, result))
            return result;
    } catch (const std::exception &e) {
        // Straight from the MIDI input: nothing may escape into the event loop, and a box per
        // message of a fader would bury the desk, so the status line tells it.
        MIDIEngine::reportProblem(QStringLiteral("Error Recieving MIDI note:") + describeError(e));
    }
    return result;
}

bool PaletteWing::wingNote(int32_t n, const QString &noteText, int32_t v, bool &result)
{
    if (wingPadNote(n, v, result))
        return true;
    if (wingWheelNote(n, v, result))
        return true;
    wingFaderNote(n, v, result);
    // The keys of the table go by the note's text: "046" is no wing key.
    if (wingKey(n, noteText == QString::number(n), v, result))
        return true;
    wingPresetKey(n, v, result);
    return true;
}

bool PaletteWing::wingPadNote(int32_t n, int32_t v, bool &result)
{
    JoystickPage *page = w_.joystickPage_;
    if (!page || !w_.tabActive(w_.cmdMisc1) || fadeTimeMode() || !programmingMode() || v <= 1)
        return false;
    const auto size = [&](Slider *slider, int32_t step) {
        slider->setValueTo(slider->Value() + step);
        if (!ShapeGeneratorWin::instance().sizingShape)
            slider->dragStart();
        slider->scrollTo(slider->Value());
        result = true;
        return true;
    };
    const auto nudge = [&](ButtonPlus *arrow, palettemotion::Nudge held) {
        arrow->setThemeColor(JoystickPage::kArrowHeld);
        page->heldArrow = held;
        nudgeOnce();
        result = true;
        return true;
    };
    // A step of a shape box the wing turns: held back by the repeat filter, else the box
    // takes the new number.
    const auto stepBox = [&](QLineEdit *box, int32_t key, int32_t to) {
        if (!MIDIEngine::filterRepeatedNote(QString::number(key))) {
            box->setText(QString::number(to));
            result = true;
        }
        return true;
    };
    switch (n) {
    case 91:
        page->joystickMove(0, -1);
        result = true;
        return true;
    case 92:
        page->joystickMove(0, 1);
        result = true;
        return true;
    case 95:
        page->joystickMove(-1, 0);
        result = true;
        return true;
    case 94:
        page->joystickMove(1, 0);
        result = true;
        return true;
    case 93:
    case 96:
        page->cycleNudgeStep();
        result = true;
        return false;
    case 50:
        return size(page->sizeX, -1);
    case 51:
        return size(page->sizeX, 1);
    case 55:
        return size(page->sizeY, -1);
    case 56:
        return size(page->sizeY, 1);
    case 60:
        return nudge(page->cLeft, palettemotion::Nudge::Left);
    case 61:
        return nudge(page->cRight, palettemotion::Nudge::Right);
    case 65:
        return nudge(page->cUp, palettemotion::Nudge::Up);
    case 66:
        return nudge(page->cDown, palettemotion::Nudge::Down);
    case 70:
    case 71:
    case 72: {
        // Both "next" notes count as one key for the filter.
        if (MIDIEngine::filterRepeatedNote(QString::number(n == 70 ? 70 : 71)))
            return true;
        // The neighbour in the shape menu the operator sees; before the first shape is
        // chosen ("Select Shapes") both directions start at the first.
        ButtonPlus *menu = page->lstPrecaluculatedShapes;
        int position = 0;
        for (int i = 1; i <= menu->itemCount(); ++i)
            if (menu->itemText(i) == menu->text())
                position = i;
        const int target = std::clamp(position + (n == 70 ? -1 : 1), 1, std::max(1, menu->itemCount()));
        if (menu->itemCount() > 0)
            menu->pickItem(target);
        result = true;
        return true;
    }
    case 86:
    case 87:
        page->FanButton->click();
        result = true;
        return true;
    case 75:
        if (boxNumber(page->txtStepShift) - 1 >= 0)
            return stepBox(page->txtStepShift, 75, boxNumber(page->txtStepShift) - 1);
        return false;
    case 76:
        // The step shift never passes the shape's own length.
        if (boxNumber(page->txtTotalSteps) >= boxNumber(page->txtStepShift) + 1)
            return stepBox(page->txtStepShift, 76, boxNumber(page->txtStepShift) + 1);
        return false;
    case 80:
        // The fixture offset goes down to -1 (all fixtures on one step), not to 0.
        if (boxNumber(page->txtFixtureOffset) - 1 >= -1)
            return stepBox(page->txtFixtureOffset, 80, boxNumber(page->txtFixtureOffset) - 1);
        return false;
    case 81:
        if (boxNumber(page->txtFixtureOffset) + 1 <= 512)
            return stepBox(page->txtFixtureOffset, 81, boxNumber(page->txtFixtureOffset) + 1);
        return false;
    default:
        return false;
    }
}

bool PaletteWing::wingWheelNote(int32_t n, int32_t v, bool &result)
{
    if (w_.tabActive(w_.cmdUser) || !programmingMode())
        return false;
    // The strips' encoders: 51 + 5k up, 50 + 5k down, for wheel k.
    if (n >= 50 && n <= 87 && v > 1) {
        if ((n - 51) % 5 == 0) {
            if (stepWheelFromWing((n - 51) / 5, true))
                result = true;
        } else if ((n - 50) % 5 == 0) {
            if (stepWheelFromWing((n - 50) / 5, false))
                result = true;
        }
    }
    if (v > 0 && !fadeTimeMode()) {
        switch (n) {
        case 91:
            stepWheelFromWing(9, false);
            result = true;
            return true;
        case 92:
            stepWheelFromWing(9, true);
            result = true;
            return true;
        case 95:
            stepWheelFromWing(10, true);
            result = true;
            return true;
        case 94:
            stepWheelFromWing(10, false);
            result = true;
            return true;
        default:
            break;
        }
    }
    return false;
}

bool PaletteWing::stepWheelFromWing(int32_t wheel, bool up)
{
    if (wheel < 0 || size_t(wheel) >= w_.wheelStrip->oneWheel.size())
        return false;
    PictureBox *w = w_.wheelStrip->oneWheel[size_t(wheel)];
    // A wheel without a channel type has no value to turn.
    if (w->tag.isEmpty())
        return false;
    const auto value = static_cast<int32_t>(basic::val(w->tag));
    const int32_t to = up ? value + 1 : value - 1;
    if (to < 0 || to > 255)
        return false;
    w->tag = QString::number(to);
    // The move of a drag that has not moved: the wheel shows and writes the value it has.
    w_.wheelStrip->wheelPressY = 0;
    w_.wheelStrip->wheelLastDelta = 0;
    w_.wheelStrip->oneWheel_MouseMove(wheel, 1, wingShift_ ? 1 : 0, 0, 0);
    if (wingShift_)
        w_.wheelStrip->stepWheelChannels(wheel, up ? 1 : -1);
    return true;
}

bool PaletteWing::wingFaderNote(int32_t n, int32_t v, bool &result)
{
    if (!w_.tabActive(w_.cmdUser) || !programmingMode() || n < 50 || n > 87 || v <= 0)
        return false;
    for (int32_t base = 50; base <= 52; ++base) {
        if ((n - base) % 5 != 0)
            continue;
        const int32_t f = (n - base) / 5 + 1 + 8 * (wingFaderBank_ - 1);
        Wheel *w = w_.fadersPage->fader(f);
        if (!w)
            continue;
        if (base == 50) {
            w->decreaseValue();
        } else if (base == 51) {
            w->increaseValue();
        } else {
            // The strip's key: half, full, off and let go.
            const int32_t level = w->myValue();
            if (level < 127) {
                w->updateValue(127);
            } else if (level < 255) {
                w->updateValue(255);
            } else {
                w->updateValue(0);
                w->releaseValue();
            }
        }
        result = true;
    }
    return result;
}

bool PaletteWing::wingKey(int32_t n, bool keyText, int32_t v, bool &result)
{
    const bool otherPage
        = !w_.tabActive(w_.cmdMisc2) && !w_.tabActive(w_.cmdMisc1) && !w_.tabActive(w_.cmdUser);
    if (n == 33) {
        if (wingShift_) {
            w_.releaseSelectedChannels();
            if (v > 0) {
                w_.releaseSelectedChannels();
                result = true;
            }
        } else if (v > 0) {
            w_.Init_Click();
            palettePanel().changeButtonColor(w_.Init);
            result = true;
        } else {
            palettePanel().changeButtonColorBack(w_.Init);
            result = true;
        }
        return true;
    }
    if (!keyText)
        return false;
    if (n >= kFirstPageKey && n <= kLastPageKey) {
        // The page opens as the key is let go; the press only counts as taken.
        if (v == 0) {
            if (wingShift_)
                w_.presetButtons->imgProperty_MouseDown(0, kLeftPress);
            else
                w_.openTab(w_.tabs_[size_t(n - kFirstPageKey)]);
        }
        result = true;
        return true;
    }
    switch (n) {
    case 46:
        result = programmingMode() && v > 0;
        if (result)
            w_.release_Click();
        return true;
    case 88:
    case 89:
        result = false;
        if (v != 0 || !otherPage)
            return true;
        if (w_.adjustSlider->vsldrAdjust && w_.adjustSlider->vsldrAdjust->isVisibleTo(&w_)) {
            w_.adjustSlider->vsldrAdjust->setValueTo(
                w_.adjustSlider->vsldrAdjust->Value() + (n == 88 ? -1 : 1));
            w_.adjustSlider->vsldrAdjust_Scroll();
            result = true;
        } else if (!MIDIEngine::filterRepeatedNote(QString::number(n))) {
            if (n == 88)
                movePreviousHighLight();
            else
                moveNextHighLight();
            result = true;
        }
        return true;
    case 113:
        result = false;
        if (!otherPage)
            return true;
        if (!wingShift_) {
            if (v > 0)
                pressHighlightedPreset();
            else
                refreshAfterPresetKey();
            result = true;
        } else if (v > 0) {
            deleteHighlightedPreset();
        }
        return true;
    case 90:
        result = otherPage;
        if (otherPage) {
            if (v > 0)
                pressHighlightedPreset();
            else
                refreshAfterPresetKey();
        }
        return true;
    case 114:
    case 115:
    case 116:
        result = w_.tabActive(w_.cmdUser) && v == 0;
        if (result) {
            turnMidiDisplay(kFadersPageKey);
            wingFaderBank_ = n - kFirstBankKey + 1;
            drawFaderBankNumbers(true);
            MIDIEngine::sendWingNoteOn(kLightChannel, n, kLit);
        }
        return true;
    default:
        return false;
    }
}

void PaletteWing::wingPresetKey(int32_t n, int32_t v, bool &result)
{
    if (n < 0 || n >= kPresetKeys || !programmingMode())
        return;
    // With shift the sixteen keys reach the shown buttons 17 to 32.
    const int32_t wanted = (wingShift_ ? n + kPresetKeys : n) + 1;
    const bool onPicture = w_.tabActive(w_.cmdMovements) || w_.tabActive(w_.cmdRGB);
    int32_t count = 0;
    for (int32_t i = 1; i <= w_.presetButtons->presetButtonUpper(); ++i) {
        if (!shownButton(i) || ++count != wanted)
            continue;
        if (v > 0) {
            if (onPicture)
                w_.presetButtons->Image1_MouseDown(i, kLeftPress);
            else
                w_.presetButtons->imgProperty_MouseDown(i, kLeftPress);
        } else {
            if (onPicture)
                w_.presetButtons->Image1_MouseUp(i, kLeftPress);
            else
                w_.presetButtons->imgProperty_MouseUp(i, kLeftPress);
            refreshAfterPresetKey();
        }
        result = true;
        return;
    }
}

void PaletteWing::nudgeOnce()
{
    JoystickPage *page = w_.joystickPage_;
    if (!page)
        return;
    page->moveTimer_Tick();
    for (ButtonPlus *arrow : {page->cLeft, page->cRight, page->cUp, page->cDown})
        arrow->setThemeColor(JoystickPage::kArrowRest);
    page->heldArrow = palettemotion::Nudge::None;
}

// ---- the wing cursor ----

bool PaletteWing::shownButton(int32_t i) const
{
    return w_.presetButtons->presetButtonLoaded(i)
        && w_.presetButtons->shapeHighLight[size_t(i)]->FillStyle() == 1;
}

void PaletteWing::highlightButton(int32_t i, int width)
{
    if (w_.presetButtons->presetButtonLoaded(i))
        w_.presetButtons->shapeHighLight[size_t(i)]->setBorder(PresetFrame::kChosen, width);
}

int32_t PaletteWing::getHighlightedPreset() const
{
    for (int32_t i = 1; i <= w_.presetButtons->presetButtonUpper(); ++i)
        if (w_.presetButtons->presetButtonLoaded(i)
            && w_.presetButtons->shapeHighLight[size_t(i)]->BorderColor() == PresetFrame::kChosen)
            return i;
    return 0;
}

int32_t PaletteWing::getNextPreset()
{
    for (int32_t i = getHighlightedPreset() + 1; i <= w_.presetButtons->presetButtonUpper(); ++i)
        if (shownButton(i))
            return i;
    return 0;
}

int32_t PaletteWing::returnFirst()
{
    for (int32_t i = 1; i <= w_.presetButtons->presetButtonUpper(); ++i)
        if (shownButton(i))
            return i;
    return 0;
}

int32_t PaletteWing::returnLast()
{
    for (int32_t i = w_.presetButtons->presetButtonUpper(); i >= 1; --i)
        if (shownButton(i))
            return i;
    return 0;
}

int32_t PaletteWing::getLast()
{
    const int32_t c = getHighlightedPreset();
    if (c < 2)
        return 0;
    for (int32_t i = c - 1; i >= 1; --i)
        if (shownButton(i))
            return i;
    return 0;
}

void PaletteWing::clearPresetHighlights()
{
    for (int32_t i = 0; i <= w_.presetButtons->presetButtonUpper(); ++i)
        if (w_.presetButtons->presetButtonLoaded(i))
            w_.presetButtons->shapeHighLight[size_t(i)]->setBorder(PresetFrame::kRest, kRestWidth);
}

void PaletteWing::moveNextHighLight()
{
    int32_t t = getNextPreset();
    if (t == 0)
        t = returnFirst();
    if (t == 0)
        return;
    clearPresetHighlights();
    highlightButton(t, kCursorWidth);
}

void PaletteWing::movePreviousHighLight()
{
    if (w_.presetButtons->presetButtonUpper() < 1)
        return;
    if (getHighlightedPreset() == 0) {
        // The first press only shows where the cursor starts, shown button or not.
        if (w_.presetButtons->presetButtonLoaded(1))
            w_.presetButtons->shapeHighLight[1]->setBorderColor(PresetFrame::kChosen);
        return;
    }
    int32_t t = getLast();
    if (t == 0)
        t = returnLast();
    if (t == 0)
        return;
    clearPresetHighlights();
    highlightButton(t, kCursorWidth);
}

void PaletteWing::pressHighlightedPreset()
{
    if (w_.adjustSlider->vsldrAdjust && w_.adjustSlider->vsldrAdjust->isVisibleTo(&w_)) {
        w_.adjustSlider->vsldrAdjust_DragEnd();
        return;
    }
    const int32_t c = getHighlightedPreset();
    if (c < 1 || c > w_.presetButtons->presetButtonUpper())
        return;
    w_.presetButtons->imgProperty_MouseDown(c, kLeftPress);
    w_.presetButtons->imgProperty_MouseUp(c, kLeftPress);
}

void PaletteWing::refreshAfterPresetKey()
{
    w_.presetButtons->drawPresetLabels();
    w_.wheelStrip->setupWheelsForCategory();
    w_.wheelStrip->updateWheelTags();
    w_.wheelStrip->showWheelStrip(true);
}

void PaletteWing::deleteHighlightedPreset()
{
    const int32_t c = getHighlightedPreset();
    if (c < 1 || c > w_.presetButtons->presetButtonUpper())
        return;
    // Only a category page's presets are files of their own. The file is found without
    // pressing the button: a press would apply the preset, record it on the step and
    // send an event for a file that is about to go.
    if (w_.presetButtons->openButtonPage() != presetpage::Page::Preset || w_.tabActive(w_.cmdMisc2))
        return;
    const QString file = paths::resolve(w_.presetButtons->presetFileOfButton(c));
    if (QFileInfo(file).isFile() && !miscGlobalFunctions::recycleFile(file, &w_, true))
        showMessage(QStringLiteral("The Preset file could not be moved to the trash: ")
            + QDir::toNativeSeparators(file));
    w_.presetPage->buildPresetPage();
    w_.presetPage->Form_MouseMove(0, 0, 0, 0);
}

// ---- the wing's lights ----

void PaletteWing::turnMidiDisplay(int32_t exceptFor)
{
    if (!frmTop::instance().QuillmoraControlWing)
        return;
    for (int32_t key = kFirstPageKey; key <= kLastPageKey; ++key)
        if (key != exceptFor)
            dark(kPageKeyChannel, key);
    if (exceptFor == kColorPageKey || exceptFor == kJoystickPageKey) {
        palettePanel().setWingFadeTimeAdjust(false);
        darkBankKeys();
    } else if (exceptFor == kFadersPageKey) {
        darkBankKeys();
        palettePanel().setWingFadeTimeAdjust(false);
        dark(kLightChannel, kFirstBankKey);
        wingFaderBank_ = 1;
    } else {
        darkBankKeys();
    }
    lit(kPageKeyChannel, exceptFor);
}

void PaletteWing::showActiveWheels(QString turnOn)
{
    // The wheels are the panel's fade time's: on the XY pad page the wing's pad lights show
    // which ones still aim the fixtures.
    if (turnOn.isEmpty() && fadeTimeMode() && w_.tabActive(w_.cmdMisc1))
        turnOn = QStringLiteral("joystick");
    sendWheelLights(turnOn);
}

void PaletteWing::sendWheelLights(const QString &turnOn)
{
    for (int32_t note : {90, 93, 96})
        dark(kLightChannel, note);
    eachStripKey([](int32_t note) { dark(kLightChannel, note); });
    if (turnOn == u"palettes") {
        lit(kLightChannel, 90);
    } else if (turnOn == u"joystick") {
        lit(kLightChannel, 93);
        lit(kLightChannel, 96);
        eachStripKey([](int32_t note) { lit(kLightChannel, note); });
    }
}

void PaletteWing::sendWingPresetKeys(int32_t shownCount)
{
    for (int32_t note = 0; note < std::min(shownCount, kPresetKeys); ++note)
        lit(kLightChannel, note);
    for (int32_t note = std::max(shownCount, 0); note < kPresetKeys; ++note)
        dark(kLightChannel, note);
}

void PaletteWing::drawFaderBankNumbers(bool)
{
    if (!frmTop::instance().QuillmoraControlWing)
        return;
    try {
        w_.presetButtons->clearPrintedText();
        const int32_t first = 8 * (wingFaderBank_ - 1) + 1;
        for (int32_t m = 1; m <= 8 && first + m - 1 <= w_.fadersPage->faderCount(); ++m) {
            const QPoint at = w_.fadersPage->faderPlaceTwips(first + m - 1);
            w_.presetButtons->printedText.push_back({QString::number(m),
                at.x() + Wheel::kWidthTwips / 2 - 100, at.y() + Wheel::kHeightTwips + 30, true, 9});
        }
        w_.pagePlane->update();
        for (int32_t k = 1; k <= w_.fadersPage->faderCount(); ++k)
            w_.fadersPage->fader(k)->refreshMe();
    } catch (const std::exception &e) {
        showMessage(describeError(e));
    }
}

} // namespace quill
