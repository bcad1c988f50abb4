#include "cuelist/model/SequenceReaddressing.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "cuelist/model/SequenceFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <vector>

namespace quill::cuelist {

namespace {

struct PendingFile {
    QString path;
    QByteArray original;
    QByteArray moved;
};

void checkRange(const ChannelMove &m)
{
    const int32_t count = m.newEnd - m.newStart + 1;
    const auto inUniverse = [](int32_t first, int32_t last) {
        return first >= 1 && last <= DeskState::kUniverseSize && first <= last;
    };
    if (count < 1 || !inUniverse(m.newStart, m.newEnd) || !inUniverse(m.oldStart, m.oldStart + count - 1))
        throw DeskError(QStringLiteral("The sequences cannot be re-addressed: the channels %1 to %2 moved to "
                                       "%3 to %4 do not lie within one universe")
                            .arg(m.oldStart)
                            .arg(m.oldStart + count - 1)
                            .arg(m.newStart)
                            .arg(m.newEnd));
    if (m.universe < 1 || m.universe > DeskState::kMaxUniverses)
        throw DeskError(QStringLiteral("The sequences cannot be re-addressed: universe %1 does not exist")
                            .arg(m.universe));
}

// Every sequence file anywhere under the show folder, in a fixed order. The show folder
// itself holds the hidden members of multi buttons and, in shows older than the desk's
// pages, the buttons themselves (a desk that gets its first page copies them and leaves
// them there); the page folders hold the buttons; and a sequence the operator keeps in a
// folder of his own is loaded from there. Each of them drives channels when it plays.
// The extension is matched without regard to case: stored names mix ".QSQ" and ".qsq".
QStringList sequenceFilesOf(const QString &showFolder)
{
    QStringList files;
    if (!QDir(showFolder).exists())
        return files;
    QDirIterator it(showFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        if (entry.suffix().compare(u"qsq", Qt::CaseInsensitive) == 0)
            files.append(entry.filePath());
    }
    files.sort();
    return files;
}

} // namespace

int readdressSequenceFolder(const QString &showFolder, const ChannelMove &move)
{
    checkRange(move);
    const int32_t count = move.newEnd - move.newStart + 1;

    // Every file is read, checked and moved in memory before the first one is written, so
    // a damaged file refuses the whole move instead of leaving the show half moved.
    std::vector<PendingFile> pending;
    for (const QString &path : sequenceFilesOf(showFolder)) {
        PendingFile p;
        p.path = path;
        QString error;
        if (!safefile::readAll(path, p.original, &error))
            throw DeskError(QStringLiteral("The sequence file %1 cannot be read: %2").arg(path, error));
        const SequenceResult<SequenceShape> shape = decodeSequenceShape(p.original);
        if (!shape)
            throw DeskError(
                QStringLiteral("The sequence file %1 is not a sequence file: %2").arg(path, shape.error));
        if (move.universe > shape.value->universeCount)
            continue;
        p.moved = p.original;
        try {
            moveBlockLevels(p.moved, *shape.value, move.universe, move.oldStart, move.newStart, count);
        } catch (const FormatError &e) {
            throw DeskError(
                QStringLiteral("The sequence file %1 cannot be re-addressed: %2").arg(path, e.description()));
        }
        if (p.moved != p.original)
            pending.push_back(std::move(p));
    }

    for (size_t i = 0; i < pending.size(); ++i) {
        QString error;
        if (safefile::writeAtomically(pending[i].path, pending[i].moved, &error))
            continue;
        // Put back what was already rewritten: the show is then as it was before the move.
        for (size_t j = 0; j < i; ++j)
            safefile::writeAtomically(pending[j].path, pending[j].original);
        throw DeskError(
            QStringLiteral("The sequence file %1 cannot be written: %2").arg(pending[i].path, error));
    }
    return static_cast<int>(pending.size());
}

int readdressShowSequences(const ChannelMove &move)
{
    const QString show = desk().currentShowName;
    if (show.isEmpty()) {
        // Without a name the folder would be "Sequences\" itself, whose sub-folders are
        // other shows; the range is still checked so a bad move is refused alike.
        checkRange(move);
        return 0;
    }
    return readdressSequenceFolder(paths::inProgramFolder(QStringLiteral("Sequences\\") + show), move);
}

} // namespace quill::cuelist
