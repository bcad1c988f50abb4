/*
 * Converts between a SequenceCollection and the records of a list file, and works out names,
 * paths, groups and levels for a multi's members. writeList() and readList() mirror each other
 * field by field, except that the kind is set from hidden on writing and the index is counted anew
 * on reading. The other functions keep no state: memberFullFile() builds on memberRelativeFile(),
 * and the group memberGroup() picks can be passed to memberLevel().
 */
#include "desk/model/MultiButtons.h"

#include "core/SafeFile.h"
#include "core/miscGlobalFunctions.h"
#include "desk/model/ButtonCommands.h"
#include "desk/model/SequenceListFile.h"
#include "engine/model/TicksWhileWaiting.h"

#include <QDir>
#include <QFileInfo>

namespace quill::multiButtons {

bool writeList(const QString &path, const SequenceCollection &list, bool hidden, QString *error)
{
    std::vector<seqlist::SequenceListRecord> records;
    records.reserve(size_t(list.count()));
    for (const SequenceCollection::Entry &e : list.entries()) {
        const clsSequence &s = *e.record;
        seqlist::SequenceListRecord r;
        r.name = s.theName();
        r.page = s.myPage();
        r.timeBool = s.timeBool();
        r.theTime = s.theTime();
        r.beatBool = s.beatBool();
        r.theBeat = s.theBeat();
        r.releaseActive = s.releaseActive();
        // The entry's own kind is never stored: a multi made from pressed buttons holds
        // buttons of pages even when one of them was a hidden member of another multi.
        r.mySequenceType = hidden ? seqlist::kHiddenMember : 0;
        records.push_back(std::move(r));
    }
    return writeAtomicallyTicking(path, seqlist::encodeSequenceList(records), error);
}

bool readList(const QString &path, SequenceCollection &list, QString *error)
{
    // Cleared before the first return, so no entry of an earlier list survives a missing or
    // unreadable file.
    list.clear();
    if (!QFileInfo::exists(path))
        return true;
    QByteArray bytes;
    if (!safefile::readAll(path, bytes, error))
        return false;
    for (const seqlist::SequenceListRecord &r : seqlist::decodeSequenceList(bytes)) {
        auto s = std::make_shared<clsSequence>();
        s->setTheName(r.name.trimmed());
        s->setMyPage(r.page.trimmed());
        s->setBeatBool(r.beatBool);
        s->setTheBeat(r.theBeat);
        s->setTimeBool(r.timeBool);
        s->setTheTime(r.theTime);
        s->setReleaseActive(r.releaseActive);
        s->setMySequenceType(r.mySequenceType);
        // Indexes count from 1; the count is taken before the append, so the first entry gets 0 +
        // 1.
        s->setMyIndex(list.count() + 1);
        list.append(s);
    }
    return true;
}

QString listLine(const clsSequence &entry)
{
    return entry.theName().trimmed() + QStringLiteral("  Release: ")
        + (entry.releaseActive() ? QStringLiteral("True") : QStringLiteral("False"));
}

QString safeButtonName(const QString &typed, QString *error)
{
    QString name = typed;
    name = miscGlobalFunctions::makeSafeFileName(name);
    // The check runs on the cleaned name, while the error text quotes what was typed. "." is
    // refused by itself, as in a path it means the folder it stands in.
    if (!ButtonCommands::isSafeName(name) || name == u".") {
        if (error)
            *error = ButtonCommands::unsafeNameText(typed);
        return {};
    }
    return name;
}

QString memberRelativeFile(const QString &show, const clsSequence &member)
{
    const QString page = member.myPage().trimmed();
    const QString name = member.theName().trimmed() + QStringLiteral(".QSQ");
    // Show "MyShow", page "Page1" and name "Intro" give "MyShow\Page1\Intro.QSQ"; with a blank
    // page, "MyShow\Intro.QSQ".
    if (page.isEmpty())
        return show + QLatin1Char('\\') + name;
    return show + QLatin1Char('\\') + page + QLatin1Char('\\') + name;
}

QString memberFullFile(const QString &sequencesFolder, const QString &show, const clsSequence &member)
{
    QString relative = memberRelativeFile(show, member);
    // QDir takes "/" on every platform, while outside Windows a backslash is an ordinary character
    // of a name.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(sequencesFolder).filePath(relative);
}

int32_t memberGroup(int32_t multiGroup, int32_t memberOwnGroup)
{
    // Multi group 3 with own group 5 gives 3; multi group 0 gives 5.
    return multiGroup > 0 ? multiGroup : memberOwnGroup;
}

int32_t memberLevel(int32_t group, int32_t shownGroups, int32_t dimmerValue)
{
    // With 8 shown groups, group 8 gets dimmerValue unchanged and group 9 gets 100.
    if (group <= 0 || group > shownGroups)
        return 100;
    return dimmerValue;
}

} // namespace quill::multiButtons
