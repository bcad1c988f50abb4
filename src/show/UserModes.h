#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace quill::userModes {

// The three user modes, as stored under quillmora.ini [Status] "currentMode".
inline const QString kProgrammerUser = QStringLiteral("Programmer/User");
inline const QString kUserOnly = QStringLiteral("User Only");
inline const QString kPlaybackOnly = QStringLiteral("Playback Only");
const QStringList &modeNames();

// The mode password. Stored under [Status] "theThing" as
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>", so that a plain password of
// a settings file written before can be told apart and still unlocks until the next write.
namespace password {
inline constexpr int kIterations = 60000;
inline constexpr int kSaltBytes = 16;
inline constexpr int kKeyBytes = 32;
// A new stored form with a fresh salt.
QString hash(const QString &plain);
bool isHashed(const QString &stored);
// Exactly and case-sensitively, against the hash with the stored salt or, for a plain
// stored value, against the text itself.
bool matches(const QString &answer, const QString &stored);
// The stored form to write: a hashed value as it stands, a plain one hashed.
QString storedForm(const QString &stored);
} // namespace password

// The password when [Status] "theThing" is missing: the installation's setting [Status]
// "Initial Password" in quillmora.ini, "quorbelt" where the installation set none.
QString initialPassword(const QString &iniPath);
// [Status] "theThing", or the initial password when it is missing.
QString storedPassword(const QString &iniPath);
// [Status] "currentMode", "Programmer/User" when missing.
QString storedMode(const QString &iniPath);

// What a mode switches: the guarded controls on (true only in "Programmer/User" and for
// any text that is none of the modes) and the top bar's Programming Mode button.
struct ModeEffect {
    bool guardedEnabled = true;
    bool programmingModeButtonEnabled = true;
    bool switchToPlaybackMode = false; // only on a change to "Playback Only"
};
ModeEffect effectOf(const QString &mode, bool onChange);

// The file, save, delete and arranging controls the modes switch, by window and control
// object name. A window applies the current state to its own when it is built (applyTo),
// so a window that does not exist yet when the mode changes still comes up right.
struct GuardedControl {
    QString window;
    QString control;
    int element; // the element of a control array, -1 for a single control
    QString caption;
};
const std::vector<GuardedControl> &guardedControls();

// The state the last mode application left; every control of a new desk starts enabled.
bool guardedEnabled();
bool programmingModeButtonEnabled();
// Records the state and sets every guarded control (and the Programming Mode button) of
// the windows that exist now.
void setGuardedEnabled(bool enabled);
void setProgrammingModeButtonEnabled(bool enabled);
// Sets the guarded controls of that one window to the recorded state.
void applyTo(QWidget *window);
// Back to a new desk's state (desk reset).
void resetState();

// Applies the mode by its effect (Main.disableSaveMenu, the top bar's buttons).
void applyMode(const QString &mode, bool onChange, const std::function<void()> &switchToPlaybackMode = {});

// The operator picked a mode: asks for the password; a wrong one (a cancelled box counts as
// an empty answer) says "Password Incorrect, Please try again" and changes nothing. The right
// one writes [Status] "currentMode" and "theThing" (in the hashed form), sets userMode and
// passWord and applies the mode. True when the mode was changed.
bool changeMode(const QString &picked, QString &userMode, QString &passWord, const QString &iniPath,
    const std::function<void()> &switchToPlaybackMode = {});

// Asks for the current password and twice for the new one. A wrong current password, a
// cancelled prompt or two different answers stop without a word and keep the old password;
// an empty new password is refused with a message. True when the password was changed.
bool changePassword(QString &passWord, const QString &iniPath);
inline const QString kEmptyPasswordRefused
    = QStringLiteral("The password cannot be empty. The password was not changed.");

} // namespace quill::userModes

namespace quill::windowArrangement {

// Where Programming Mode puts the windows, on one monitor or in dual view (the desk and
// the group submasters on the second monitor for good). Every place is in twips, as the
// windows keep their places; monitors come in pixels and are converted before.
struct Input {
    bool dualView = false;
    int screenWidth = 0; // the primary screen
    int screenHeight = 0;
    QRect monitor; // one monitor: the first; dual view: the second
    int topBarTop = 0;
    int topBarHeight = 0;
    bool mainMaximized = false;
    // The one-monitor arrangement sizes the desk and the submasters only while the main
    // window is not maximised; a desk never sized yet is sized as well (the main window,
    // maximised from its opening, is left as it is).
    bool deskSized = true;
    // The operator expanded the desk with its size icon (quillmora.ini "expandShortcutWindow").
    bool deskExpanded = false;
    QRect mainWindow;
    int mainInnerWidth = 0; // the main window's inside, as it is after any change of its width
    // The windows' places now; what the arrangement does not set stays.
    QRect desk;
    QRect submasters;
    QRect palette;
    QRect layout;
    QRect panel;
};

struct Result {
    // The main window goes to its normal state and takes mainWindow; then, with
    // maximizeMain, it is maximised.
    bool resizeMain = false;
    QRect mainWindow;
    bool maximizeMain = false;
    int topBarWidth = -1; // -1: the top bar keeps its width
    QRect desk;
    QRect submasters;
    QRect palette;
    QRect layout;
    QRect panel;
    // The desk was sized, so it reloads its current page.
    bool deskResized = false;
    // The Playback Mode button's state; unset: as it was.
    enum class Button { Unchanged, Enabled, Disabled } playbackModeButton = Button::Unchanged;
};

Result arrange(const Input &in);

// Where the control palette opens: under the top bar at the left edge, half the screen high
// and a little less than half of it wide, so the fixture layout fits beside it.
QRect paletteOpeningPlace(int screenWidth, int screenHeight, int topBarTop, int topBarHeight);
// Where the start-up opens the programming panel: under the control palette, across the
// screen; Programming Mode then moves it to just below the fixture layout.
QRect panelOpeningPlace(int screenWidth, int screenHeight, const QRect &palette);

} // namespace quill::windowArrangement
