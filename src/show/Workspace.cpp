#include "show/Workspace.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/TicksWhileWaiting.h"
#include "fixtures/Light_Editor.h"
#include "layout/fixture.h"
#include "platform/TopLevelPlacement.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/WindowPlacement.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <map>
#include <optional>

namespace quill::workspace {

using namespace layout;

namespace {

const QString kPlaybackWindow = QStringLiteral("frmPlayBackControl");
const QString kMainWindow = QStringLiteral("frmPlayBackManager");

// The windows the desk can load by name when a workspace lists one that is not loaded.
const std::map<QString, std::function<QWidget *()>> &factories()
{
    static const std::map<QString, std::function<QWidget *()>> f = {
        {QStringLiteral("Main"), [] { return static_cast<QWidget *>(&Main::instance()); }},
        {QStringLiteral("fixture"), [] { return static_cast<QWidget *>(&fixture::instance()); }},
        {QStringLiteral("Light_Editor"), [] { return static_cast<QWidget *>(&Light_Editor::instance()); }},
    };
    return f;
}

// The widget that carries a window's place: its frame inside the main window's workspace,
// or the window itself when it stands alone.
QWidget *placed(QWidget *w)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        return sub;
    return w;
}

bool isDeskWindow(QWidget *w)
{
    return w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()) != nullptr;
}

// The playback windows made so far, in registry order. A playback never shown has none, and
// none is made for it: a window made now would be hidden, which a workspace leaves out.
std::vector<QWidget *> playbackWindowsMade()
{
    std::vector<QWidget *> found;
    const frmPlayBackManager &manager = frmPlayBackManager::instance();
    for (int32_t i = 1; i < int32_t(manager.playbackWindows.size()); ++i) {
        if (frmPlayBackControl *p = manager.madeWindow(i))
            found.push_back(p);
    }
    return found;
}

// The window of the first playback in registry order that has none yet, made now; none
// when every playback has one.
QWidget *windowOfTheNextPlaybackWithout()
{
    const frmPlayBackManager &manager = frmPlayBackManager::instance();
    for (int32_t i = 1; i < int32_t(manager.playbackWindows.size()); ++i) {
        if (manager.playbackAt(i) && !manager.madeWindow(i))
            return manager.playbackWindow(i);
    }
    return nullptr;
}

std::vector<QWidget *> windowsNamed(const QString &name)
{
    if (name == kPlaybackWindow)
        return playbackWindowsMade();
    std::vector<QWidget *> found;
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget *w : all) {
        if (w->objectName() == name && isDeskWindow(w))
            found.push_back(w);
    }
    return found;
}

// A workspace saved on a bigger screen may place a window beyond this one. The window is
// brought whole onto the screen, by the rule of the desk's windows: inside the main window's
// workspace as the workspace keeps its windows, alone on its monitor as every top-level
// window is shown. The file's place stays the window's own (a later save writes it, for the
// bigger screen) until the window moves from where it was brought.
const char *const kStoredPlace = "quillWorkspaceStoredPlace";
const char *const kShownPlace = "quillWorkspaceShownPlace";

void bringOnScreen(QWidget &p, const QRect &storedTwips)
{
    const QRect wanted = p.geometry();
    if (auto *frame = qobject_cast<QMdiSubWindow *>(&p); frame && frame->mdiArea()) {
        const QRect room(QPoint(0, 0), frame->mdiArea()->viewport()->size());
        if (!room.contains(wanted))
            p.setGeometry(fitInto(wanted, room));
    } else if (p.isWindow()) {
        placeTopLevelWindow(p);
    }
    const bool moved = p.geometry() != wanted;
    p.setProperty(kStoredPlace, moved ? QVariant(storedTwips) : QVariant());
    p.setProperty(kShownPlace, moved ? QVariant(p.geometry()) : QVariant());
}

// The file's place of a window that stands where the workspace brought it.
std::optional<QRect> storedPlace(const QWidget &p)
{
    const QVariant shown = p.property(kShownPlace);
    if (!shown.isValid() || shown.toRect() != p.geometry())
        return std::nullopt;
    return p.property(kStoredPlace).toRect();
}

} // namespace

std::vector<QWidget *> loadedWindows()
{
    std::vector<QWidget *> list;
    for (const QString &name : knownWindowNames()) {
        for (QWidget *w : windowsNamed(name))
            list.push_back(w);
    }
    return list;
}

