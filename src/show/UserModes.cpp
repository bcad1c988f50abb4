/*
 * Turns a user mode into enabled or disabled controls, guards mode changes with a password, and
 * works out where the desk's windows go. changeMode checks the password, stores the mode and the
 * hashed password, then applyMode asks effectOf for the consequences and pushes them into the open
 * windows. The result is also kept in one process-wide state, from which applyTo brings a single
 * window into line. The arrangement half shares none of that state: it takes rectangles and
 * returns rectangles, and moves no window itself.
 */
#include "show/UserModes.h"

#include "core/BasicNumbers.h"
#include "core/miscGlobalFunctions.h"
#include "platform/model/DialogService.h"
#include "show/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QWidget>

namespace quill::userModes {
namespace {

// Tells a hash from a plain password. If this text changed, hashes already in the settings would
// be compared as plain text and no longer match their password.
const QString kHashPrefix = QStringLiteral("pbkdf2-sha256$");

// The last effect applied, kept so that a window opened later can be given it. Both start true, so
// nothing is locked until a mode has been applied.
struct GuardState {
    bool guarded = true;
    bool programmingModeButton = true;
};
GuardState &state()
{
    static GuardState s;
    return s;
}

// The same password, salt and iteration count give the same key, which is what matches() relies
// on; changing the digest or the key length makes stored hashes stop matching.
QByteArray deriveKey(const QString &plain, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, plain.toUtf8(), salt, iterations, password::kKeyBytes);
}

// Compares without stopping at the first difference, so the time does not tell how much
// of a guess was right.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Collects the differing bits of all the bytes: equal bytes add 0, while 0x41 against 0x43
    // adds 0x02, and no later byte can clear it again.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// A negative element means a plain control, found by name alone. Element 5 of cmdTop matches
// either an object named "cmdTop" whose index property is 5, or one named "cmdTop(5)".
bool isControl(QObject *o, const GuardedControl &g)
{
    if (g.element < 0)
        return o->objectName() == g.control;
    // A control array: one name and an "index" property, or the element in the name.
    if (o->objectName() == g.control && o->property("index").isValid())
        return o->property("index").toInt() == g.element;
    return o->objectName() == QStringLiteral("%1(%2)").arg(g.control).arg(g.element);
}

// A QAction is not a QWidget, so each needs its own cast; objects of other kinds are left alone.
void setEnabledOf(QObject *o, bool enabled)
{
    if (auto *w = qobject_cast<QWidget *>(o))
        w->setEnabled(enabled);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setEnabled(enabled);
}

// Searches the window's children at every depth. The flag is set outright, not combined with the
// control's current one, so enabling also turns on a control that was disabled for another reason.
void applyToWindow(QWidget *window, bool enabled)
{
    if (!window)
        return;
    const QString name = window->objectName();
    for (const GuardedControl &g : guardedControls()) {
        if (g.window != name)
            continue;
        for (QObject *o : window->findChildren<QObject *>())
            if (isControl(o, g))
                setEnabledOf(o, enabled);
    }
}

} // namespace

const QStringList &modeNames()
{
    static const QStringList names {kProgrammerUser, kUserOnly, kPlaybackOnly};
    return names;
}

namespace password {

// Gives prefix, iteration count, salt and key, the last three separated by "$", which Base64 never
// contains. The salt is new on each call, so hashing one password twice gives different texts;
// compare through matches(), not with ==.
QString hash(const QString &plain)
{
    QByteArray salt(kSaltBytes, '\0');
    // The system generator draws from the operating system's random source, not from a seed that
    // could be repeated.
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = deriveKey(plain, salt, kIterations);
    return kHashPrefix + QString::number(kIterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$'
        + QString::fromLatin1(key.toBase64());
}

bool isHashed(const QString &stored)
{
    return stored.startsWith(kHashPrefix);
}

// Takes both stored forms: text without the prefix is compared as it stands, a hash by deriving a
// key from the answer with the salt and count stored beside it. Hashes made with another
// kIterations therefore still match. A damaged hash matches no answer.
bool matches(const QString &answer, const QString &stored)
{
    if (!isHashed(stored))
        return answer == stored;
    const QStringList parts = stored.mid(kHashPrefix.size()).split(u'$');
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iterations = parts[0].toInt(&ok);
    // The count is work done inside this call, so a damaged, huge value is refused before it can
    // hold up the caller.
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[1].toLatin1());
    const QByteArray key = QByteArray::fromBase64(parts[2].toLatin1());
    // fromBase64 skips invalid characters by default instead of failing, so damaged text shows up
    // here as an empty salt or a key of the wrong length.
    if (salt.isEmpty() || key.size() != kKeyBytes)
        return false;
    return sameBytes(deriveKey(answer, salt, iterations), key);
}

// A hash passes through unchanged; hashing it again would make the hash text itself the password.
QString storedForm(const QString &stored)
{
    return isHashed(stored) ? stored : hash(stored);
}

} // namespace password

