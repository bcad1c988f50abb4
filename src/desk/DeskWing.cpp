#include "desk/DeskWing.h"

#include "desk/frmSequenceShortcuts.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "desk/DeskBottomTools.h"
#include "desk/DeskButton.h"
#include "desk/frmAssignKeyboardShortcut.h"
#include "desk/model/ShortcutBindings.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/Twips.h"

#include <QPushButton>

namespace quill {
namespace {

// The wing's keys and faders as the desk decodes them (channel = status - 143).
constexpr int32_t kKeysChannel = 1; // Note On, MIDI channel 1
constexpr int32_t kShiftedKeysChannel = 2; // the same keys with the wing's shift held
constexpr int32_t kFaderChannel = 33; // Control Change, MIDI channel 1
constexpr int32_t kReleaseAllNote = 46;
constexpr int32_t kShiftNote = 47;
constexpr int32_t kFirstStripNote = 48; // strip k (0..7): 48 + 5k fader, +1 play, +2 fade up,
constexpr int32_t kLastStripNote = 87; //   +3 fade down, +4 pause
constexpr int32_t kPreviousPageNote = 97;
constexpr int32_t kNextPageNote = 104;
constexpr int32_t kStrips = 8;
constexpr int32_t kButtonKeys = 16;
// The control palette's "Joystick" and "Faders" tabs carry this colour while open; the wing's
// strips then work the palette.
constexpr int32_t kPaletteTabOpen = 255;

QString stripFaderKey(int32_t strip)
{
    return QStringLiteral("%1,%2").arg(kFirstStripNote + 5 * (strip - 1)).arg(kFaderChannel);
}

bool paletteTakesTheStrips()
{
    const frmPalettes *palette = frmPalettes::loaded();
    if (!palette)
        return false;
    const auto open = [](const ButtonPlus *tab) {
        return tab && tab->hasThemeColor() && tab->themeColor() == kPaletteTabOpen;
    };
    return open(palette->cmdMisc1) || open(palette->cmdUser);
}

} // namespace

DeskWing::DeskWing(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

bool DeskWing::recieveMidiForWing(const QString &note, const QString &channel, const QString &velocity)
{
    const auto n = static_cast<int32_t>(basic::val(note));
    const auto ch = static_cast<int32_t>(basic::val(channel));
    const auto v = static_cast<int32_t>(basic::val(velocity));
    frmTop &top = frmTop::instance();

    // Page keys act on their release; a page always shows in Playback Mode.
    if (ch == kKeysChannel && n >= kPreviousPageNote && n <= kNextPageNote) {
        if (v == 0) {
            if (top.programingMode)
                top.cmdPlaybackMode->click();
            if (n == kPreviousPageNote)
                stepPage(false);
            else if (n == kNextPageNote)
                stepPage(true);
            else if (n - kPreviousPageNote < int32_t(desk_.pageTabs->cmdPages.size()))
                desk_.pageTabs->cmdPages_Click(n - kPreviousPageNote);
        }
        return false;
    }
    if (ch != kKeysChannel)
        return false;
    if (n == kShiftNote)
        wingShiftHeld = v > 0;
    if (n == kReleaseAllNote && v > 0 && !top.programingMode) {
        // Everything on the page: multi, sequence, auto-pilot and timeline buttons.
        desk_.releaseAllAndCreateNew(true);
        return true;
    }
    if (top.programingMode && paletteTakesTheStrips())
        return false;
    if (n < kFirstStripNote || n > kLastStripNote)
        return false;

    const int32_t strip = (n - kFirstStripNote) / 5 + 1;
    const int32_t role = (n - kFirstStripNote) % 5;
    const QString button = wingStripButton(strip);
    auto &manager = frmPlayBackManager::instance();
    // The fade-time keys step on every message, press and release alike.
    if (role == 2 || role == 3) {
        if (const int32_t pb = button.isEmpty() ? 0 : desk_.returnPlaybackForButton(button); pb > 0) {
            if (role == 2)
                manager.increaseFadeTimeSliderValue(pb);
            else
                manager.decreaseFadeTimeSliderValue(pb);
        }
        return true;
    }
    if (v == 0 || role == 0)
        return false;
    int32_t loaded = 0;
    if (!button.isEmpty())
        manager.returnIfFilenameIsLoaded(desk().currentShowName + QLatin1Char('\\') + desk_.currentPage
                + QLatin1Char('\\') + button.trimmed() + QStringLiteral(".QSQ"),
            loaded);
    if (role == 4) {
        if (loaded > 0)
            manager.setPause(loaded, false);
        return true;
    }
    // Play: the strip's sequence from its start; with none loaded, the current playback.
    manager.playLoadedSequence(int16_t(loaded), false, false, false);
    return true;
}

void DeskWing::stepPage(bool forward)
{
    const auto tabs = static_cast<int32_t>(desk_.pageTabs->cmdPages.size());
    // Tab 0 is "Add New Page": a wing key never asks for a page name.
    if (tabs < 2)
        return;
    const int32_t i = desk_.currentPageIndex;
    int32_t target = 0;
    if (forward)
        target = i + 1 < tabs ? i + 1 : 1;
    else
        target = i - 1 > 0 ? i - 1 : tabs - 1;
    desk_.pageTabs->cmdPages_Click(target);
}

QString DeskWing::returnMidiWingString(const QString &bindingKey) const
{
    if (!frmTop::instance().QuillmoraControlWing)
        return {};
    for (int32_t k = 1; k <= kStrips; ++k)
        if (bindingKey == stripFaderKey(k))
            return QStringLiteral("F::%1").arg(k);
    for (int32_t n = 0; n < kButtonKeys; ++n) {
        if (bindingKey == QStringLiteral("%1,%2").arg(n).arg(kKeysChannel))
            return QStringLiteral("A::%1").arg(n + 1);
        if (bindingKey == QStringLiteral("%1,%2").arg(n).arg(kShiftedKeysChannel))
            return QStringLiteral("A::%1").arg(n + 1 + kButtonKeys);
    }
    return {};
}

QString DeskWing::wingStripButton(int32_t strip) const
{
    if (strip < 1 || strip > kStrips)
        return {};
    return shortcutBindings::midiBinding(desk().currentShowName, desk_.currentPage, stripFaderKey(strip));
}

void DeskWing::adjustCurrentPageGroup(const QString &group, int32_t value)
{
    const auto g = static_cast<int32_t>(basic::val(group));
    if (g < 1 || g >= int32_t(desk_.groupsPane->sldrDimmer.size())
        || !desk_.groupsPane->sldrDimmer[size_t(g)])
        return;
    desk_.groupsPane->sldrDimmer[size_t(g)]->setValueTo(value);
    desk_.groupsPane->sldrDimmer_Scroll(g);
}

void DeskWing::assignQuillmoraWing(const QString &buttonName)
{
    if (!desk_.keyBindings->getMyKeyboardShortcut(0, buttonName).isEmpty()
        || desk_.groupsPane->pageGroupCount != 0 || !desk_.controlWingEnabled())
        return;
    // Afresh for the new button, whatever the dialog showed before.
    delete frmAssignKeyboardShortcut::loaded();
    frmAssignKeyboardShortcut &dialog = frmAssignKeyboardShortcut::instance();
    dialog.setParamaters(buttonName, desk_.currentPage, QString(), QStringLiteral("midi"),
        desk_.keyBindings->getMyMIDIAssignmentLatch(QString(), desk_.lastButtonIndex));
    dialog.show();
    dialog.raise();
}

void DeskWing::autoAssignPosition(const QString &buttonName)
{
    if (!desk_.controlWingEnabled())
        return;
    const int32_t i = desk_.cueList->returnButtonIndexForName(buttonName);
    if (i < 1 || i >= int32_t(desk_.cmdSequence.size()))
        return;
    const QPointF at = desk_.buttonPlace(i);
    const double newTop = std::max(0, twips::fromPixels(desk_.height()) - 1200);
    const double newLeft = std::max(0, twips::fromPixels(desk_.width()) - 1200);
    // A button the operator has placed already stays where it is.
    if (at.y() != newTop && at.x() != newLeft)
        return;
    const QString label = returnMidiWingString(desk_.keyBindings->getMyKeyboardShortcut(i, buttonName));
    if (!label.startsWith(QLatin1Char('F')))
        return;
    const int32_t strip = label.right(1).toInt();
    const double buttonWidth = twips::fromPixels(desk_.cmdSequence[0]->width());
    const QRect strip0 = desk_.deskLayout->bottomTools->autoDMXShape
        ? desk_.deskLayout->bottomTools->autoDMXShape->geometry()
        : QRect();
    const double top = std::max(0, twips::fromPixels(desk_.height()) - 2400);
    const double left = (buttonWidth + 70) * strip + twips::fromPixels(strip0.x())
        + twips::fromPixels(strip0.width()) - 100;
    desk_.buttonMoves->savePosition(buttonName, top, left);
    desk_.refreshCurrentPage();
    desk_.buttonMoves->Form_MouseDown(1, 0, 0, 0);
    desk_.buttonMoves->Form_MouseUp(1, 0, 0, 0);
}

void DeskWing::turnOffWingIndicators()
{
    if (!desk_.controlWingEnabled())
        return;
    for (int32_t i = 1; i <= 8; ++i)
        MIDIEngine::sendWingNoteOff(1, 47 + 5 * i, 0);
}

void DeskWing::showPageOnWing(int32_t note)
{
    if (!desk_.controlWingEnabled())
        return;
    for (int32_t m = 98; m <= 103; ++m)
        if (m != note)
            MIDIEngine::sendWingNoteOff(0, m, 0);
    // The wing has page keys for tabs 1 to 6 (notes 98 to 103) and 97 for "Add New Page";
    // a later tab lights none, where its note would not fit a MIDI data byte.
    if (note >= 97 && note <= 103)
        MIDIEngine::sendWingNoteOn(0, note, 127);
}

} // namespace quill
