#include "show/Workspace.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/SafeFile.h"
#include "cuelist/frmPlayBackControl.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/Light_Editor.h"
#include "layout/fixture.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <functional>
#include <map>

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

std::vector<QWidget *> windowsNamed(const QString &name)
{
    std::vector<QWidget *> found;
    if (name == kPlaybackWindow) {
        for (const auto &p : frmPlayBackManager::instance().playbackWindows) {
            if (p)
                found.push_back(p.data());
        }
        return found;
    }
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget *w : all) {
        if (w->objectName() == name && isDeskWindow(w))
            found.push_back(w);
    }
    return found;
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
        r.Top = twips::fromPixels(p->y());
        r.Left = twips::fromPixels(p->x());
        r.Height = twips::fromPixels(p->height());
        r.Width = twips::fromPixels(p->width());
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
    for (const WorkspaceRecord &r : records) {
        // The main window frames the desk; a workspace never moves it.
        if (r.Name == kMainWindow)
            continue;
        std::vector<QWidget *> targets = windowsNamed(r.Name);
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
    if (!safefile::writeAtomically(workspacePath(*answer), bytes, &error))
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