QString initialPassword(const QString &iniPath)
{
    return miscGlobalFunctions::readIniString(
        iniPath, QStringLiteral("Status"), QStringLiteral("Initial Password"), QStringLiteral("quorbelt"));
}

// Falls back on the initial password, so the result may be plain text or a hash; matches() accepts
// either.
QString storedPassword(const QString &iniPath)
{
    return miscGlobalFunctions::readIniString(
        iniPath, QStringLiteral("Status"), QStringLiteral("theThing"), initialPassword(iniPath));
}

QString storedMode(const QString &iniPath)
{
    return miscGlobalFunctions::readIniString(
        iniPath, QStringLiteral("Status"), QStringLiteral("currentMode"), kProgrammerUser);
}

// Only the two restricted modes change anything; other text, kProgrammerUser included, gets
// ModeEffect's defaults. onChange matters for kPlaybackOnly alone: true asks for the switch to
// Playback Mode, false only locks the controls.
ModeEffect effectOf(const QString &mode, bool onChange)
{
    ModeEffect e;
    if (mode == kUserOnly) {
        e.guardedEnabled = false;
    } else if (mode == kPlaybackOnly) {
        e.guardedEnabled = false;
        e.programmingModeButtonEnabled = false;
        e.switchToPlaybackMode = onChange;
    }
    return e;
}

// Entries are matched by the object names of window and control, so renaming either in a form
// silently drops its guard. The number is the element of a control array, -1 for a plain control;
// cmdTop has no entry for 6, so that element is never touched here.
const std::vector<GuardedControl> &guardedControls()
{
    static const std::vector<GuardedControl> list {
        {QStringLiteral("Main"), QStringLiteral("cmdSaveChanges"), -1,
            QStringLiteral("Save Sequence As Button")},
        {QStringLiteral("Main"), QStringLiteral("removefixture"), -1,
            QStringLiteral("Remove Currently Selected Fixture(s)")},
        {QStringLiteral("Main"), QStringLiteral("clkDeleteMatrix"), -1, QStringLiteral("Remove This MATRIX")},
        {QStringLiteral("frmTop"), QStringLiteral("cmdTop"), 1, QStringLiteral("Tools")},
        {QStringLiteral("frmTop"), QStringLiteral("cmdTop"), 2, QStringLiteral("New")},
        {QStringLiteral("frmTop"), QStringLiteral("cmdTop"), 3, QStringLiteral("Load")},
        {QStringLiteral("frmTop"), QStringLiteral("cmdTop"), 4, QStringLiteral("Save")},
        {QStringLiteral("frmTop"), QStringLiteral("cmdTop"), 5, QStringLiteral("Patch")},
        {QStringLiteral("frmTop"), QStringLiteral("cmdTop"), 7, QStringLiteral("BackUp")},
        {QStringLiteral("frmTop"), QStringLiteral("clkDeleterLayer"), -1, QStringLiteral("Delete View")},
        {QStringLiteral("frmTop"), QStringLiteral("cmdButtonWizard"), -1, QStringLiteral("Button Wizard")},
        {QStringLiteral("frmTop"), QStringLiteral("cmdCreateButtonGroup"), -1,
            QStringLiteral("Group Buttons")},
        {QStringLiteral("frmTop"), QStringLiteral("cmdResetPage"), -1, QStringLiteral("Reset Page")},
        {QStringLiteral("frmTop"), QStringLiteral("cmdButtonMode"), -1, QStringLiteral("Default Mode")},
        {QStringLiteral("frmSequenceShortcuts"), QStringLiteral("clkDeleteShortcut"), -1,
            QStringLiteral("Delete Button")},
        {QStringLiteral("frmSequenceShortcuts"), QStringLiteral("clkDeletePage"), -1,
            QStringLiteral("Delete Page")},
        {QStringLiteral("frmSequenceShortcuts"), QStringLiteral("clkDeleteGroup"), -1,
            QStringLiteral("Delete Group")},
        {QStringLiteral("frmSequenceShortcuts"), QStringLiteral("cmdCreateButtonGroup"), -1,
            QStringLiteral("Group Buttons")},
        {QStringLiteral("frmSequenceShortcuts"), QStringLiteral("cmdReset"), -1,
            QStringLiteral("Reset Button Positions and Delete Button Groups")},
        {QStringLiteral("frmSequenceShortcuts"), QStringLiteral("cmdLockorStack"), -1,
            QStringLiteral("Default Mode")},
        {QStringLiteral("frmPalettes"), QStringLiteral("clkDeletePreset"), -1,
            QStringLiteral("Delete Preset")},
        {QStringLiteral("frmPalettes"), QStringLiteral("clkDeleteGroup"), -1, QStringLiteral("Delete Group")},
    };
    return list;
}

