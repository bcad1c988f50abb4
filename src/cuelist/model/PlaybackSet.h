#pragma once

#include "cuelist/model/Cuelist.h"
#include "cuelist/model/PlaybackEngine.h"
#include "cuelist/model/clsBpmTimer.h"
#include "effects/audio/model/SoundToMatrixRunner.h"
#include "engine/model/OutputClock.h"
#include "palettes/model/clsPalettePreset.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quill {

struct SequenceFile;
class PlaybackTransportView;
class PlaybackLevelView;
class PlaybackSceneView;

// Every playback of the desk: its cuelist and its engine, one entry per playback, in the
// order the playbacks were made (the registry's order). An entry is made and ended by the
// registry's own operations, with or without a window; the set is one engine of the output
// clock and, each tick, runs the engine of every running playback in that order.
//
// A playback window is a view of one entry: it keeps the entry alive while it exists and
// handles what a tick leaves to the desk (the step advance with its neighbours, the end of
// a fade-out). An entry without a handler plays on by itself: its transitions advance and
// a finished fade-out lets its sequence go as a window's does (PlaybackEntryRelease.h).
//
// Runs on the GUI thread. A tick allocates nothing.
class PlaybackSet final : public OutputClock::Engine {
public:
    // What the desk does with a tick of one playback: shows it and carries out what the
    // result leaves to the desk. transitionEnded: advance the step (and its neighbours),
    // the set then finishes the transition; fadeOutEnded: the playback lets its sequence go.
    class Handler {
    public:
        virtual void tickDone(const TickResult &result) = 0;

        // A sequence loading into the playback (takeSequence), at the points where what
        // shows it follows: the sequence's own fade times and its motion fade were taken;
        // the trigger was taken (the entry already holds its option).
        virtual void sequenceFadeTimeTaken(bool /*useSequenceFadeTime*/) { }
        virtual void motionfadeTaken(bool /*useMotionfade*/) { }
        virtual void triggerTaken(int32_t /*triggerType*/) { }

    protected:
        ~Handler() = default;
    };

    struct Entry {
        // The engine takes the number once the playback is given it (a window does so
        // once it is made around the entry).
        explicit Entry(int32_t playbackNumber)
            : number(playbackNumber)
        {
        }
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;

        int32_t number;
        Cuelist cuelist;
        PlaybackEngine engine {cuelist};
        // The sequence file it holds (empty for none).
        QString sequenceFile;
        // A scene recorded with "record plus last": hand levels do not reach the steps.
        bool recordPlusLast = false;
        // The trigger chosen for it: 0 Auto Trigger, 1 Play Trigger, 2 Audio (a window's
        // option buttons show it).
        int32_t triggerOption = 0;
        // 1..10: how strongly its sequence claims channels as it loads.
        int32_t priority = 5;
        // Audio: the fade time follows the tapped tempo.
        bool applyBpmFadeTime = false;
        // The playback's own blackout is off: its fixtures are lit.
        bool blackoutReleased = false;
        // What its Pause and blackout buttons show, window or none: Pause stopped it and
        // neither GO nor Clear has let go of that since (red); the state its blackout was
        // last switched to, none before the first switch (the button keeps the colour it
        // was made with).
        bool pauseHeld = false;
        std::optional<bool> blackoutSwitchedReleased;
        // The fade lengths (whole ticks, up and down) the last computed transition gave
        // its transition sliders, none before the first: the manual crossfader scrubs over
        // them, window or none.
        std::optional<std::pair<int32_t, int32_t>> fadeLengthsShown;
        // Its shortcut frame shows.
        bool showShortcuts = false;
        // Changed live since it was loaded: no longer what its file says, and named by
        // its file's base name for the control palette.
        bool altered = false;
        QString liveName;
        Handler *handler = nullptr;
        // The engine was found running on the last tick: its window, hidden, is shown.
        // Cleared when that tick ended a fade-out, which let the playback go.
        bool ranLastTick = false;
        // What the ticks inside a wait moved and left for once it is over (the window's
        // values, a step's end); a playback whose step ended in the wait holds there.
        std::optional<TickResult> keptInWait;

