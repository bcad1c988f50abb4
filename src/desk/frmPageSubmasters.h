#pragma once

#include "platform/Slider.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

class QLabel;
class QLineEdit;

namespace quill {

// The group-submaster window. The playbacks read its grand-master fader for their dimmer
// factor; the groups' own faders come with the button desk.
class frmPageSubmasters : public QWidget {
    Q_OBJECT
public:
    static frmPageSubmasters &instance();
    frmPageSubmasters();

    // 0..100, 100 at start. Moving it rescales every playback at once.
    Slider *sldrGrandMaster = nullptr;
    int32_t grandMasterValue() const { return sldrGrandMaster->Value(); }
    void setGrandMaster(int32_t value);

    // A group's crossfade time in seconds, typed on the keypad; shown as "00.00" on the
    // group's name strip once the groups' strips are built with the button desk.
    void updateCrossFadeTime(int32_t index, float theTime);
    float crossFadeTime(int32_t index) const;
    QString crossFadeTimeText(int32_t index) const;

    // BEGIN group strips
    // One strip per button group of the desk's page: its submaster fader, its name plate
    // and the box naming the group's next sequence. Index 1..10; 0 is unused.
    // Lays strip index out with the group's colour and name; the strips loaded are 1..index.
    void loadNewSubmaster(int32_t index, int32_t colour, const QString &name);
    void unloadNewSubmaster(int32_t index);
    // Shows strips 1..pageSubmasterCount.
    void showAllSubmasters();
    void updateNextSequence(int32_t group, const QString &sequenceName);
    // The group's current sequence: the button pressed last in the group.
    void setGroupsCurrrentSequence(int32_t group, const QString &sequenceName);
    QString currentSequence(int32_t group) const;
    int32_t pageSubmasterCount = 0;
    std::vector<Slider *> sldrGroupSubMaster;
    std::vector<QLabel *> lblGroupName;
    std::vector<QLineEdit *> txtSequence;
    // END group strips

    // BEGIN midi members (frmPageSubmastersWing.cpp)
    // The control wing on the strips; strip k (0..7) of the wing works group k + 1 of the
    // desk's page. Every message in the third place of the MIDI chain (true: taken): bumps,
    // group submasters, the grand master, the fade time or the crossfaders on controller 2,
    // the blackout key. Without a control wing nothing is taken.
    bool recieveMidiNote(const QString &note, const QString &channel, const QString &velocity);
    // Every message again 10 ms later, wing or not: the strips' GO keys (49 + 5k on channel
    // 1), which release the group's buttons instead while the wing's shift is held.
    bool recieveMidiGO(const QString &note, const QString &channel, const QString &velocity);
    bool goShiftHeld = false; // the wing's shift key (note 47) is held
    bool crossfadeKeyHeld = false; // the wing's crossfader key (note 120) is held
    std::array<int32_t, 11> bumpSavedLevel {}; // a bumped group's level before the bump
    // A group submaster's value change, from the operator, the desk or MIDI: the group's
    // level goes to the desk's group dimmer, and the fader greys with its level.
    void sldrGroupSubMaster_Change(int32_t index);
    // END midi members

private:
    void grandMasterChanged(int32_t value);
    void makeGroupStrips();

    struct GroupCrossFade {
        float seconds = 0.0f;
        QString text;
    };
    std::map<int32_t, GroupCrossFade> crossFades_;
    std::array<QString, 11> currentSequences_;
};

} // namespace quill