bool guardedEnabled()
{
    return state().guarded;
}

bool programmingModeButtonEnabled()
{
    return state().programmingModeButton;
}

void setGuardedEnabled(bool enabled)
{
    // Stored before the open windows are walked, so applyTo gives windows built later the same
    // value.
    state().guarded = enabled;
    // applyToWindow already handles every entry of a window, so each window name is taken once:
    // the 22 entries lead to four passes.
    QStringList done;
    for (const GuardedControl &g : guardedControls()) {
        if (done.contains(g.window))
            continue;
        done << g.window;
        for (QWidget *w : windowsNamed(g.window))
            applyToWindow(w, enabled);
    }
}

// Kept apart from the guarded controls because kUserOnly locks those but leaves this button as
// ModeEffect has it.
void setProgrammingModeButtonEnabled(bool enabled)
{
    state().programmingModeButton = enabled;
    for (QWidget *top : windowsNamed(QStringLiteral("frmTop")))
        if (auto *b = top->findChild<QWidget *>(QStringLiteral("cmdProgramingMode")))
            b->setEnabled(enabled);
}

// Brings one window up to the remembered state, for a window that was not there when the mode was
// applied. Null is accepted and does nothing.
void applyTo(QWidget *window)
{
    applyToWindow(window, state().guarded);
    if (window && window->objectName() == QStringLiteral("frmTop"))
        if (auto *b = window->findChild<QWidget *>(QStringLiteral("cmdProgramingMode")))
            b->setEnabled(state().programmingModeButton);
}

// Resets only the remembered values; controls in open windows stay as they are until a setter or
// applyTo runs.
void resetState()
{
    state() = GuardState {};
}

void applyMode(const QString &mode, bool onChange, const std::function<void()> &switchToPlaybackMode)
{
    const ModeEffect e = effectOf(mode, onChange);
    setGuardedEnabled(e.guardedEnabled);
    // Playback Mode comes first, so the Programming Mode button goes off on a desk that no
    // longer needs it.
    if (e.switchToPlaybackMode && switchToPlaybackMode)
        switchToPlaybackMode();
    setProgrammingModeButtonEnabled(e.programmingModeButtonEnabled);
}

// userMode and passWord are updated in place, and only after the password matched; a wrong answer
// leaves them and the settings untouched.
bool changeMode(const QString &picked, QString &userMode, QString &passWord, const QString &iniPath,
    const std::function<void()> &switchToPlaybackMode)
{
    // Cancelling gives an empty answer, which goes through the same check as a typed one.
    const QString answer
        = dialogs()
              .inputBox(QStringLiteral("Please Enter Password"), QStringLiteral("Password"), {}, true)
              .value_or(QString());
    if (!password::matches(answer, passWord)) {
        showMessage(QStringLiteral("Password Incorrect, Please try again"));
        return false;
    }
    // A password still held as plain text becomes a hash here, at the first successful mode
    // change.
    const QString stored = password::storedForm(passWord);
    // The mode and the password it was entered with land together.
    miscGlobalFunctions::writeIniStrings(iniPath, QStringLiteral("Status"),
        {{QStringLiteral("currentMode"), picked}, {QStringLiteral("theThing"), stored}});
    passWord = stored;
    // Both references are current before applyMode runs, so the callback that switches to Playback
    // Mode already finds the new mode.
    userMode = picked;
    applyMode(picked, true, switchToPlaybackMode);
    return true;
}

// False means nothing was changed. A wrong current password, a cancelled box and two different
// entries end without a message; only an empty new password is explained to the operator.
bool changePassword(QString &passWord, const QString &iniPath)
{
    const QString current = dialogs()
                                .inputBox(QStringLiteral("Please enter current Password"), {}, {}, true)
                                .value_or(QString());
    if (!password::matches(current, passWord))
        return false;
    const auto first = dialogs().inputBox(QStringLiteral("Please new password"), {}, {}, true);
    if (!first)
        return false;
    const auto second = dialogs().inputBox(QStringLiteral("Please confirm new password"), {}, {}, true);
    if (!second || *first != *second)
        return false;
    if (first->isEmpty()) {
        showMessage(kEmptyPasswordRefused);
        return false;
    }
    const QString stored = password::hash(*first);
    passWord = stored;
    miscGlobalFunctions::writeIniString(
        iniPath, QStringLiteral("Status"), QStringLiteral("theThing"), stored);
    return true;
}

} // namespace quill::userModes

