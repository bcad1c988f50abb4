// The programming panel's desk keys and its share of the control wing's notes. Both only
// say which of the panel's (or the top bar's) controls a key or a note presses, with which
// press and release: the controls' handlers do the work and refuse what the lock of the
// current playback and the user mode refuse on the button, so a key or a note can do no
// more than a click.
#include "programming/PanelDeskKeys.h"

#include "programming/Main.h"
#include "programming/PanelRecorder.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/sequenceProperties.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "masters/fogController.h"
#include "masters/frmFogControl.h"
#include "masters/frmStrobe.h"
#include "masters/frmTop.h"
#include "palettes/frmAddPreset.h"
#include "palettes/frmPalettes.h"
#include "platform/Slider.h"
#include "platform/model/DialogService.h"
#include "programming/PanelMenus.h"
#include "programming/PanelTransport.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <exception>

namespace quill {
namespace {

// Windows virtual-key codes of the desk keys.
constexpr int32_t kPause = 19;
constexpr int32_t kEscape = 27;
constexpr int32_t kSpace = 32;
constexpr int32_t kEnd = 35;
constexpr int32_t kInsert = 45;
constexpr int32_t kDelete = 46;
constexpr int32_t kShiftAlone = 1;

// The wing's lights are sent on the channel the wing's keys come in on.
constexpr int32_t kWingChannel = 1;
constexpr int32_t kWheelModeNote = 115;
constexpr int32_t kWheelModeVelocity = 64;
constexpr int32_t kFadeWheelStep = 10;

// The wheels' lights are the control palette's: without it (a desk still starting) they
// all go dark.
void showActiveWheels()
{
    if (frmPalettes *palette = frmPalettes::loaded())
        palette->showActiveWheels(QString());
    else
        frmPalettes::sendWheelLights(QString());
}

QString describe(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const DeskError *>(&e))
        return d->description();
    return QString::fromLocal8Bit(e.what());
}

// The scene-name box is being edited from the operator's first touch until the focus goes
// to another control. A window losing its activation is no such move: the box is still the
// one the operator types into when they come back.
class SceneNameEditing : public QObject {
public:
    SceneNameEditing(PanelDeskKeys *keys, QLineEdit *box)
        : QObject(keys)
        , keys_(keys)
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            keys_->textEditActive = true;
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                keys_->textEditActive = false;
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    PanelDeskKeys *keys_;
};

} // namespace

PanelDeskKeys::PanelDeskKeys(Main &panel)
    : QObject(&panel)
    , panel_(panel)
{
    new SceneNameEditing(this, panel.txtSequenceDetails);
    // Keys no page or button of the desk is bound to are the panel's desk keys.
    deskKeys::setFallback(
        [](int16_t keyCode, int16_t shift) { Main::instance().keys().Keyshortcuts(keyCode, shift); },
        [](int16_t keyCode, int16_t shift) { Main::instance().keys().keyshortcutsup(keyCode, shift); });
}

void PanelDeskKeys::Keyshortcuts(int32_t keyCode, int32_t shift)
{
    if (textEditActive || shift != 0)
        return;
    // A key that fails does nothing more, without a word: it may be held or repeating.
    try {
        switch (keyCode) {
        case kSpace:
            // Held keys repeat their key-down: the strobe is pressed once until the key-up.
            if (spaceKeyDown_)
                break;
            spaceKeyDown_ = true;
            frmStrobe::instance().StrobeButton_MouseDown(1, 1, 0, 0, 0);
            frmStrobe::instance().StrobeButton[1]->setDown(true);
            break;
        case kEnd:
            BeatDetect::instance().cmdBPM_Click();
            break;
        case kDelete:
            frmTop::instance().cmdBlackOut->click();
            break;
        case kInsert:
            // The fog panel fogs whether it is shown or not.
            frmFogControl::instance().fogController1->pressFog();
            break;
        case kPause:
            frmTop::instance().cmdMasterPause->click();
            break;
        default:
            break;
        }
    } catch (const std::exception &) {
    }
}

void PanelDeskKeys::keyshortcutsup(int32_t keyCode, int32_t shift)
{
    try {
        if (keyCode == kSpace) {
            // Every Space key-up releases the strobe, also one whose key-down was ignored:
            // Strobe All that is not on only records its end.
            spaceKeyDown_ = false;
            frmStrobe &strobe = frmStrobe::instance();
            strobe.StrobeButton_MouseUp(1, 1, 0, 0, 0);
            strobe.StrobeButton[1]->setDown(false);
        }
        if (keyCode == kInsert)
            frmFogControl::instance().fogController1->releaseFog();
    } catch (const std::exception &) {
    }
    if (keyCode == kEscape && shift == kShiftAlone) {
        panel_.transport().cmdCreateNew_Click(2);
        frmSequenceShortcuts::instance().pressActivePageButton();
    }
}

