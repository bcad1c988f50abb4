/*
 * Turns window records into the bytes of a workspace file and back. The encoder puts a record's
 * fields one after another and the decoder reads them in the same order, so a change to one
 * sequence needs the same change in the other and in the layout constants. The decoder learns from
 * the last record how many to restore and hands the list over once all of those have passed their
 * checks.
 */
#include "core/WorkspaceFile.h"

#include "core/RecordCodec.h"

namespace quill::workspace {

using namespace layout;

namespace {

// Both limits are inclusive. A height or width may be 0 but not negative, while a position may go
// down to -kMaxTwips, as for a window left of or above the main screen.
bool inBounds(int32_t v, bool size)
{
    return v <= kMaxTwips && v >= (size ? 0 : -kMaxTwips);
}

} // namespace

const QStringList &knownWindowNames()
{
    static const QStringList names = {QStringLiteral("frmPlayBackManager"), QStringLiteral("Main"),
        QStringLiteral("frmTop"), QStringLiteral("fixture"), QStringLiteral("frmPalettes"),
        QStringLiteral("FixtureList"), QStringLiteral("frmSequenceShortcuts"),
        QStringLiteral("frmPlayBackControl"), QStringLiteral("Shortcuts"), QStringLiteral("ShortcutsDefined"),
        QStringLiteral("Submaster"), QStringLiteral("frmStrobe"), QStringLiteral("frmFogControl"),
        QStringLiteral("ShapeGeneratorWin"), QStringLiteral("BeatDetect"), QStringLiteral("frmVeskoMatrix"),
        QStringLiteral("frmTimeLine"), QStringLiteral("ovixVisualizerForm"),
        QStringLiteral("frmDmxOutDisplay"), QStringLiteral("frmDmxInput"), QStringLiteral("frmRGBEditor"),
        QStringLiteral("frmSequenceWizard"), QStringLiteral("frmShowPresetData"),
        QStringLiteral("frmMediaPlayer"), QStringLiteral("frmFixtureProperties"),
        QStringLiteral("Light_Editor"), QStringLiteral("Options")};
    return names;
}

// Numbers are written as given, so the caller must count them 1, 2, 3 to the end: if the last of
// three records carries 2, decodeWorkspace returns just the first two.
QByteArray encodeWorkspace(const std::vector<WorkspaceRecord> &records)
{
    ByteWriter w(static_cast<qsizetype>(records.size()) * kRecordSize);
    for (const WorkspaceRecord &r : records) {
        w.putI32(r.Top);
        w.putI32(r.Left);
        w.putI32(r.Height);
        w.putI32(r.Width);
        w.putFixed(trimBlanks(r.Name), kNameWidth);
        w.putI32(r.Number);
        w.putFixed(trimBlanks(r.Show), kShowWidth);
        w.putZeros(4);
        w.putZeros(kReserved2Width);
    }
    return w.take();
}

bool decodeWorkspace(const QByteArray &bytes, std::vector<WorkspaceRecord> &out, QString &error)
{
    out.clear();
    if (bytes.size() % kRecordSize != 0) {
        error = QStringLiteral("The file is not a workspace: its length is no whole number of records");
        return false;
    }
    const qsizetype present = bytes.size() / kRecordSize;
    // Zero bytes pass the length test and mean a workspace without windows; returning here also
    // keeps the offset below from going negative.
    if (present == 0)
        return true;
    // With three records present this reads at byte 2 * 379 + 66 = 824.
    const int32_t count = ByteReader(bytes, (present - 1) * kRecordSize + kNumber).i32();
    if (count < 0 || count > present) {
        error = QStringLiteral("The workspace lists %1 windows but holds %2 records").arg(count).arg(present);
        return false;
    }
    std::vector<WorkspaceRecord> records;
    for (int32_t i = 0; i < count; ++i) {
        ByteReader r(bytes, qsizetype(i) * kRecordSize, qsizetype(i + 1) * kRecordSize);
        WorkspaceRecord rec;
        rec.Top = r.i32();
        rec.Left = r.i32();
        rec.Height = r.i32();
        rec.Width = r.i32();
        rec.Name = r.fixed(kNameWidth);
        rec.Number = r.i32();
        rec.Show = r.fixed(kShowWidth);
        if (!knownWindowNames().contains(rec.Name)) {
            error = QStringLiteral("Record %1 names no window of the desk: %2").arg(i + 1).arg(rec.Name);
            return false;
        }
        if (!inBounds(rec.Top, false) || !inBounds(rec.Left, false) || !inBounds(rec.Height, true)
            || !inBounds(rec.Width, true)) {
            error = QStringLiteral("Record %1 places its window outside any screen").arg(i + 1);
            return false;
        }
        records.push_back(std::move(rec));
    }
    // A failure above leaves out empty, because the checked records reach it only here.
    out = std::move(records);
    return true;
}

} // namespace quill::workspace