        // ---- transport ----
        // What shows its transport (its window); none without one.
        PlaybackTransportView *transportView = nullptr;
        // Levels and fade times (PlaybackLevels.h): the master fade-time fader, 0..5000
        // (3 x value / 5000 seconds), and what shows them, none without a window.
        int32_t fadeTimeFader = 1000;
        PlaybackLevelView *levelView = nullptr;
        // ---- sequences, steps and scenes ----
        // The cuelist's preset events, and the engine that replays them into its steps.
        clsPalettePreset presets;
        // Its cuelist was recorded or programmed here, not loaded from a file.
        bool live = false;
        // The name the operator gave it; empty for none.
        QString alias;
        // ---- the step advance ----
        // The fade error log's last line of this playback and how often it came again.
        QString lastFadeErrorLine;
        int32_t fadeErrorRepeats = 0;
        // ---- recording and scenes ----
        // What shows its scenes (PlaybackEntryRecording.h; its window), none without one.
        PlaybackSceneView *sceneView = nullptr;
        // Its sound-to-matrix effect (PlaybackEntryEffects.h), made on first use.
        std::unique_ptr<clsSoundToMatrix> soundToMatrix;
        // ---- the tempo (transport) ----
        // The tempo tapped on its beat-sync button, handed to it by the beats and reseeded
        // by the fade-time fader and the beat detector.
        clsBpmTimer tapTempo;
        // ---- identity as the desk names it ----
        // The registry's index as decimal text, given once when the playback is made.
        QString tag;
        // The heading its caption starts from ("  Playback #: n" as made, "LIVE Playback:n"
        // when made live, "Playback : n" once it let its sequence go).
        QString heading;
        // The caption its window shows: a single blank until a load or an activation
        // names it (PlaybackEntryCaption.h).
        QString caption = QStringLiteral(" ");
    };

    PlaybackSet() = default;
    ~PlaybackSet();
    PlaybackSet(const PlaybackSet &) = delete;
    PlaybackSet &operator=(const PlaybackSet &) = delete;

    // The clock the set runs on: its interval is the engines' time base and its operator
    // notices carry the engines' errors. The set registers itself there; nullptr leaves.
    void attach(OutputClock *clock);
    OutputClock *clock() const { return clock_; }

    // A new playback with that number, after the others. A window that shows it shares it.
    std::shared_ptr<Entry> add(int32_t playbackNumber);
    // The masters a new playback starts under, as their faders stand: the desk's grand
    // master and the master dimmer of the "Grand Master" window (0..100 each).
    struct Masters {
        int32_t grandMaster = 100;
        int32_t masterDimmer = 100;
    };
    // A new playback with that number, after the others, set up as the desk makes one:
    // under the masters with its own dimmer at full, room for 10 steps with the output as
    // it stands recorded as its first scene, Auto Trigger on the steps' own fade times
    // with motion fade, cleared (stopped before its first step, its owned output at rest),
    // priority 5, then given its number and the fade-time fader at 1000. Nothing needs a
    // window; one made later shows what it holds.
    std::shared_ptr<Entry> create(int32_t playbackNumber, const Masters &masters);
    // The playback ends: the set no longer runs it (a window still showing it keeps what
    // it shows until it goes). Nothing for an entry the set does not hold.
    void remove(const Entry *entry);
    // Every playback ends.
    void clear();