bool PanelDeskKeys::recieveMidiNote(const QString &note, const QString &channel, const QString &velocity)
{
    try {
        frmTop &top = frmTop::instance();
        if (!top.QuillmoraControlWing || basic::val(channel) != 1)
            return false;
        const double number = basic::val(note);
        // The wing's programming keys bring the desk into Programming Mode first, by its
        // button: a desk in "Playback Only" has it disabled and stays where it is.
        if (!top.programingMode && number > 15 && number < 46 && number != 39 && number != 40)
            top.cmdProgramingMode->click();
        const bool press = basic::val(velocity) > 0;
        // The rows go by the note's text: "034" is no wing note.
        bool isNumber = false;
        const int n = note.toInt(&isNumber);
        if (!isNumber || note != QString::number(n))
            return false;

        // A panel button pressed and released: its look on the press, its command on the
        // press (the command of Play and Stop is in their own press and release handlers).
        const auto button = [&](QPushButton *b, auto command) {
            if (press) {
                panel_.changeButtonColor(b);
                command();
                return true;
            }
            panel_.changeButtonColorBack(b);
            return false;
        };
        switch (n) {
        case 34:
            if (press)
                panel_.transport().BTON_MouseDown();
            else
                panel_.transport().BTON_MouseUp();
            return press;
        case 35:
            if (press) {
                panel_.transport().cmdPause_MouseDown();
                panel_.transport().cmdPause_Click();
            } else {
                panel_.transport().cmdPause_MouseUp();
            }
            return press;
        case 36:
            if (press)
                panel_.transport().BT_OFf_MouseDown(Qt::LeftButton, 0, 0, 0);
            else
                panel_.transport().BT_OFf_MouseUp();
            return press;
        case 37:
            return button(panel_.StepPrevious, [this] { panel_.transport().StepPrevious_Click(); });
        case 38:
            return button(panel_.StepFoward, [this] { panel_.transport().StepFoward_Click(); });
        case 41:
            if (press)
                panel_.menus().removescene->trigger();
            return press;
        case 42:
            // While the operator is naming a preset from the current look, the key creates it
            // instead of recording a scene.
            if (frmAddPreset::isLoaded() && frmAddPreset::instance().isVisible()) {
                if (press)
                    frmAddPreset::instance().cmdCreatePreset->click();
                return true;
            }
            return button(
                panel_.cmdRecordAndAddScene, [this] { panel_.recorder().cmdRecordAndAddScene_Click(); });
        case 43:
        case 44:
        case 40: {
            const int32_t index = n == 43 ? 0 : n == 44 ? 1 : 2;
            if (press) {
                panel_.transport().cmdCreateNew_MouseDown(index);
                panel_.transport().cmdCreateNew_Click(index);
            } else {
                panel_.transport().cmdCreateNew_MouseUp(index);
            }
            return press;
        }
        case 45:
            if (!press)
                panel_.transport().cmdAutoFollow_MouseUp();
            return press;
        case 39:
            if (press)
                saveFromWing();
            return press;
        case 47:
            wingShiftHeld_ = press;
            return false;
        case 91:
            return turnFadeTimeWheel(kFadeWheelStep);
        case 92:
            return turnFadeTimeWheel(-kFadeWheelStep);
        case 93:
        case 117:
            if (press)
                fixture::instance().selectPreviousFixture();
            return press;
        case 96:
        case 118:
            if (press)
                fixture::instance().selectNextFixture();
            return press;
        case 114:
            return press && stepCurrentPlayback(-1);
        case 116:
            return press && stepCurrentPlayback(1);
        case kWheelModeNote:
            if (press)
                return false;
            showActiveWheels();
            panel_.wingFadeTimeAdjust = !panel_.wingFadeTimeAdjust;
            if (panel_.wingFadeTimeAdjust)
                MIDIEngine::sendWingNoteOn(kWingChannel, kWheelModeNote, kWheelModeVelocity);
            else
                MIDIEngine::sendWingNoteOff(kWingChannel, kWheelModeNote, 0);
            return true;
        default:
            return false;
        }
    } catch (const std::exception &e) {
        // Straight from the MIDI input: nothing may escape into the event loop, and a box per
        // message of a fader would bury the desk, so the status line tells it.
        MIDIEngine::reportProblem(QStringLiteral("Error in recieveMidiNote:") + describe(e));
        return true;
    }
}

void PanelDeskKeys::saveFromWing()
{
    // The save button's refusals: a locked current playback, a user mode without saving.
    if (!panel_.transport().panelCommandAllowed(panel_.cmdSaveChanges))
        return;
    // A second press while the save dialog shows saves at once.
    if (sequenceProperties::isLoaded() && sequenceProperties::instance().isVisible()) {
        sequenceProperties::instance().saveFromWingKey();
        return;
    }
    panel_.recorder().SaveSeq_Click();
}

bool PanelDeskKeys::turnFadeTimeWheel(int32_t step)
{
    // Otherwise the wheels are the control palette's.
    if (!panel_.wingFadeTimeAdjust)
        return false;
    // A turn is a whole drag of the panel's fader, its change raised also where the fader
    // stands at its end already.
    panel_.sldrFadetime->dragStart();
    {
        const QSignalBlocker quiet(panel_.sldrFadetime);
        panel_.sldrFadetime->setValueTo(panel_.sldrFadetime->Value() + step);
    }
    panel_.transport().sldrFadetime_Change();
    panel_.sldrFadetime->dragEnd();
    if (wingShiftHeld_)
        frmPlayBackManager::instance().setFadeTimeSliderValue(0, panel_.sldrFadetime->Value());
    return true;
}

bool PanelDeskKeys::stepCurrentPlayback(int32_t step)
{
    DeskState &d = desk();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    const int32_t next = d.currentPlayback + step;
    if (next < 1 || next > manager.DocumentCount)
        return false;
    d.currentPlayback = next;
    manager.UpdateMainDisplay(next);
    panel_.selectCurrentChaserActiveFixtures();
    frmPalettes::instance().refreshButtons();
    return true;
}

} // namespace quill
