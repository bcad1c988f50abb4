#pragma once

#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "show/clsSizeFormControls.h"

#include <QLabel>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
class QAction;

namespace quill {

class PictureBox;
class cLogo;

// A push button of the group strips that tells which mouse button pressed and released it
// (1 left, 2 right, 4 middle) with the shift bits, as the strips' handlers take them.
class StripButton : public ButtonPlus {
    Q_OBJECT
public:
    explicit StripButton(const QString &caption, QWidget *parent = nullptr);
signals:
    void MouseDown(int button, int shift);
    void MouseUp(int button, int shift);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The next- and current-sequence boxes of a strip: centred, several lines, no border; the
// current one is also the group's bump, so it tells its presses and releases too.
class StripTextBox : public QLabel {
    Q_OBJECT
public:
    explicit StripTextBox(QWidget *parent = nullptr);
signals:
    void MouseDown(int button, int shift);
    void MouseUp(int button, int shift);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// "Group Submaster": one strip per button group of the desk's page (its GO, the cue list's
// next and previous, the name strip with the group's crossfade time, the next and current
// sequence, the manual crossfader, the group submaster and its bump), and beside them the
// grand master, which every playback reads, and the blackout. Strip i works group i of the
// desk's current page; index 0 of every set is the hidden template the strips are made
// from. Places are in twips of the design size 19395 x 3465, scaled with the window.
class frmPageSubmasters : public QWidget {
    Q_OBJECT
public:
    static constexpr int32_t kStrips = 10;
    static frmPageSubmasters &instance();
    frmPageSubmasters();
    ~frmPageSubmasters() override;

    // ---- the masters ----
    // 0..100, 100 at start. Every change rescales every playback at once.
    Slider *sldrGrandMaster = nullptr;
    int32_t grandMasterValue() const { return sldrGrandMaster->Value(); }
    void setGrandMaster(int32_t value);
    void sldrGrandMaster_Scroll();
    void sldrGrandMaster_DragStart(int32_t button);
    // White while the grand blackout is off, black while it is on; the top bar's blackout
    // button shows the same.
    StripButton *cmdBlackOut = nullptr;
    void cmdBlackOut_Click();
    void cmdBlackOut_MouseDown(int32_t button);
    // The grand blackout switched elsewhere (the top bar, the panel's label).
    void showBlackout(bool on);

    // ---- the strips, 1..kStrips ----
    std::vector<Slider *> sldrGroupSubMaster;
    std::vector<StripButton *> cmdGo;
    std::vector<StripButton *> CmdPreviousSequence;
    std::vector<StripButton *> cmdNextSequence;
    std::vector<PictureBox *> pctGroupName;
    std::vector<StripTextBox *> txtSequence;
    std::vector<Slider *> crossFader;
    std::vector<StripTextBox *> txtCurrentSequence;
    // The sequence the strip's last GO or crossfade faded out.
    std::vector<QString> crossFaderTag;

    // Lays strip index out for a group with its colour and name (does not show it); the
    // strips laid out are 1..index from now on, and the strip's crossfade time is 0 again.
    void loadNewSubmaster(int32_t index, int32_t colour, const QString &name);
    void unloadNewSubmaster(int32_t index);
    // Shows strips 1..pageSubmasterCount.
    void showAllSubmasters();
    int32_t pageSubmasterCount = 0;
    // The button the group's cue list would play next, and the one pressed last.
    void updateNextSequence(int32_t group, const QString &sequenceName);
    void setGroupsCurrrentSequence(int32_t group, const QString &sequenceName);
    QString nextSequence(int32_t group) const;
    QString currentSequence(int32_t group) const;
    // The group's name as the strip shows it.
    QString groupName(int32_t group) const;