    size_t size() const { return entries_.size(); }
    // In the order made, 0-based.
    Entry &at(size_t index) const { return *entries_[index]; }
    // The same, shared; empty for one ended during the tick that runs now.
    std::shared_ptr<Entry> shared(size_t index) const { return entries_[index]; }
    // The first playback with that number, or none.
    Entry *withNumber(int32_t playbackNumber) const;
    // f(Entry &) for every playback that exists as the walk starts, in the order made; one
    // ended on the way is passed over from then on.
    template<class F> void forEach(F &&f) const
    {
        if (entries_.empty())
            return;
        const Entry *const last = entries_.back().get();
        for (size_t i = 0; i < entries_.size(); ++i) {
            const std::shared_ptr<Entry> held = entries_[i];
            if (held)
                f(*held);
            if (held.get() == last)
                return;
            i = placeAfterWalk(i, held.get());
        }
    }

    // A channel set by hand (the control palette, the layout's faders, a preset) reaches
    // the playback with its level. While the engine runs, a channel the playback owns or
    // nobody owns takes the level in every step and as its running level; while it is
    // stopped only the running level moves. A playback recording with "record plus last"
    // takes nothing. The playback is then altered. A channel or step outside the tables
    // throws RangeError with nothing changed.
    static void takeHandLevel(Entry &playback, int32_t channel, int32_t level);

    // The sequence file loads into the playback, with no window needed: the file is read
    // and checked whole first, and a file that is missing or damaged changes nothing and
    // gives false with the operator's message in error (empty for a name that names no
    // file at all). An empty file only names the playback's sequence, and gives false. Of
    // a file with more universe blocks than the desk has universes the blocks the desk has
    // are used. The channels go to it by the priority of their owners, the playbacks of
    // this set; the programming panel takes its step times, and its preset events come
    // from the companion file and are played into its steps; last, its channels take the
    // grand blackout as it stands (holdUnderGrandBlackout). What the operator is told
    // while the load goes on is added to told.
    bool loadSequence(Entry &playback, const QString &path, int32_t crossFade, QString *error = nullptr,
        QStringList *told = nullptr);
    // The companion's preset events become the playback's (none without a companion) and
    // the programming panel's, and are played into its steps with the levels their presets
    // give now; the playback stays as altered as it was. A companion that cannot be read
    // leaves the events empty and the panel's list as it was, and is told.
    static void takePresetEvents(Entry &playback, const QString &sequencePath, QStringList *told = nullptr);

    // How a save stores the cuelist. homePlayback: the number stored in the file; autoPlay
    // "1" Auto Trigger, "0" Play Trigger, empty the playback's own, anything else Audio;
    // saveMode as sequenceFileOf takes it.
    struct SaveOptions {
        QString homePlayback {};
        QString autoPlay {};
        int32_t saveMode = 0;
    };
    // The playback's cuelist, written whole as its sequence file at path (the old file
    // stays when the write fails) and its preset events as the companion beside it. The
    // channels the mode dropped are released, the playback runs on the trigger stored and
    // holds that file. False with the operator's message in error when nothing was
    // written; a companion that could not be written is told.
    static bool saveSequence(Entry &playback, const QString &path, const SaveOptions &options,
        QString *error = nullptr, QStringList *told = nullptr);
    // The start settings of the playback's file (its step and mask records: levels, names,
    // step times, owned channels, the sequence's options, its number as home playback and
    // the trigger its option names) rewritten in place; the file's extended and final
    // records stay. Nothing for a playback whose file does not exist; false with the
    // operator's message in error when the file cannot be read or written, or its steps
    // or universes are not the playback's and the desk's.
    static bool saveStartSettings(const Entry &playback, QString *error = nullptr);
    // The trigger type a save stored ("1", "0", "2" as a number) becomes the playback's;
    // its steps then take their stored fade times. The handler follows.
    static void takeSavedTrigger(Entry &playback, int32_t triggerType);
    // The sequence file's preset-event companion: the same path with ".UQF" for extension.
    static QString companionPath(const QString &sequencePath);

