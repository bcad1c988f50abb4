/*
 * Keeps a list of button steps that runs round in a loop and decides when the next step is due, by
 * elapsed time or by counted beats. stepDue is the polled check and recieveBeat counts the beats;
 * beginStep then picks the item, takeItemLength puts its length into the boxes, and stepClicked
 * restarts the timed step. The boxes are text read anew at each check, so an edit counts at once.
 * Positions are 1-based, the vector is 0-based.
 */
#include "desk/model/AutoPilot.h"

#include "core/BasicNumbers.h"

namespace quill {

namespace {

// A single-precision number as a box shows it: "1", "2.5".
QString singleText(float v)
{
    // Seven digits hide the float's rounding: 0.1f widened to double shows as "0.1", not
    // "0.1000000015".
    return QString::number(double(v), 'g', 7);
}

} // namespace

double AutoPilot::minutes() const
{
    return basic::val(txtTime);
}

std::optional<double> AutoPilot::beats() const
{
    bool ok = false;
    // The whole text must be a number: "32 beats" gives none here, while minutes() would take a
    // leading number.
    const double n = txtBeats.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

void AutoPilot::start(int64_t nowMs)
{
    running_ = true;
    autoPilotIndex = 1;
    // With two minutes in the box, the first step is due one minute after the start.
    lastStepTick = nowMs - kStartBackdateMs;
    lastBeatTick = nowMs;
}

bool AutoPilot::beatsSilent(int64_t nowMs, bool active) const
{
    return active && running_ && beatsChosen() && nowMs - lastBeatTick > kBeatSilenceMs;
}

bool AutoPilot::stepDue(int64_t nowMs, bool active) const
{
    if (!active)
        return false;
    // Whole milliseconds of 64 bits are exact in a double far beyond any run of the desk.
    const bool timeUp = minutes() * 60000.0 + double(lastStepTick) <= double(nowMs);
    const std::optional<double> n = beats();
    // Due as soon as the count reaches the box, at beat 32 for "32"; recieveBeat answers true only
    // from beat 33.
    const bool beatsReached = n && *n <= double(beatCount);
    return (beatsReached && beatsChosen()) || (timeUp && timeChosen());
}

bool AutoPilot::recieveBeat()
{
    ++beatCount;
    const std::optional<double> n = beats();
    if (!n || !(*n < double(beatCount)) || !beatsChosen())
        return false;
    checkPeriodMs_ = kBeatPeriodMs;
    return true;
}

const clsSequence *AutoPilot::beginStep(int32_t position)
{
    beatCount = 0;
    const int32_t count = int32_t(autoPilotCollection.size());
    // With three items, 3 is followed by 1. An empty list also gives 1, which the range check
    // below turns into nullptr.
    if (position == 0)
        autoPilotIndex = autoPilotIndex + 1 <= count ? autoPilotIndex + 1 : 1;
    else
        autoPilotIndex = position;
    if (autoPilotIndex < 1 || autoPilotIndex > count)
        return nullptr;
    // Points into the vector, so it holds only until the list is changed.
    return &autoPilotCollection[size_t(autoPilotIndex - 1)];
}

void AutoPilot::takeItemLength(const clsSequence &item)
{
    // Time wins when both flags are set; with neither, boxes and unit stay as they are.
    if (item.timeBool()) {
        txtTime = singleText(item.theTime());
        selectAutoPilotUnit(true);
    } else if (item.beatBool()) {
        txtBeats = singleText(item.theBeat());
        selectAutoPilotUnit(false);
    }
}

void AutoPilot::stepClicked(bool released, int64_t nowMs)
{
    if (released)
        lastStepTick = nowMs;
}

void AutoPilot::storeAutoPilotStepLength(bool isTime)
{
    // The index can lie outside the list, as before the first step or after beginStep refused a
    // position.
    if (autoPilotCollection.empty() || autoPilotIndex < 1
        || autoPilotIndex > int32_t(autoPilotCollection.size()))
        return;
    clsSequence &item = autoPilotCollection[size_t(autoPilotIndex - 1)];
    if (isTime)
        item.setTheTime(float(basic::val(txtTime)));
    else
        item.setTheBeat(float(basic::val(txtBeats)));
}

bool AutoPilot::removeAutoPilotItem(int32_t position)
{
    if (position < 1 || position > int32_t(autoPilotCollection.size()))
        return false;
    autoPilotCollection.erase(autoPilotCollection.begin() + (position - 1));
    return true;
}

void AutoPilot::insertAutoPilotItem(int32_t after, const clsSequence &item)
{
    const int32_t count = int32_t(autoPilotCollection.size());
    // In a list of three, after = 2 makes the new item the third. A current index of 3 then
    // becomes 4, still the same item.
    const int32_t at = after >= 1 && after <= count ? after : count;
    autoPilotCollection.insert(autoPilotCollection.begin() + at, item);
    if (at < autoPilotIndex)
        ++autoPilotIndex;
    // The items behind the new one have moved, so all are numbered again.
    for (size_t i = 0; i < autoPilotCollection.size(); ++i)
        autoPilotCollection[i].setMyIndex(int32_t(i) + 1);
}

QString AutoPilot::listLine(const clsSequence &item)
{
    return item.theName().trimmed() + QStringLiteral("  Release: ")
        + (item.releaseActive() ? QStringLiteral("True") : QStringLiteral("False"));
}

void AutoPilot::setList(const std::vector<seqlist::SequenceListRecord> &records)
{
    autoPilotCollection.clear();
    autoPilotCollection.reserve(records.size());
    for (const seqlist::SequenceListRecord &r : records) {
        clsSequence item;
        item.setTheName(r.name);
        item.setMyPage(r.page);
        item.setBeatBool(r.beatBool);
        item.setTheBeat(r.theBeat);
        item.setTimeBool(r.timeBool);
        item.setTheTime(r.theTime);
        item.setReleaseActive(r.releaseActive);
        // The size is read before push_back, hence + 1 for the first item to get 1.
        item.setMyIndex(int32_t(autoPilotCollection.size()) + 1);
        autoPilotCollection.push_back(item);
    }
}

std::vector<QString> AutoPilot::listLines() const
{
    std::vector<QString> lines;
    lines.reserve(autoPilotCollection.size());
    for (const clsSequence &item : autoPilotCollection)
        lines.push_back(listLine(item));
    return lines;
}

} // namespace quill
