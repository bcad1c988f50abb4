// The desk's key bindings: every window hands its key-down and key-up to the key dispatch,
// which asks the desk first. The show's keyboardShortcuts.ini is read afresh for every key,
// so a binding works the moment the assignment dialog has stored it.
#include "desk/DeskKeyBindings.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskKeyDispatch.h"

#include "desk/frmSequenceShortcuts.h"
#include "desk/model/DeskPages.h"
#include "desk/model/ShortcutBindings.h"
#include "platform/ButtonPlus.h"
#include "platform/model/DialogService.h"

#include <QPointer>
#include <QTimer>

namespace quill {
namespace {

// The click points of a key's press: y 0 releases the page's other buttons first, 1,200
// (a modifier held) stacks, and a bump key's release stacks at 1,600 so the others play on.
constexpr double kReleaseFirstY = 0;
constexpr double kStackY = 1200;
constexpr double kBumpReleaseY = 1600;

// The comparison is case-sensitive and looks only at the tail, so a state may carry any text
// before its "on" or "off".
bool endsIn(const QString &text, const QString &end)
{
    return text.endsWith(end);
}

} // namespace

DeskKeyBindings::DeskKeyBindings(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

// The dispatch keeps these handlers in static storage, so they can outlive the desk. They capture
// a QPointer, which turns null when the desk is destroyed, and not the desk's address.
void DeskKeyBindings::connectBindings()
{
    QPointer<frmSequenceShortcuts> self(&desk_);
    deskKeys::setBindings(
        [self](int16_t keyCode, int16_t shift) {
            // With the desk gone the key goes straight to the panel handler. Form_KeyDown of the
            // dispatch would only call this binding again.
            if (self)
                self->keyBindings->Form_KeyDown(keyCode, shift);
            else
                deskKeys::panelKeyDown(keyCode, shift);
        },
        [self](int16_t keyCode, int16_t shift) {
            if (self)
                self->keyBindings->Form_KeyUp(keyCode, shift);
            else
                deskKeys::panelKeyUp(keyCode, shift);
        });
    // The desk previews its own keys too, before its buttons see them.
    deskKeys::previewKeysOf(&desk_);
}

// The call stands for an unshifted left click at x 0. Only y varies, and it carries how the press
// treats the other buttons.
void DeskKeyBindings::clickFromBinding(int32_t index, double y)
{
    // The click dispatch also stops hold detection, so a key never turns into a move.
    desk_.buttonPress->cmdSequence_MouseUp(index, 1, 0, 0, y);
}

void DeskKeyBindings::Form_KeyDown(int16_t keyCode, int16_t shift)
{
    try {
        // The lookup has three outcomes: neither name set means the key is unbound here, a page
        // name alone selects a page, and a button name clicks a button.
        const shortcutBindings::KeyLookup k
            = shortcutBindings::keyLookup(desk().currentShowName, desk_.currentPage, keyCode);
        if (k.button.isEmpty() && k.pageName.isEmpty()) {
            deskKeys::panelKeyDown(keyCode, shift);
            return;
        }
        // Tabs are matched by tooltip from slot 1 on, and the first match wins. The key counts as
        // used even when no tab matches, so the panel does not get it.
        if (k.button.isEmpty()) {
            for (size_t i = 1; i < desk_.pageTabs->cmdPages.size(); ++i) {
                if (desk_.pageTabs->cmdPages[i]->toolTip() == k.pageName) {
                    desk_.pageTabs->cmdPages_Click(int32_t(i));
                    break;
                }
            }
            return;
        }
        // A binding without a stored trigger works as a latch. A value other than "1", "0" or
        // empty does nothing, and the key is not passed on.
        const bool latch = k.trigger == u"1" || k.trigger.isEmpty();
        const bool bump = k.trigger == u"0";
        if (!latch && !bump)
            return;
        // Any modifier bit selects stacking: a plain key gives y 0, while Shift (1) or Ctrl (2)
        // gives 1200.
        const double y = shift == 0 ? kReleaseFirstY : kStackY;
        for (int32_t i = 1; i <= desk_.currentPageButtonCount; ++i) {
            if (desk_.buttonName(i) != k.button)
                continue;
            // A held key repeats its key-down. Once the bump button's state no longer ends in
            // "off", the repeats are skipped here, whereas a latch button is clicked on every
            // repeat.
            if (bump && !endsIn(desk_.buttonState(i), QStringLiteral("off")))
                continue;
            clickFromBinding(i, y);
            break;
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("KeyDown:") + describeError(e));
    }
}

// The binding is looked up again at release, against the page that is current then, as nothing is
// remembered from the press.
void DeskKeyBindings::Form_KeyUp(int16_t keyCode, int16_t shift)
{
    try {
        const shortcutBindings::KeyLookup k
            = shortcutBindings::keyLookup(desk().currentShowName, desk_.currentPage, keyCode);
        if (k.button.isEmpty() && k.pageName.isEmpty()) {
            deskKeys::panelKeyUp(keyCode, shift);
            return;
        }
        // Page keys and latch keys finish their work on key-down, and an empty trigger counts as
        // latch, so their release ends here without reaching the panel.
        if (k.button.isEmpty() || k.trigger != u"0")
            return;
        for (int32_t i = 1; i <= desk_.currentPageButtonCount; ++i) {
            // Only a button still on is clicked, so letting go does nothing if it was switched off
            // while the key was held.
            if (desk_.buttonName(i) == k.button && endsIn(desk_.buttonState(i), QStringLiteral("on"))) {
                clickFromBinding(i, kBumpReleaseY);
                break;
            }
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Keyup:") + describeError(e));
    }
}

// A failed lookup shows a message and returns an empty string, which callers cannot tell from an
// unassigned key.
QString DeskKeyBindings::returnIfShortcutIsAssigned(const QString &key)
{
    try {
        return shortcutBindings::returnIfShortcutIsAssigned(desk().currentShowName, desk_.currentPage, key);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Returning Shortcut key") + describeError(e));
        return QString();
    }
}

QString DeskKeyBindings::getMyKeyboardShortcut(int32_t index, const QString &name) const
{
    try {
        const QString section = index > 0 ? desk_.buttonName(index) : name;
        const QString show = desk().currentShowName;
        const QString key = shortcutBindings::keyboardBinding(show, desk_.currentPage, section);
        // The keyboard binding wins; the MIDI binding is read only when there is none.
        return key.isEmpty() ? shortcutBindings::midiBinding(show, desk_.currentPage, section) : key;
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error getting Keyboard Shortcut:") + describeError(e));
        return {};
    }
}

namespace {

// The button name is part of the ini key: "Go" is read from "TriggerGo", and an empty name from
// plain "Trigger". A read error gives an empty result without a message.
QString triggerLatch(const QString &file, const QString &section, const QString &button)
{
    try {
        return miscGlobalFunctions::readIniString(
            file, section, QStringLiteral("Trigger") + button, QString())
            .trimmed();
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

// An index of 0 or below means no button, so the plain "Trigger" entry of the section is read.
QString DeskKeyBindings::getMyKeyboardShortcutLatch(const QString &section, int32_t index) const
{
    return triggerLatch(deskPages::keyboardShortcutsFile(desk().currentShowName), section,
        index > 0 ? desk_.buttonName(index) : QString());
}

QString DeskKeyBindings::getMyMIDIAssignmentLatch(const QString &section, int32_t index) const
{
    return triggerLatch(deskPages::midiShortcutsFile(desk().currentShowName), section,
        index > 0 ? desk_.buttonName(index) : QString());
}

} // namespace quill