    // A sequence starts loading into the playback: it is the desk's current one, holds
    // that file and is neither altered nor fading out.
    static void beginSequence(Entry &playback, const QString &path);
    // A checked sequence file goes into the playback's cuelist and options (crossFade 0:
    // its fade from the current look as the file says, 1: fade from the current look, else
    // as it was): its step tables are sized, it claims the channels the file gives it
    // where priorityOf (the priority of a playback by number, 0 for none) lets it, and
    // its trigger is the file's. Throws DeskError when the cuelist has no room; the
    // playback's handler follows at its points.
    static void takeSequence(Entry &playback, const SequenceFile &file, int32_t crossFade,
        const std::function<int32_t(int32_t)> &priorityOf);
    // The cuelist as the sequence file stores it. saveMode 1 keeps the pan and tilt
    // channels (attributes beginning "pan" or "tilt"), 2 every other channel; the channels
    // a mode drops are stored as 0, left out of the mask and listed in released. Every
    // other mode stores every channel the playback owns. Throws DeskError for a cuelist
    // a file cannot hold.
    static SequenceFile sequenceFileOf(const Entry &playback, int32_t saveMode, const QString &homePlayback,
        const QString &triggerText, std::vector<int32_t> *released = nullptr);

    // The trigger of a file's trigger type, as the entry holds it and its engine runs on
    // it: 1 Auto Trigger, 0 Play Trigger, 2 Audio (whose fade time then follows the
    // tempo); any other type changes nothing. The handler follows.
    static void takeTrigger(Entry &playback, int32_t triggerType);
    // The trigger a playback runs on: 1 Auto Trigger, 3 Play Trigger, 2 Audio, 0 when its
    // option and its engine's advance disagree.
    static int16_t triggerType(const Entry &playback);
    // The trigger text a save stores: autoPlay when it names one ("1", "0", otherwise
    // "2"), else the playback's own.
    static QString storedTriggerText(const Entry &playback, const QString &autoPlay);
    // The steps' fade times become the ones the steps store (the sequence's own times).
    static void useStoredFadeTimes(Entry &playback);
    // A playback of priority 10 takes every fixture of which it owns more than 35 %.
    static void takeOverHighPriorityChannels(const Entry &playback);
    // The priority of the playback with that number in this set, 0 for none.
    int32_t priorityOf(int32_t playbackNumber) const;

    // One engine tick of every running playback, in order. A playback made during the
    // tick runs from the next one; one ended during it is not run any more.
    void runTick() override;
    // Inside a wait (OutputClock::Engine::runTickInWait): the playbacks' levels move on;
    // their windows' values, and each one's step end with its advance and step command,
    // are kept for carryOutWait.
    void runTickInWait() override;
    void carryOutWait() override;
    // Whether the next tick could move anything of any playback (PlaybackEngine::hasWork):
    // a playback stopped, under the manual crossfader or holding its look in place has none.
    bool hasWork() const override;
    // One engine tick of this playback, when it runs and no manual crossfade holds it,
    // with what the tick leaves to the desk carried out.
    void tick(Entry &entry);

private:
    // Walks the playbacks as a tick does: those that exist as it starts, in the order they
    // were made; an error of one is told and the next is walked; one ended meanwhile leaves
    // the list at the end.
    template<class Each> void walkPlaybacks(Each &&each);
    void playOnByItself(Entry &entry, const TickResult &result);
    // What the desk does with one tick's result: the window takes it, or the playback
    // carries it out itself.
    void carryOut(Entry &entry, const TickResult &result);
    // Where a walk that stood at index with visited goes on from: the list closes up when a
    // playback ends outside a tick.
    size_t placeAfterWalk(size_t index, const Entry *visited) const;

    // An entry ended during a tick leaves an empty slot until the tick is over.
    std::vector<std::shared_ptr<Entry>> entries_;
    OutputClock *clock_ = nullptr;
    bool inTick_ = false;
    bool removedInTick_ = false;
};

// The desk's one playback set, on the desk's output clock (the first engine there).
PlaybackSet &playbackSet();

} // namespace quill
