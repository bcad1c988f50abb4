#include "cuelist/clsEventEngine.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/DeskPlaybackVerbs.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "maintenance/frmMediaPlayer.h"
#include "platform/model/ProgramFolder.h"
#include "scheduler/Scheduler.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace quill {
namespace {

class DeskStepCommands final : public StepCommandDesk, public DeskPlaybackVerbs {
public:
    void playLoadedSequence(int16_t playback, bool fadeFrom, bool autoMode, bool fromStack) override
    {
        manager().playLoadedSequence(playback, fadeFrom, autoMode, fromStack);
    }
    bool dimmerOf(int32_t playback, int32_t &dimmer) override
    {
        const PlaybackSet::Entry *p = playbackSet().withNumber(playback);
        if (!p)
            return false;
        dimmer = static_cast<int16_t>(p->engine.dimmerValue());
        return true;
    }
    void clkAddPlaybackControl(
        int32_t forceNumber, bool fromMain, bool makeVisible, bool livePlayback) override
    {
        manager().clkAddPlaybackControl(forceNumber, fromMain, makeVisible, livePlayback);
    }
    void loadSequenceInDoc(int32_t &doc, const QString &sequenceName, bool doNotFadeCurrent, bool crossFade,
        int32_t dimmer) override
    {
        manager().loadSequenceInDoc(doc, sequenceName, doNotFadeCurrent, crossFade, dimmer);
    }
    void fadeFromCurrent(int16_t playback, int32_t step) override
    {
        manager().fadeFromCurrent(playback, step);
    }
    void startSchedule(const QString &path) override
    {
        auto start = [path] {
            Scheduler &scheduler = Scheduler::instance();
            scheduler.loadschedule(path);
            scheduler.Command2_Click(0);
            scheduler.show();
        };
        // Without a file the scheduler asks for one, and no question may hold the output
        // tick: it is asked once the tick is over.
        if (path.isEmpty())
            QMetaObject::invokeMethod(&Scheduler::instance(), start, Qt::QueuedConnection);
        else
            start();
    }
    void loadMedia(const QString &path) override { frmMediaPlayer::instance().MediaPlayer1.URL = path; }
    void startAndLoadMedia(const QString &path, const QString &fromSequence) override
    {
        frmMediaPlayer::instance().setFileName(path, fromSequence);
    }
    void startAudioMatrix(const QString &matrixName, int32_t frontColor, int32_t backColor, int32_t eqType,
        int32_t playback) override
    {
        manager().startAudioMatrix(matrixName, frontColor, backColor, eqType, playback);
    }
    void reportToOperator(const QString &text) override { manager().reportToOperator(text); }

private:
    static frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }
};

// A type field holds a number when all of it reads as one (digits with a point and an
// exponent, or &H and &O digits); anything else is the type mismatch of a bad file.
bool isNumberText(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?$|^&[hH][0-9A-Fa-f]+$|^&[oO]?[0-7]+$)"));
    return number.match(text).hasMatch();
}

bool inside(const QString &path, const QString &root)
{
    return path.startsWith(root + QLatin1Char('/'));
}

// The file a command's path names, below the program folder; none, with the reason in
// refusal, for a web address or a path that leads out of the program folder. An empty
// path stays empty.
std::optional<QString> commandPath(const QString &written, QString &refusal)
{
    const QString text = written.trimmed();
    if (text.isEmpty())
        return QString();
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(text).hasMatch()) {
        refusal = QStringLiteral("is a web address, not a file of the show");
        return std::nullopt;
    }
    refusal = QStringLiteral("lies outside the program folder");
    // A drive or a network share names a place outside the program folder.
    static const QRegularExpression drive(QStringLiteral(R"(^([A-Za-z]:|\\\\|//))"));
    if (drive.match(text).hasMatch())
        return std::nullopt;

    const QString root = QDir::cleanPath(QDir(programFolder()).absolutePath());
    const QString native = paths::toNative(text);
    QStringList candidates;
    if (QDir::isAbsolutePath(native)) {
        candidates << QDir::cleanPath(native);
    } else {
        candidates << QDir::cleanPath(root + QStringLiteral("/Sequences/") + native)
                   << QDir::cleanPath(root + QLatin1Char('/') + native);
    }
    QString chosen;
    for (const QString &candidate : candidates) {
        if (!inside(candidate, root))
            continue;
        const QString found = paths::resolve(candidate);
        if (QFileInfo::exists(found)) {
            chosen = found;
            break;
        }
        if (chosen.isEmpty())
            chosen = candidate;
    }
    if (chosen.isEmpty())
        return std::nullopt;
    // A link inside the program folder must not lead out of it either.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonical = QFileInfo(chosen).canonicalFilePath();
    if (!canonical.isEmpty() && !canonicalRoot.isEmpty() && !inside(canonical, canonicalRoot))
        return std::nullopt;
    return chosen;
}

} // namespace

