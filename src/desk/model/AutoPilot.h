#pragma once

#include "desk/model/SequenceListFile.h"
#include "desk/model/clsSequence.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace quill {

// The auto-pilot of the button desk: a list of desk buttons clicked one after the other,
// each step lasting some minutes or some beats. This holds the list and what decides when
// the next step is due; the desk clicks the buttons. Times are milliseconds of the 64-bit
// steady clock (platform/model/Clock.h), so steps keep coming however long the desk has run: a
// 32-bit millisecond tick would wrap after 49.7 days and stop the timed steps for good.
class AutoPilot {
public:
    // The check timer's periods: 250 ms, and one second for the rest of the run once a
    // beat count has first passed the beats box while beats are the unit.
    static constexpr int32_t kCheckPeriodMs = 250;
    static constexpr int32_t kBeatPeriodMs = 1000;
    // A start counts the timed step as begun one minute ago.
    static constexpr int64_t kStartBackdateMs = 60000;
    // A list stepping on beats that has heard none for this long waits in vain: no beat
    // source runs (the desk then starts the beat emulator rather than hang).
    static constexpr int64_t kBeatSilenceMs = 5000;

    // ---- the unit ----
    // Beats are chosen when the desk opens.
    bool timeChosen() const { return timeChosen_; }
    bool beatsChosen() const { return !timeChosen_; }
    // Every run switches the unit.
    void toggleAutoPilotUnit() { timeChosen_ = !timeChosen_; }
    void selectAutoPilotUnit(bool isTime) { timeChosen_ = isTime; }

    // The step lengths as the boxes hold them: minutes ("1") and beats ("32").
    QString txtTime = QStringLiteral("1");
    QString txtBeats = QStringLiteral("32");
    // The leading number of the minutes box (0 when it starts with none).
    double minutes() const;
    // The beats box as a whole decimal number; none when it holds no number, and then
    // beats never end a step.
    std::optional<double> beats() const;

    // ---- running ----
    bool running() const { return running_; }
    // The Start click: the list starts at its first item with the timed step taken as begun
    // a minute ago, so a step of at most one minute is due at the first check.
    void start(int64_t nowMs);
    void stop() { running_ = false; }

    // The list and where it stands: autoPilotIndex is 1-based, 0 before the first step.
    std::vector<clsSequence> autoPilotCollection;
    int32_t autoPilotIndex = 0;
    // The list becomes the records of a .QTO file, in their order, numbered from 1.
    void setList(const std::vector<seqlist::SequenceListRecord> &records);
    // When the current timed step began (the last releasing step, or the start).
    int64_t lastStepTick = 0;
    // Beats counted since the last step, whether or not an auto-pilot runs.
    int32_t beatCount = 0;
    // When the last beat came (or the list started, before the first).
    int64_t lastBeatTick = 0;
    // A running auto-pilot button (active) steps on beats and none has come for
    // kBeatSilenceMs.
    bool beatsSilent(int64_t nowMs, bool active) const;
    // The check timer's period now.
    int32_t checkPeriodMs() const { return checkPeriodMs_; }

    // One check of the timer: true when the next step is due. Only a running auto-pilot
    // button steps (active); a stopped list never clicks buttons.
    bool stepDue(int64_t nowMs, bool active) const;
    // One beat from the beat detector. True when the count has passed the beats box with
    // beats chosen: the check timer takes its one-second period from then on, and when an
    // auto-pilot button runs (active) the caller takes the next step at once.
    bool recieveBeat();

    // The next step: position 0 is the item after the current one (after the last comes
    // the first), another position that item. The count of beats starts again. The item
    // to click, none for an empty list or a position outside it.
    const clsSequence *beginStep(int32_t position);
    // The step's item chose its own unit and length: the boxes take them.
    void takeItemLength(const clsSequence &item);
    // A releasing step renews the timed step's start; a stacked one counts from the last
    // releasing step.
    void stepClicked(bool released, int64_t nowMs);

    // The current item's length from the box of that unit (the up-down arrows).
    void storeAutoPilotStepLength(bool isTime);
    // Removes the item at that 1-based position; false when there is none.
    bool removeAutoPilotItem(int32_t position);
    // Puts the item in after the 1-based position (0, or one past the list, appends). The
    // current item stays current.
    void insertAutoPilotItem(int32_t after, const clsSequence &item);
    // The list's lines: the trimmed name, "  Release: ", then "True" or "False".
    std::vector<QString> listLines() const;
    static QString listLine(const clsSequence &item);

private:
    bool timeChosen_ = false;
    bool running_ = false;
    int32_t checkPeriodMs_ = kCheckPeriodMs;
};

} // namespace quill
