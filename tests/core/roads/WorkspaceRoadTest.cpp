// A workspace file saved on the big screen (1920 x 1080) loaded on the road's screen with the
// panel's "Load Workspace": every window it names stands whole in the main window's
// workspace, at the file's place wherever that fits, and a save keeps the file's places
// until the operator moves a window.
#include "DeskArrangement.h"

#include "core/WorkspaceFile.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/Workspace.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

namespace quill::test {
namespace {

using workspace::WorkspaceRecord;

// Where the desk's windows stood on the big screen, in pixels of its workspace: the palette
// and the layout side by side, the panel across the whole width, the playback windows made
// smaller under the panel at the right.
struct Saved {
    const char *name;
    QRect place;
};
const Saved kBigScreen[] = {
    {"frmPalettes", {0, 0, 950, 540}},
    {"fixture", {958, 0, 953, 540}},
    {"Main", {0, 547, 1910, 130}},
    {"frmPlayBackControl", {1133, 680, 777, 310}},
};

QRect inTwips(const QRect &pixels)
{
    const int k = twips::kPerPixel;
    return {pixels.x() * k, pixels.y() * k, pixels.width() * k, pixels.height() * k};
}

QRect placeOf(const WorkspaceRecord &r)
{
    return {r.Left, r.Top, r.Width, r.Height};
}

class WorkspaceRoad : public DeskRoadFixture {
protected:
    // The panel's "Load Workspace" / "Save Workspace", the file named in its dialog.
    void load(const QString &path)
    {
        dialogs().clearRecord();
        dialogs().file(path);
        workspace::loadWorkspace();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs().messages().empty());
    }
    std::vector<WorkspaceRecord> saveAndRead(const QString &path)
    {
        dialogs().clearRecord();
        dialogs().file(path);
        workspace::saveWorkspace();
        std::vector<WorkspaceRecord> records;
        QString error;
        EXPECT_TRUE(workspace::decodeWorkspace(readFile(path), records, error)) << error.toStdString();
        return records;
    }
    // The frames the workspace names by the window's name.
    static std::vector<QMdiSubWindow *> framesNamed(const QString &name)
    {
        std::vector<QMdiSubWindow *> found;
        for (QMdiSubWindow *s : frmPlayBackManager::instance().workspace()->subWindowList()) {
            if (s->widget() && s->widget()->objectName() == name)
                found.push_back(s);
            else if (s->objectName() == name)
                found.push_back(s);
        }
        return found;
    }
};

TEST_F(WorkspaceRoad, AWorkspaceFromTheBigScreenStandsWholeAndASaveKeepsItsPlacesTillAWindowIsMoved)
{
    openDesk();
    std::vector<WorkspaceRecord> bigScreen;
    for (const Saved &s : kBigScreen) {
        WorkspaceRecord r;
        const QRect t = inTwips(s.place);
        r.Left = t.x();
        r.Top = t.y();
        r.Width = t.width();
        r.Height = t.height();
        r.Name = QLatin1String(s.name);
        r.Number = int32_t(bigScreen.size()) + 1;
        r.Show = QStringLiteral("Gig.QCF");
        bigScreen.push_back(r);
    }
    const QString saved = programPath(QStringLiteral("Big Screen.QWS"));
    writeFile(saved, workspace::encodeWorkspace(bigScreen));
    load(saved);

    const QRect room = frmPlayBackManager::instance().workspace()->viewport()->rect();
    for (const Saved &s : kBigScreen) {
        SCOPED_TRACE(s.name);
        const std::vector<QMdiSubWindow *> frames = framesNamed(QLatin1String(s.name));
        ASSERT_FALSE(frames.empty()) << "the workspace showed no such window";
        for (QMdiSubWindow *f : frames) {
            EXPECT_TRUE(f->isVisible());
            EXPECT_TRUE(room.contains(f->geometry()))
                << "cut off at " << f->x() << "," << f->y() << " " << f->width() << "x" << f->height();
            if (room.contains(s.place)) {
                EXPECT_EQ(f->geometry(), s.place) << "a place that fits is the file's";
            }
            // Its title bar (or its top edge) is on the screen, in reach of the mouse.
            const QPoint top = f->mapToGlobal(QPoint(f->width() / 2, 2));
            EXPECT_TRUE(QRect(QPoint(0, 0), roadScreenSize()).contains(top));
        }
    }

    // Saved again on this screen, nothing moved: the big screen's places, as they were.
    const QString again = programPath(QStringLiteral("Again.QWS"));
    for (const WorkspaceRecord &r : saveAndRead(again)) {
        for (const Saved &s : kBigScreen) {
            if (r.Name == QLatin1String(s.name)) {
                SCOPED_TRACE(s.name);
                EXPECT_EQ(placeOf(r), inTwips(s.place));
            }
        }
    }

    // The operator drags playback window 1 by its title bar: its new place is saved, the
    // others keep the file's.
    frmPlayBackControl *moved = frmPlayBackManager::instance().playbackWindows[1];
    ASSERT_NE(moved, nullptr);
    const QPoint grip(moved->width() / 2, moved->contentsMargins().top() / 2);
    const QPoint before = moved->pos();
    dragBy(*moved, grip, QPoint(-60, 40));
    ASSERT_NE(moved->pos(), before) << "the drag did not move the window";
    bool movedWritten = false;
    for (const WorkspaceRecord &r : saveAndRead(again)) {
        if (r.Name == QLatin1String("frmPlayBackControl") && !movedWritten) {
            movedWritten = true;
            EXPECT_EQ(placeOf(r), inTwips(moved->geometry())) << "the dragged window's place";
            continue;
        }
        for (const Saved &s : kBigScreen) {
            if (r.Name == QLatin1String(s.name)) {
                SCOPED_TRACE(s.name);
                EXPECT_EQ(placeOf(r), inTwips(s.place));
            }
        }
    }
    EXPECT_TRUE(movedWritten);
    saveWindowShot(
        &frmPlayBackManager::instance(), roadShotName(QStringLiteral("Workspace-from-the-big-screen")));
}

// Playback windows are made when their playback is shown: a save with two of the eight
// shown writes those two, makes no window for the others, and a load brings each of the two
// back to its own place.
TEST_F(WorkspaceRoad, ASaveWritesTheShownPlaybacksWindowsAndMakesNoOtherAndALoadBringsEachBack)
{
    openDesk();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    const auto windowsMade = [&manager] {
        std::vector<int32_t> made;
        for (int32_t i = 1; i <= manager.DocumentCount; ++i)
            if (manager.madeWindow(i))
                made.push_back(manager.playbackAt(i)->number);
        return made;
    };
    ASSERT_EQ(manager.DocumentCount, 8);
    ASSERT_TRUE(windowsMade().empty());
    const std::vector<std::pair<int32_t, QRect>> shown {{3, {10, 20, 500, 260}}, {6, {420, 300, 520, 280}}};
    // A playback window is its own frame in the workspace.
    std::vector<frmPlayBackControl *> frames;
    for (const auto &[number, place] : shown) {
        manager.showPlayback(number);
        frmPlayBackControl *w = manager.playbackWithNumber(number);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->mdiArea(), manager.workspace());
        w->setGeometry(place);
        frames.push_back(w);
    }
    QApplication::processEvents();
    ASSERT_EQ(windowsMade(), (std::vector<int32_t> {3, 6}));

    const QString path = programPath(QStringLiteral("Two Playbacks.QWS"));
    std::vector<QRect> written;
    for (const WorkspaceRecord &r : saveAndRead(path))
        if (r.Name == QLatin1String("frmPlayBackControl"))
            written.push_back(placeOf(r));
    EXPECT_EQ(windowsMade(), (std::vector<int32_t> {3, 6})) << "the save made a playback window";
    ASSERT_EQ(written.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(written[i], inTwips(frames[i]->geometry())) << "playback " << shown[i].first;

    for (frmPlayBackControl *f : frames)
        f->setGeometry(200, 200, 400, 200);
    load(path);
    EXPECT_EQ(windowsMade(), (std::vector<int32_t> {3, 6})) << "the load made a playback window";
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(shown[i].first);
        EXPECT_TRUE(frames[i]->isVisible());
        EXPECT_EQ(frames[i]->geometry(), shown[i].second) << "back at its own place";
    }
}

} // namespace
} // namespace quill::test