StepCommandDesk &deskStepCommands()
{
    static DeskStepCommands commands;
    return commands;
}

clsEventEngine::clsEventEngine()
    : desk_(&deskStepCommands())
{
}

clsEventEngine::clsEventEngine(StepCommandDesk &desk)
    : desk_(&desk)
{
}

void clsEventEngine::readAndExecuteEventString(
    const QString &theString, int32_t theplayback, const QString &fromSequence)
{
    using miscGlobalFunctions::getToken;
    const QString comma = QStringLiteral(",");
    // A step without a command must not stop its own playback, as a type of 0 would.
    const QString typeField = getToken(theString, 1, comma).trimmed();
    if (typeField.isEmpty())
        return;
    if (!isNumberText(typeField))
        throw DeskError(QStringLiteral("Type mismatch"));
    const double type = basic::val(typeField);

    const QString param1 = getToken(theString, 2, comma);
    const double param2 = basic::val(getToken(theString, 3, comma));
    const bool hasTarget = param2 > 0;
    const int32_t target = hasTarget ? basic::clng(param2) : theplayback;
    const double notes = basic::val(getToken(theString, 4, comma));
    const double back = notes > 0 ? notes : 0;

    StepCommandDesk &desk = *desk_;
    auto path = [&]() -> std::optional<QString> {
        QString refusal;
        std::optional<QString> resolved = commandPath(param1, refusal);
        // Said once: the step comes round again on every pass of the cuelist.
        if (!resolved && refusalsSaid_.emplace(theplayback, theString).second)
            desk.reportToOperator(
                QStringLiteral("The step command of playback %1 was not carried out: \"%2\" %3.")
                    .arg(theplayback)
                    .arg(param1.trimmed(), refusal));
        return resolved;
    };

    if (type == 0) {
        desk.stopPlayback(basic::cint(target));
    } else if (type == 1) {
        desk.playLoadedSequence(basic::cint(target), true, true, false);
    } else if (type == 2) {
        desk.togglePlaybackPause(target);
        return;
    } else if (type == 3) {
        const std::optional<QString> sequence = path();
        if (!sequence)
            return;
        // The playback keeps its dimmer (a new one starts at full): a load that passed 0
        // would start the sequence dark.
        int32_t dimmer = 100;
        desk.dimmerOf(target, dimmer);
        desk.clkAddPlaybackControl(target, false, false, false);
        int32_t doc = target;
        desk.loadSequenceInDoc(doc, *sequence, false, false, dimmer);
    } else if (type == 4) {
        // Without a step of its own the command names no step to go to.
        if (hasTarget)
            desk.fadeFromCurrent(basic::cint(desk.currentPlayback()), target);
        return;
    } else if (type == 5) {
        const std::optional<QString> schedule = path();
        if (!schedule)
            return;
        desk.startSchedule(*schedule);
    } else if (type == 6) {
        const std::optional<QString> media = path();
        if (!media)
            return;
        desk.loadMedia(*media);
    } else if (type == 7) {
        desk.resumeMedia(1);
    } else if (type == 8) {
        const std::optional<QString> media = path();
        if (!media)
            return;
        desk.startAndLoadMedia(*media, fromSequence);
    } else {
        // Without a colour of its own the effect draws in black, not in a colour made of
        // the playback's number.
        desk.startAudioMatrix(
            param1, hasTarget ? target : 0, basic::clng(back), basic::clng(type), theplayback);
        return;
    }
    desk.refreshDeskPage();
}

} // namespace quill
