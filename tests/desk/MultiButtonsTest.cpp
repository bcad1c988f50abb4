// Multi and auto-pilot lists as files: a saved multi read back field by field, an empty
// list as an empty file, a trailing part record left unread, a save that fails saying why,
// the names an operator may give, and the files a multi's members play.
#include "desk/model/MultiButtons.h"
#include "desk/model/SequenceListFile.h"
#include "support/CoreDeskFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace quill::test {
namespace {

// Exercises the multi-button list functions on real files under the fixture's program folder.
// Lists are built in memory, saved with writeList, then checked as raw bytes, through the seqlist
// decoder or through readList. The tests that expect a save to succeed first make the page folder,
// as writeList does not create it. The last two tests touch no files and check only the name,
// path, group and level rules.
class MultiButtonsTest : public CoreDeskFixture {
protected:
    // Sets just the name and page; a test that needs other fields sets them on the returned
    // record. An empty page stands for a hidden member.
    static std::shared_ptr<clsSequence> entry(const QString &name, const QString &page)
    {
        auto s = std::make_shared<clsSequence>();
        s->setTheName(name);
        s->setMyPage(page);
        return s;
    }
    // Builds the path only; neither the folder nor the file is created here.
    QString file(const QString &name) const
    {
        return programPath(QStringLiteral("Sequences/Show/Page 1/") + name);
    }
};

TEST_F(MultiButtonsTest, ASavedMultiReadsBackInOrderWithItsPagesAndKindZero)
{
    // "x" is never written: it only gives a path whose parent is the page folder, which mkpath
    // makes with any missing parents.
    QDir().mkpath(QFileInfo(file("x")).absolutePath());
    SequenceCollection members;
    members.append(entry(QStringLiteral("Wash"), QStringLiteral("Page 1")));
    auto spot = entry(QStringLiteral("Spot"), QStringLiteral("Page 2"));
    spot->setMySequenceType(99); // a member's own kind is never stored
    spot->setTimeBool(true);
    spot->setTheTime(2.5f);
    spot->setReleaseActive(true);
    members.append(spot);
    QString error;
    ASSERT_TRUE(multiButtons::writeList(file("Both.MUL"), members, false, &error)) << error.toStdString();

    // The raw bytes are checked before the read back, because a layout mistake shared by writer
    // and reader would cancel out in a round trip.
    const QByteArray bytes = readFile(file("Both.MUL"));
    ASSERT_EQ(bytes.size(), 2 * seqlist::kRecordSize);
    // Spot is the second record, so its fields start at 768. Seven bytes are compared, the six of
    // "Page 2" and one more, to catch the padding blank.
    EXPECT_EQ(bytes.mid(768 + 552, 7), QByteArray("Page 2 ")) << "page at 552, blank-padded";
    EXPECT_EQ(bytes.mid(768 + 702, 2), QByteArray("\xff\xff", 2)) << "timeBool";
    EXPECT_EQ(bytes.mid(768 + 712, 4), QByteArray(4, '\0')) << "kind 0";
    EXPECT_EQ(bytes.mid(768 + 512, 40), QByteArray(40, '\0')) << "reserved stays zero";

    SequenceCollection back;
    ASSERT_TRUE(multiButtons::readList(file("Both.MUL"), back, &error));
    // Must stop the test on a wrong count, since both entries are indexed next.
    ASSERT_EQ(back.count(), 2);
    const clsSequence &first = *back.entries()[0].record;
    const clsSequence &second = *back.entries()[1].record;
    EXPECT_EQ(first.theName(), QStringLiteral("Wash")) << "no fill blanks";
    EXPECT_EQ(first.myPage(), QStringLiteral("Page 1"));
    EXPECT_EQ(second.theName(), QStringLiteral("Spot"));
    EXPECT_EQ(second.myPage(), QStringLiteral("Page 2"));
    EXPECT_EQ(second.mySequenceType(), 0);
    EXPECT_TRUE(second.timeBool());
    EXPECT_FLOAT_EQ(second.theTime(), 2.5f);
    EXPECT_TRUE(second.releaseActive());
    // The line shows the name and the release flag; the 2.5 time set above does not appear in it.
    EXPECT_EQ(multiButtons::listLine(second), QStringLiteral("Spot  Release: True"));

    // The same list as hidden members: kind 99 in every record.
    ASSERT_TRUE(multiButtons::writeList(file("Look.MUL"), members, true, &error));
    // Decoded directly from the file, so the kind is compared as stored.
    for (const auto &r : seqlist::decodeSequenceList(readFile(file("Look.MUL"))))
        EXPECT_EQ(r.mySequenceType, seqlist::kHiddenMember);
}

TEST_F(MultiButtonsTest, AnEmptyListIsAnEmptyFileAndAMissingFileAnEmptyList)
{
    QDir().mkpath(QFileInfo(file("x")).absolutePath());
    QString error;
    ASSERT_TRUE(multiButtons::writeList(file("None.QTO"), SequenceCollection(), false, &error));
    EXPECT_TRUE(QFileInfo::exists(file("None.QTO")));
    EXPECT_EQ(QFileInfo(file("None.QTO")).size(), 0);
    SequenceCollection back;
    // The stale entry shows that a read replaces the collection's contents instead of adding to
    // them.
    back.append(entry(QStringLiteral("stale"), QString()));
    ASSERT_TRUE(multiButtons::readList(file("None.QTO"), back, &error));
    EXPECT_TRUE(back.isEmpty());
    back.append(entry(QStringLiteral("stale"), QString()));
    // A missing file still counts as a successful read, and it too clears the stale entry.
    ASSERT_TRUE(multiButtons::readList(file("Gone.QTO"), back, &error));
    EXPECT_TRUE(back.isEmpty());
}

TEST_F(MultiButtonsTest, ATrailingPartRecordIsNotRead)
{
    seqlist::SequenceListRecord r;
    r.name = QStringLiteral("Finale");
    r.page = QStringLiteral("Page 1");
    QByteArray bytes = seqlist::encodeSequenceList({r, r, r});
    // 700 bytes fall short of a 768-byte record, so 3 * 768 + 700 = 3004 bytes must count as 3
    // records, not 4.
    bytes.append(QByteArray(700, 'x'));
    writeFile(file("Three.QTO"), bytes);
    SequenceCollection back;
    QString error;
    ASSERT_TRUE(multiButtons::readList(file("Three.QTO"), back, &error));
    EXPECT_EQ(back.count(), 3);
}

TEST_F(MultiButtonsTest, ASaveThatCannotBeWrittenSaysWhyAndLeavesNoFile)
{
    // A page folder that does not exist: the temporary file cannot be made beside the target.
    const QString blocked = programPath(QStringLiteral("Sequences/Show/Gone/Both.MUL"));
    SequenceCollection members;
    members.append(entry(QStringLiteral("Wash"), QStringLiteral("Page 1")));
    QString error;
    EXPECT_FALSE(multiButtons::writeList(blocked, members, false, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(blocked));
}

TEST_F(MultiButtonsTest, NamesAreMadeSafeAndRefusedWhenBlankOrLeavingThePage)
{
    const struct {
        const char *typed;
        const char *name; // empty: refused
    } cases[] = {{"Finale", "Finale"}, {"  Finale  ", "Finale"}, {"a/b", "a+b"}, {"What?", "What&"}, {"", ""},
        {"   ", ""}, {"..", ""}, {".", ""}, {"../up", ""}, {"..\\up", ""}};
    for (const auto &c : cases) {
        // Declared afresh for each case, so a message from an earlier refusal cannot carry over.
        QString error;
        const QString got = multiButtons::safeButtonName(QString::fromUtf8(c.typed), &error);
        EXPECT_EQ(got, QString::fromUtf8(c.name)) << c.typed;
        // The message is set exactly when the returned name is empty, so a caller can test either
        // one.
        EXPECT_EQ(error.isEmpty(), !got.isEmpty()) << c.typed;
    }
}

TEST_F(MultiButtonsTest, MembersPlayFromTheirPageOrHiddenFromTheShowFolder)
{
    // The blanks around the name must be gone from the file name below.
    const auto onPage = entry(QStringLiteral(" Wash "), QStringLiteral("Page 2"));
    const auto hidden = entry(QStringLiteral("Look 3"), QString());
    EXPECT_EQ(multiButtons::memberRelativeFile(QStringLiteral("Show"), *onPage),
        QStringLiteral("Show\\Page 2\\Wash.QSQ"));
    EXPECT_EQ(multiButtons::memberRelativeFile(QStringLiteral("Show"), *hidden),
        QStringLiteral("Show\\Look 3.QSQ"));
    EXPECT_EQ(multiButtons::memberFullFile(QStringLiteral("/p/Sequences"), QStringLiteral("Show"), *hidden),
        QStringLiteral("/p/Sequences/Show/Look 3.QSQ"));
    // The multi's own group wins; a dimmer the page lacks starts the member at 100.
    EXPECT_EQ(multiButtons::memberGroup(2, 1), 2);
    // Group 0 means the multi has none, so the member's own group 1 is used.
    EXPECT_EQ(multiButtons::memberGroup(0, 1), 1);
    EXPECT_EQ(multiButtons::memberLevel(0, 3, 40), 100);
    EXPECT_EQ(multiButtons::memberLevel(2, 3, 40), 40);
    // Group 4 is beyond the page's 3 dimmers, so the 40 is ignored; group 2 above is within them
    // and keeps it.
    EXPECT_EQ(multiButtons::memberLevel(4, 3, 40), 100);
}

} // namespace
} // namespace quill::test