    // GO of the group: the group's next button plays (or its running sequence steps on)
    // with the group's crossfade time; the right button opens the MIDI menu instead.
    void cmdGo_MouseDown(int32_t index, int32_t button);
    void cmdGo_MouseUp(int32_t index, int32_t button);
    void cmdNextSequence_MouseDown(int32_t index, int32_t button);
    void cmdNextSequence_MouseUp(int32_t index, int32_t button);
    void CmdPreviousSequence_MouseDown(int32_t index, int32_t button);
    void CmdPreviousSequence_MouseUp(int32_t index, int32_t button);
    // Pauses or resumes the group's current sequence.
    void pressPause(int32_t index);
    // The manual crossfader: grabbing it plays the group's next button under the hand, so
    // the outgoing and incoming sequences follow the fader until it is let go.
    bool crossFaderHeld = false;
    void crossFader_DragStart(int32_t index);
    void crossFader_Scroll(int32_t index);
    void crossFader_DragEnd(int32_t index);
    // The name strip: a click opens the keypad for the group's crossfade time.
    void pctGroupName_MouseUp(int32_t index, int32_t button);
    // A group's crossfade time in seconds, shown as "00.00" on its name strip.
    void updateCrossFadeTime(int32_t index, float theTime);
    float crossFadeTime(int32_t index) const;
    QString crossFadeTimeText(int32_t index) const;
    // The group submaster: its level goes to the desk's group dimmer, and the fader greys
    // with it (also for levels put on it by the desk, MIDI or the bump).
    void sldrGroupSubMaster_Change(int32_t index);
    void sldrGroupSubMaster_DragStart(int32_t index, int32_t button);
    // The current-sequence box is the group's bump: full while held.
    void txtCurrentSequence_MouseDown(int32_t index, int32_t button);
    void txtCurrentSequence_MouseUp(int32_t index, int32_t button);
    std::array<int32_t, kStrips + 1> bumpSavedLevel {}; // a bumped group's level before the bump

    // ---- the MIDI menu ----
    // The command the menu binds: the control pressed last ("GO,3", "Sub,1", ...).
    QString midiAssignTarget;
    QString midiAssignPage;
    QMenu *clkMenu = nullptr;
    QAction *clkAssignMidiNote = nullptr;
    void clkAssignMidiNote_Click();

    // BEGIN midi members (frmPageSubmastersWing.cpp)
    // The control wing on the strips; strip k (0..7) of the wing works group k + 1 of the
    // desk's page. Every message in the third place of the MIDI chain (true: taken): bumps,
    // group submasters, the grand master, the fade time or the crossfaders on controller 2,
    // next, previous, pause, the crossfader key, the blackout key. Without a control wing
    // nothing is taken.
    bool recieveMidiNote(const QString &note, const QString &channel, const QString &velocity);
    // Every message again 10 ms later, wing or not: the strips' GO keys (49 + 5k on channel
    // 1), which release the group's buttons instead while the wing's shift is held.
    bool recieveMidiGO(const QString &note, const QString &channel, const QString &velocity);
    bool goShiftHeld = false; // the wing's shift key (note 47) is held
    bool crossfadeKeyHeld = false; // the wing's crossfader key (note 120) is held
    // END midi members

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct StripState {
        QString name;
        int32_t colour = 0x404000;
        float crossFadeSeconds = 0.0f;
        QString secondCaption = QStringLiteral("Xtime");
        bool laidOut = false;
    };
    void makeStrip(int32_t i);
    void layOutStrips();
    void drawNameStrip(int32_t index);
    void popUpMenu(QWidget *focusAfter);
    bool validStrip(int32_t index) const { return index >= 1 && index <= kStrips; }
    bool stripShown(int32_t index) const;
    int32_t playbackOfCurrentSequence(int32_t index) const;
    static void greyWithLevel(QWidget *fader, int32_t value);

    clsSizeFormControls formSizer_;
    std::unique_ptr<cLogo> groupNameLogo_;
    std::array<StripState, kStrips + 1> strips_ {};
    int32_t bumpHeldStrip_ = 0; // a bump the MIDI menu took the release of
};

} // namespace quill
