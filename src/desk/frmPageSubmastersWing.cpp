/*
 * Turns messages from the MIDI control wing into actions on the group strips, the grand master,
 * the blackout and the crossfaders. Note, channel and velocity arrive as text and are parsed to
 * numbers; the channel separates faders and knobs from keys, and the number gives the group and
 * the role within its strip. A GO key is split between the two methods: recieveMidiGO handles its
 * press, recieveMidiNote its release. Both record the shift key, while crossfadeKeyHeld carries
 * the crossfader key's state from one recieveMidiNote call to the next.
 */
#include "desk/frmPageSubmasters.h"

#include "core/BasicNumbers.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "masters/MIDIEngine.h"
#include "masters/frmTop.h"
#include "programming/Main.h"

#include <QPalette>
#include <QPushButton>
#include <cmath>
#include <cstdlib>

namespace quill {
namespace {

constexpr int32_t kKeysChannel = 1;
// The same number means different things on the two channels: 48 is group 1's submaster fader here
// and its bump key on kKeysChannel.
constexpr int32_t kFaderChannel = 33;
constexpr int32_t kShiftNote = 47;
constexpr int32_t kFirstStripNumber = 48; // strip k: 48 + 5k bump/fader, +1 GO, +2 previous,
constexpr int32_t kLastStripNumber = 83; //   +3 next, +4 pause
constexpr int32_t kBlackoutNote = 119;
constexpr int32_t kCrossfaderKeyNote = 120;
constexpr int32_t kGrandMasterController = 1;
constexpr int32_t kFadeTimeController = 2;
// Also keeps the group index inside bumpSavedLevel, which has kStrips + 1 places.
constexpr int32_t kMaxGroups = 10;

// A wing fader's 0..127 as the window's 0..100.
double faderValue(int32_t velocity)
{
    // Full travel, 127, gives 99.949; callers that set a slider pass the result through cint
    // first.
    return velocity * 0.787;
}

// The wing's fade-time knob: long times at the bottom of its travel, short ones at the top,
// never below 11.
int32_t fadeTime(int32_t velocity)
{
    // The distance from 128 is squared, so the time drops steeply at first and flattens out near
    // the top: velocity 0 gives about 5160, 64 gives 1290 and 122 gives 11. From 123 up the
    // product is under 10 and is replaced by 11.
    const double v = std::abs(velocity - 128);
    const auto t = static_cast<int32_t>(basic::cint(v * (v / 127.0) * 40.0));
    return t < 10 ? 11 : t;
}

} // namespace

bool frmPageSubmasters::recieveMidiNote(const QString &note, const QString &channel, const QString &velocity)
{
    bool consumed = false;
    try {
        const auto n = static_cast<int32_t>(basic::val(note));
        const auto ch = static_cast<int32_t>(basic::val(channel));
        const auto velocityValue = static_cast<int32_t>(basic::val(velocity));
        frmTop &top = frmTop::instance();
        if (!top.QuillmoraControlWing)
            return false;
        const double f = faderValue(velocityValue);
        // Note 62 is 14 past the first number, so it is group 3, role 4: that group's pause. Note
        // 47 would still work out as group 1 with role -1, so both values count only when strip is
        // true.
        const int32_t group = (n - kFirstStripNumber) / 5 + 1;
        const int32_t role = (n - kFirstStripNumber) % 5;
        const bool strip = n >= kFirstStripNumber && n <= kLastStripNumber && group <= pageSubmasterCount
            && group <= kMaxGroups;
        const auto setSubmaster = [&](int32_t g, double value) {
            bumpSavedLevel[size_t(g)] = sldrGroupSubMaster[size_t(g)]->Value();
            sldrGroupSubMaster[size_t(g)]->setValueTo(static_cast<int32_t>(basic::cint(value)));
        };

        if (ch == kFaderChannel) {
            // The wing's programming controls bring the programming screens.
            if (!top.programingMode && n >= 16 && n <= 45 && n != 39 && n != 40)
                top.cmdProgramingMode->click();
            if (n == kFadeTimeController) {
                if (crossfadeKeyHeld) {
                    for (int32_t i = 1; i <= std::min(pageSubmasterCount, kMaxGroups); ++i) {
                        if (crossFader[size_t(i)]->isHidden())
                            continue;
                        crossFader[size_t(i)]->setValueTo(static_cast<int32_t>(basic::cint(f)));
                        crossFader_Scroll(i);
                        consumed = true;
                    }
                } else {
                    // One time goes to both sliders. consumed stays false on this path, so the
                    // caller sees the message as not taken.
                    const int32_t t = fadeTime(velocityValue);
                    Main::instance().setFadeTimeSlider(t);
                    frmPlayBackManager::instance().setFadeTimeSliderValue(0, t);
                }
            } else if (strip && role == 0) {
                setSubmaster(group, f);
                // Strip 1's fader stores twice, so its saved level ends as the new one.
                if (n == kFirstStripNumber)
                    setSubmaster(group, f);
                consumed = true;
            } else if (n == kGrandMasterController) {
                sldrGrandMaster->setValueTo(static_cast<int32_t>(basic::cint(f)));
                consumed = true;
            }
        } else if (ch == kKeysChannel) {
            if (n == kShiftNote)
                goShiftHeld = f > 0;
            // The click runs on the release, at velocity 0; the press does nothing here.
            if (n == kBlackoutNote && f == 0) {
                cmdBlackOut_Click();
                consumed = true;
            } else if (strip) {
                if (f > 0) {
                    switch (role) {
                    case 0:
                        // Save before raising the slider: the release puts back whatever
                        // bumpSavedLevel holds.
                        bumpSavedLevel[size_t(group)] = sldrGroupSubMaster[size_t(group)]->Value();
                        sldrGroupSubMaster[size_t(group)]->setValueTo(100);
                        consumed = true;
                        break;
                    case 1:
                        break; // the GO comes 10 ms later (recieveMidiGO)
                    case 2:
                        // Down and up are sent together, so the key's own release has nothing left
                        // to do. A filtered repeat is returned as not taken.
                        if (!MIDIEngine::filterRepeatedNote(note)) {
                            CmdPreviousSequence_MouseDown(group, 1);
                            CmdPreviousSequence_MouseUp(group, 1);
                            consumed = true;
                        }
                        break;
                    case 3:
                        if (!MIDIEngine::filterRepeatedNote(note)) {
                            cmdNextSequence_MouseDown(group, 1);
                            cmdNextSequence_MouseUp(group, 1);
                            consumed = true;
                        }
                        break;
                    case 4:
                        pressPause(group);
                        consumed = true;
                        break;
                    }
                } else if (role == 0) {
                    sldrGroupSubMaster[size_t(group)]->setValueTo(bumpSavedLevel[size_t(group)]);
                    consumed = true;
                } else if (role == 1) {
                    cmdGo_MouseUp(group, 1);
                    consumed = true;
                }
            } else if (n == kCrossfaderKeyNote && (f > 1 || f == 0)) {
                // The crossfader key grabs every visible crossfader where it stands; while it
                // is held the fade-time knob moves them.
                for (int32_t i = 1; i <= std::min(pageSubmasterCount, kMaxGroups); ++i) {
                    if (crossFader[size_t(i)]->isHidden())
                        continue;
                    // Velocity 2 scales to 1.574 and grabs; velocity 1 scales to 0.787 and never
                    // gets here, being neither press nor release.
                    if (f > 1) {
                        crossFader_DragStart(i);
                        crossFader_Scroll(i);
                        // Set only once a visible crossfader is found; with none, the knob goes on
                        // setting the fade time.
                        crossfadeKeyHeld = true;
                    } else {
                        crossFader_DragEnd(i);
                        crossfadeKeyHeld = false;
                    }
                    consumed = true;
                }
            }
        }
    } catch (const std::exception &e) {
        // The exception stops here, and consumed is returned as it stood when the action was cut
        // short.
        MIDIEngine::reportProblem(
            QStringLiteral("Error Recieveing MIDI Note:") + QString::fromLocal8Bit(e.what()));
    }
    return consumed;
}

bool frmPageSubmasters::recieveMidiGO(const QString &note, const QString &channel, const QString &velocity)
{
    const auto n = static_cast<int32_t>(basic::val(note));
    const auto v = static_cast<int32_t>(basic::val(velocity));
    if (basic::val(channel) != kKeysChannel)
        return false;
    // Tracked here as well, because recieveMidiNote returns before its own update when there is no
    // control wing.
    if (n == kShiftNote)
        goShiftHeld = v > 0;
    // Lets through only presses of 49, 54, 59 and so on. There is no upper limit yet: 99 passes as
    // group 11 and is caught by the group check.
    if (v <= 0 || n < kFirstStripNumber || (n - kFirstStripNumber) % 5 != 1)
        return false;
    const int32_t group = (n - kFirstStripNumber) / 5 + 1;
    // A GO key of a strip that the page has no group for does nothing (any MIDI device can
    // send notes far beyond the ten groups).
    if (group > std::min(pageSubmasterCount, kMaxGroups))
        return true;
    if (goShiftHeld) {
        // Shift + GO: the page's running buttons go, around the group's highlighted cue.
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        // The count is checked first, so shape is asked only about a group the page has.
        if (group <= d.groupsPane->buttonGroups().pageGroupCount())
            if (const int32_t cue = d.groupsPane->buttonGroups().shape(group).cueButton; cue > 0)
                d.releaseAllOnPage(cue);
        // Taken even when no cue was released, so shift + GO never starts the group.
        return true;
    }
    cmdGo_MouseDown(group, 1);
    return true;
}

} // namespace quill
