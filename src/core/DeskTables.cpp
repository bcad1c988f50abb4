#include "core/DeskTables.h"

#include "core/PathHelper.h"

#include <QFileInfo>

namespace quill::tables {

namespace {

const QString kNone = QStringLiteral("none");

template<class T> void resizeAll(int n, T &first)
{
    first.resize(n);
}
template<class T, class... Rest> void resizeAll(int n, T &first, Rest &...rest)
{
    first.resize(n);
    resizeAll(n, rest...);
}

} // namespace

bool isValidChannelCount(int32_t channels)
{
    return channels > 0 && channels % DeskState::kUniverseSize == 0
        && channels <= DeskState::kUniverseSize * DeskState::kMaxUniverses;
}

void redimForMoreUniverses(DeskState &d, int32_t n)
{
    if (!isValidChannelCount(n))
        throw DeskError(QStringLiteral("Invalid channel count %1").arg(n));
    const int old = d.dmxLevels.upper() < 0 ? 0 : d.dmxLevels.upper();

    // Per channel. The attributes of new channels are "none" (below): filled so at once,
    // the text table holds them as one shared text per block.
    const bool fresh = d.channelAttribute.upper() < 0;
    d.channelAttribute.resize(n, kNone);
    if (fresh)
        d.channelAttribute.set(0, QString()); // unused, and empty as ever
    resizeAll(n, d.dmxLevels, d.previousDmxLevels, d.layoutDrawnLevels, d.channelFree, d.channelColorText,
        d.channelFade, d.channelFadeOut, d.channelInvert, d.channelSynced, d.channelSyncSource,
        d.syncSourceChannel, d.channelFixtureLabel, d.channelFixtureType, d.channelFixtureNumber,
        d.channelOwnerPlayback, d.channelReservedText, d.strobeIntensityFlag, d.strobeRateFlag,
        d.strobeLowValue, d.strobeHighValue, d.strobeRangeChannel, d.strobeChannelLevel,
        d.strobePanTiltLevels, d.pilotEnabled, d.pilotMinLevel, d.pilotMaxLevel, d.pilotSceneInterval,
        d.loneChannel, d.spotlightChannel, d.playbackBlackoutFlag, d.sceneClipboard, d.deskFadeValue,
        d.masterPercent, d.submasterPercent, d.shortcutSequencePath, d.pilotConfigPath);
    d.deskFadeUpStep.resize(n, DeskState::kDeskFadePlaybacks);
    d.deskFadeDownStep.resize(n, DeskState::kDeskFadePlaybacks);

    // Per fixture number: sized to the channel count as well.
    resizeAll(n, d.fixtureProfileSlot, d.fixtureStartChannel, d.fixtureAlias, d.fixtureSlotName,
        d.fixtureView, d.fixtureLayer, d.fixtureMatrixFlag, d.fixtureMatrixX, d.fixtureMatrixY,
        d.fixtureIconTop, d.fixtureIconLeft, d.fixtureMoveMode, d.fixtureAreaMaxX, d.fixtureAreaMaxY,
        d.fixtureAreaMinX, d.fixtureAreaMinY, d.fixturePanChannel, d.fixturePanFineChannel,
        d.fixtureTiltChannel, d.fixtureTiltFineChannel, d.fixtureDimmerChannel, d.fixtureFogChannel,
        d.fixtureHazeFanChannel, d.fixtureShutterChannel, d.fixtureGoboRotChannel, d.colorMixChannel,
        d.fixtureGoboAngle, d.fixtureSceneRotX, d.fixtureSceneRotY, d.fixtureSceneRotZ, d.fixtureSceneHeight,
        d.originalPanPosition, d.originalTiltPosition);

    // Every entry the resize added gets its defaults, not only the newest universe:
    // growing by two universes at once (a show load) must not leave the middle one's
    // masters at 0 %. The last universe is set again as it always was.
    const int firstDefault = std::min(old + 1, n - DeskState::kUniverseSize + 1);
    for (int c = firstDefault; c <= n; ++c) {
        d.setChannelAttribute(c, kNone);
        d.masterPercent[c] = 100;
        d.submasterPercent[c] = 100;
    }
    d.channelCount = n;
}

void resetAreaLimitsForFixture(DeskState &d, int32_t f)
{
    d.fixtureAreaMaxX[f] = 255;
    d.fixtureAreaMaxY[f] = 255;
    d.fixtureAreaMinX[f] = 0;
    d.fixtureAreaMinY[f] = 0;
}

void clearShowTables(DeskState &d, int32_t from, int32_t to, bool playbackRunning)
{
    const int upper = d.dmxLevels.upper();
    // A show with fewer channels may follow one with more fixtures than the new tables
    // hold: walk only what the tables have.
    const int lastFixture = std::min<int>(d.fixtureCount, upper);
    for (int f = std::max(from, 1); f <= lastFixture; ++f) {
        d.fixturePanFineChannel[f] = 0;
        d.fixtureTiltFineChannel[f] = 0;
        d.fixturePanChannel[f] = 0;
        d.fixtureTiltChannel[f] = 0;
        d.fixtureSceneRotX[f] = 0;
        d.fixtureSceneRotY[f] = 0;
        d.fixtureSceneRotZ[f] = 0;
        d.fixtureIconTop[f] = 0;
        d.fixtureIconLeft[f] = 0;
        d.fixtureSceneHeight[f] = 0;
        d.fixtureDimmerChannel[f] = 0;
        d.fixtureGoboRotChannel[f] = 0;
        d.fixtureGoboAngle[f] = 0;
        d.fixtureShutterChannel[f] = 0;
        resetAreaLimitsForFixture(d, f);
    }

    d.fixtureProfiles.assign(DeskState::kClearedProfileSlots + 1, nullptr);

    // A cleared show has no groups at all (group 256 included, which the channel walk
    // below never reaches).
    for (int g = 1; g <= DeskState::kGroups; ++g) {
        d.groupMembers.set(g, QString());
        d.groupNames.set(g, QString());
    }

    const QString zero = QStringLiteral("0");
    for (int c = std::max(from, 1); c <= std::min(to, upper); ++c) {
        d.channelFade[c] = false;
        d.setChannelAttribute(c, kNone);
        d.channelInvert[c] = false;
        d.channelSynced[c] = false;
        d.channelSyncSource[c] = 1;
        d.pilotEnabled[c] = false;
        d.strobeLowValue[c] = 0;
        d.channelFixtureLabel.set(c, QString());
        d.channelFixtureType.set(c, kNone);
        d.pilotMinLevel[c] = 0;
        d.pilotMaxLevel[c] = 0;
        d.fixtureIconTop[c] = 0;
        d.fixtureIconLeft[c] = 0;
        d.channelColorText.set(c, zero);
        d.strobeRateFlag[c] = false;
        d.strobeIntensityFlag[c] = false;
        d.syncSourceChannel[c] = false;
        d.fixtureView.set(c, QString());
        d.fixtureSlotName.set(c, QString());
        d.fixtureMatrixFlag.set(c, QString());
        d.fixtureMatrixX[c] = 0;
        d.fixtureMatrixY[c] = 0;
        d.fixtureLayer.set(c, QString());
    }

    if (!playbackRunning) {
        const int lists = std::min(512, upper);
        for (int i = 1; i <= lists; ++i) {
            d.shortcutSequencePath.set(i, QString());
            d.pilotConfigPath.set(i, QString());
        }
        d.myClsWallImages.reset();
    }

    d.objectList.clear();
    d.fixtureCount = 0;
    d.profileCount = 0;
    // The texts of the show before go back to one shared text per block.
    d.compactTexts();
}

void setOriginalPostionForAllFixtures(DeskState &d)
{
    const int upper = d.dmxLevels.upper();
    const int last = std::min<int>(d.fixtureCount, upper);
    for (int f = 1; f <= last; ++f) {
        const int pan = d.fixturePanChannel[f];
        if (pan != 0 && pan >= 1 && pan <= upper)
            d.originalPanPosition[f] = d.dmxLevels[pan];
        const int tilt = d.fixtureTiltChannel[f];
        if (tilt != 0 && tilt >= 1 && tilt <= upper)
            d.originalTiltPosition[f] = d.dmxLevels[tilt];
    }
}

bool fileExists(const QString &path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo info(paths::resolve(path));
    return info.exists() && info.isFile();
}

void clearFixtureRoleChannels(DeskState &d, int32_t fixture)
{
    d.fixtureGoboRotChannel[fixture] = 0;
    d.fixtureShutterChannel[fixture] = 0;
    d.colorMixChannel[fixture] = false;
    d.fixturePanChannel[fixture] = 0;
    d.fixtureTiltChannel[fixture] = 0;
    d.fixtureTiltFineChannel[fixture] = 0;
    d.fixturePanFineChannel[fixture] = 0;
    d.fixtureDimmerChannel[fixture] = 0;
    d.fixtureFogChannel[fixture] = 0;
    d.fixtureHazeFanChannel[fixture] = 0;
}

} // namespace quill::tables