std::vector<WorkspaceRecord> collectWorkspace(
    const std::vector<QWidget *> &windows, const QString &showFileName)
{
    std::vector<WorkspaceRecord> records;
    for (QWidget *w : windows) {
        if (!w->isVisible())
            continue;
        const QWidget *p = placed(w);
        WorkspaceRecord r;
        const QRect place = storedPlace(*p).value_or(QRect(twips::fromPixels(p->x()),
            twips::fromPixels(p->y()), twips::fromPixels(p->width()), twips::fromPixels(p->height())));
        r.Top = place.y();
        r.Left = place.x();
        r.Height = place.height();
        r.Width = place.width();
        r.Name = w->objectName();
        r.Number = static_cast<int32_t>(records.size()) + 1;
        r.Show = showFileName;
        records.push_back(r);
    }
    return records;
}

void applyWorkspace(const std::vector<WorkspaceRecord> &records)
{
    auto pixels
        = [](int32_t place) { return static_cast<int>(basic::roundHalfEven(twips::inPixels(place))); };
    // The playback windows share one name: their records were written in registry order, so
    // each places the next of the windows made before the load, and a record beyond them the
    // window of the next playback that has none.
    std::vector<QPointer<QWidget>> playbackWindows;
    for (QWidget *w : playbackWindowsMade())
        playbackWindows.emplace_back(w);
    size_t playbackRecords = 0;
    for (const WorkspaceRecord &r : records) {
        // The main window frames the desk; a workspace never moves it.
        if (r.Name == kMainWindow)
            continue;
        std::vector<QWidget *> targets;
        if (r.Name == kPlaybackWindow) {
            QWidget *w = playbackRecords < playbackWindows.size() ? playbackWindows[playbackRecords].data()
                                                                  : windowOfTheNextPlaybackWithout();
            ++playbackRecords;
            if (!w)
                continue; // more records than playbacks
            targets.push_back(w);
        } else {
            targets = windowsNamed(r.Name);
        }
        if (targets.empty()) {
            const auto f = factories().find(r.Name);
            if (f == factories().end())
                continue; // a window this desk cannot load yet
            targets.push_back(f->second());
        }
        for (QWidget *w : targets) {
            w->show();
            QWidget *p = placed(w);
            p->move(pixels(r.Left), pixels(r.Top));
            p->resize(pixels(r.Width), pixels(r.Height));
            bringOnScreen(*p, QRect(r.Left, r.Top, r.Width, r.Height));
        }
    }
}

namespace {

FileDialogRequest workspaceDialog(const QString &title)
{
    FileDialogRequest request;
    request.title = title;
    request.folder = programFolder();
    request.filter = QStringLiteral("(*.QWS)|*.QWS");
    request.defaultExtension = QStringLiteral("*.QWS");
    request.fileName = QStringLiteral("Current Workspace");
    request.confirmOverwrite = true;
    return request;
}

QString workspacePath(const QString &answer)
{
    QString path = paths::toNative(answer);
    if (QFileInfo(path).isRelative())
        path = QDir(programFolder()).filePath(path);
    if (QFileInfo(path).suffix().compare(u"QWS", Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".QWS");
    return path;
}

} // namespace

void saveWorkspace()
{
    const std::optional<QString> answer
        = dialogs().saveFile(workspaceDialog(QStringLiteral("Save Workspace")));
    if (!answer || trimBlanks(*answer).isEmpty())
        return;
    const QByteArray bytes = encodeWorkspace(collectWorkspace(loadedWindows(), desk().showFileName));
    QString error;
    if (!writeAtomicallyTicking(workspacePath(*answer), bytes, &error))
        showMessage(QStringLiteral("Error saving Workspace ") + error);
}

void loadWorkspace()
{
    const std::optional<QString> answer
        = dialogs().openFile(workspaceDialog(QStringLiteral("Load Workspace")));
    if (!answer || trimBlanks(*answer).isEmpty())
        return;
    QByteArray bytes;
    QString error;
    std::vector<WorkspaceRecord> records;
    if (!safefile::readAll(paths::resolve(paths::toNative(*answer)), bytes, &error)
        || !decodeWorkspace(bytes, records, error)) {
        showMessage(QStringLiteral("Error loading Workspace ") + error);
        return;
    }
    applyWorkspace(records);
}

} // namespace quill::workspace