namespace quill::windowArrangement {
namespace {

// A plain cast would cut the fraction off, so the value is rounded first.
int whole(double twips)
{
    return static_cast<int>(basic::roundHalfEven(twips));
}

} // namespace

// Everything starts as a copy of the input, so a rectangle or side not set below comes back
// unchanged. Later places are built from earlier ones, so the order of the steps matters. Sums use
// top() + height() because QRect::bottom() lies one unit short of that.
Result arrange(const Input &in)
{
    Result r;
    r.desk = in.desk;
    r.submasters = in.submasters;
    r.palette = in.palette;
    r.layout = in.layout;
    r.panel = in.panel;
    r.mainWindow = in.mainWindow;
    const QRect &m = in.monitor;
    if (!in.dualView) {
        // A maximised main window keeps the desk's and the submasters' size: the operator
        // may have fitted them.
        if (!in.mainMaximized || !in.deskSized) {
            // With a maximised main window whose desk has no size yet, only the desk and the
            // submasters are sized; the main window is left alone.
            if (!in.mainMaximized) {
                r.resizeMain = true;
                r.mainWindow.setWidth(whole(0.995 * in.screenWidth));
                r.maximizeMain = true;
            }
            r.desk.setWidth(whole(0.995 * in.screenWidth));
            // On a screen 16000 high the folded desk gets 10000, the gap 80 and the submasters
            // 3360, together 13440. The expanded desk takes those 13440 alone, and the submasters
            // are still placed below it.
            r.desk.setHeight(whole((in.deskExpanded ? 0.84 : 0.625) * in.screenHeight));
            r.submasters.setHeight(whole(0.21 * in.screenHeight));
            r.desk.moveTop(in.topBarTop + in.topBarHeight);
            // Needs the desk's new top and height, so it must follow both.
            r.submasters.moveTop(r.desk.top() + r.desk.height() + whole(0.005 * in.screenHeight));
            r.submasters.setWidth(whole(0.995 * in.screenWidth));
            r.submasters.moveLeft(0);
            r.deskResized = true;
            r.playbackModeButton = Result::Button::Enabled;
        }
        // Outside the size check, so a desk that keeps its fitted size still returns to the left
        // edge.
        r.desk.moveLeft(0);
        r.palette.setHeight(whole(0.5 * m.height()));
        r.layout.setHeight(whole(0.5 * m.height()));
    } else {
        r.desk.moveTo(m.left(), m.top() + in.topBarHeight);
        // The main window reaches from the desktop's left edge to the second monitor's right.
        const int right = m.left() + m.width();
        // The inner width grows by as much as the frame. With the monitor at 20000 and 20000 wide,
        // right is 40000; a main window of 20000 with 19800 inside ends at 39800, and the top bar
        // gets 39200.
        int innerWidth = in.mainInnerWidth;
        if (in.mainWindow.width() != right) {
            r.resizeMain = true;
            innerWidth += right - in.mainWindow.width();
            r.mainWindow = QRect(0, 0, right, whole(0.995 * in.screenHeight));
        }
        r.topBarWidth = innerWidth - 600;
        // The top bar's height comes off before the share is taken: 16200 less 1200 leaves 15000,
        // and the desk gets 10125.
        r.desk.setHeight(whole((m.height() - in.topBarHeight) * 0.675));
        r.submasters = QRect(m.left(), r.desk.top() + r.desk.height() + whole(0.005 * in.screenHeight),
            whole(0.98 * m.width()), whole(0.25 * m.height()));
        r.desk.setWidth(whole(0.98 * m.width()));
        r.deskResized = true;
        r.playbackModeButton = Result::Button::Disabled;
        r.palette.setHeight(whole(0.7 * m.height()));
        r.layout.setHeight(whole(0.7 * m.height()));
    }
    // The control palette re-lays itself under the top bar at the left edge, at the height
    // just given and the width it was opened with.
    r.palette.moveTo(0, in.topBarTop + in.topBarHeight);
    // Follows the layout's new height: a layout at top 500 and 6000 high puts the panel at 6600.
    r.panel.moveTop(r.layout.top() + r.layout.height() + 100);
    return r;
}

// Returns left, top, width and height. A screen 20000 by 16000 gives a palette 9900 wide and 8000
// high, directly under the top bar.
QRect paletteOpeningPlace(int screenWidth, int screenHeight, int topBarTop, int topBarHeight)
{
    return {0, topBarTop + topBarHeight, whole(screenWidth - screenWidth * 0.505),
        whole(screenHeight - screenHeight * 0.5)};
}

// Hangs below the palette it is given, so the palette's place must be worked out first. With the
// palette at 1000 and 8000 high on a screen 16000 high, the panel starts at 9080 and is 1920 high.
QRect panelOpeningPlace(int screenWidth, int screenHeight, const QRect &palette)
{
    return {0, palette.top() + palette.height() + whole(0.005 * screenHeight), whole(0.995 * screenWidth),
        whole(0.12 * screenHeight)};
}

} // namespace quill::windowArrangement
