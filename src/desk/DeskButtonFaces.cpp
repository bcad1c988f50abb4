// The desk buttons' faces and their other inputs: the face drawn from the button's state,
// bindings and timer, the wing lights that follow it, the playbacks brought in line with
// the pressed buttons, the mouse-down with its bump behaviour, double clicks and arrow keys,
// the scene list of a playing button, and the binding lookups the labels and menus use.
#include "desk/DeskButtonFaces.h"

#include "desk/frmSequenceShortcuts.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "desk/DeskButton.h"
#include "desk/model/ButtonFace.h"
#include "desk/model/ButtonTimers.h"
#include "desk/model/DeskPages.h"
#include "desk/model/PageSettings.h"
#include "desk/model/ShortcutBindings.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"

#include <QActionGroup>
#include <QDir>
#include <QMenu>
#include <QTimer>

namespace quill {

namespace {

// A button's sequence as the playbacks name it, below the Sequences folder.
QString loadedName(const QString &page, const QString &name)
{
    return desk().currentShowName + QLatin1Char('\\') + page.trimmed() + QLatin1Char('\\') + name.trimmed()
        + QStringLiteral(".QSQ");
}

} // namespace

// ---------------------------------------------------------------------------------------
// Faces
// ---------------------------------------------------------------------------------------

DeskButtonFaces::DeskButtonFaces(frmSequenceShortcuts &desk)
    : desk_(desk)
{
}

bool DeskButtonFaces::isButtonTimerActive(const QString &name, const QString &page) const
{
    // The shown page's marks are read once per change of the file, not once per face.
    if (page == desk_.currentPage)
        return desk_.buttonTimers->hasTimerMark(name);
    return ButtonTimers(ButtonTimers::fileOfShow(desk().currentShowName))
        .activeButtons(page)
        .contains(name.toLower());
}

buttonFace::Inputs DeskButtonFaces::faceInputs(int32_t index, bool fading) const
{
    const DeskButton *b = desk_.cmdSequence[size_t(index)];
    buttonFace::Inputs in;
    in.name = b->toolTip();
    in.state = b->tag;
    in.fading = fading;
    // A key an older file binds by its character shows as the key it is ("Key:F1").
    in.assignment
        = shortcutBindings::currentKeyName(desk_.keyBindings->getMyKeyboardShortcut(index, QString()));
    if (desk_.controlWingEnabled())
        in.wingLabel = buttonFace::wingKeyLabel(in.assignment);
    in.timerActive = isButtonTimerActive(in.name, desk_.currentPage);
    in.nameWidth = b->nameWidthTwips(in.name.trimmed());
    in.lineHeight = b->lineHeightTwips();
    in.width = twips::fromPixels(b->width());
    in.scaleWidth = in.width;
    in.height = twips::fromPixels(b->height());
    return in;
}

void DeskButtonFaces::drawButtonFace(int32_t index, bool fading, const QString &)
{
    if (index < 0 || index >= int32_t(desk_.cmdSequence.size()))
        return;
    DeskButton *b = desk_.cmdSequence[size_t(index)];
    if (desk_.controlWingEnabled() && desk_.isVisible()) {
        // The wing key bound to the button shows whether it plays. The light follows the
        // button's MIDI binding even when a key is bound to it as well.
        const QString midi
            = shortcutBindings::midiBinding(desk().currentShowName, desk_.currentPage, b->toolTip());
        if (const auto light = buttonFace::wingLight(midi, b->tag)) {
            if (light->on)
                MIDIEngine::sendWingNoteOn(1, light->note, light->velocity);
            else
                MIDIEngine::sendWingNoteOff(1, light->note, 0);
        }
    }
    b->setFace(b->face(), fading, QString());
    b->setFaceLayout(buttonFace::layOut(faceInputs(index, fading)));
}

void DeskButtonFaces::refreshCurrentlyPlaying()
{
    auto &manager = frmPlayBackManager::instance();
    QStringList ended;
    for (const SequenceCollection::Entry &e : desk_.shortcutCollection.entries()) {
        const clsSequence &record = *e.record;
        int32_t n = 0;
        if (!manager.returnIfFilenameIsLoaded(loadedName(record.myPage(), record.theName()), n)) {
            // Its sequence plays nowhere any more (a fade-out ended that no release saw, as
            // when the page was shown again while it faded): the button is no longer
            // pressed, and its next press registers it afresh with its new playback.
            ended << e.key;
            continue;
        }
        if (n > 0)
            manager.refreshPlaybackChannels(n);
        if (desk_.controlWingEnabled() && record.myPage() == desk_.currentPage) {
            const double group = basic::val(record.myButtonGroup());
            MIDIEngine::sendWingNoteOn(1, int32_t(basic::roundHalfEven((group - 1) * 5 + 52)), 127);
        }
    }
    for (const QString &key : ended)
        desk_.shortcutCollection.remove(key);
    desk_.buttonPress->colourPageTabs();
    // The desk's own list of pressed sequences follows the playbacks too, and the faces
    // of the page show what now plays.
    for (frmSequenceShortcuts::PressedButton &b : desk_.pressedButtons) {
        int32_t n = 0;
        b.playback = manager.returnIfFilenameIsLoaded(b.sequenceFile, n) ? n : 0;
    }
    desk_.refreshPage();
}

// ---------------------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------------------

int32_t DeskButtonFaces::returnButtonIndexForGroup(int32_t theGroup) const
{
    return desk_.cueList->groupHighlightIndex(theGroup);
}

// ---------------------------------------------------------------------------------------
// Input handlers
// ---------------------------------------------------------------------------------------

bool DeskButtonFaces::isBumpButton(const QString &name) const
{
    if (desk().currentShowName.isEmpty() || desk_.currentPage.isEmpty())
        return false;
    return PageSettings::ofPage(desk().currentShowName, desk_.currentPage).isBump(name);
}

void DeskButtonFaces::cmdSequence_MouseDown(int32_t index, int32_t button, int32_t shift, double x, double y)
{
    if (desk_.buttonMoves->movingButtonIndex > 0)
        return;
    try {
        desk_.lastButtonName = desk_.buttonName(index);
        desk_.lastButtonIndex = index;
        if (button == 1) {
            desk_.buttonMoves->heldButton_ = index;
            desk_.buttonMoves->holdTicks_ = 0;
            desk_.buttonMoves->buttonTimer->start();
        } else if (button == 2) {
            desk_.buttonMoves->heldButton_ = 0;
            desk_.buttonMoves->holdTicks_ = 0;
            desk_.buttonMoves->buttonTimer->stop();
        }
        // A bump button plays while the mouse button is held on it: it goes on here and
        // the release that follows lets it go again. The dispatch ends the hold, so a bump
        // button is never lifted to be moved.
        if (index > 0 && isBumpButton(desk_.lastButtonName)
            && !desk_.buttonState(index).endsWith(QStringLiteral("on")))
            desk_.buttonPress->cmdSequence_MouseUp(index, button, shift, x, y);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in Sequence Button Event. Error Description:") + describeError(e));
    }
}

void DeskButtonFaces::cmdSequence_DblClick(int32_t index)
{
    try {
        // The double click stands in for the second press of a bump button.
        if (index > 0 && isBumpButton(desk_.lastButtonName)
            && !desk_.buttonState(index).endsWith(QStringLiteral("on")))
            desk_.buttonPress->cmdSequence_MouseUp(index, 1, 0, 0, 0);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral(" Error in Sequence Button Event. Error Description:") + describeError(e));
    }
}

void DeskButtonFaces::cmdSequence_KeyDown(int32_t index, int32_t keyCode, int32_t)
{
    if (index <= 0 || index >= int32_t(desk_.cmdSequence.size()))
        return;
    int32_t playback = 0;
    if (frmPlayBackManager::instance().returnIfFilenameIsLoaded(
            loadedName(desk_.currentPage, desk_.buttonName(index)), playback))
        stepPlaybackFromKey(keyCode, playback);
}

void DeskButtonFaces::stepPlaybackFromKey(int32_t keyCode, int32_t playback)
{
    if (playback <= 0)
        return;
    auto &manager = frmPlayBackManager::instance();
    switch (keyCode) {
    case 37: // Left
        manager.stepBackWards(int16_t(playback));
        break;
    case 38: // Up: GO, and the playback runs on by itself
        manager.playLoadedSequence(int16_t(playback), false, true, false);
        break;
    case 39: // Right
        manager.StepFoward(int16_t(playback));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------
// The scene list of a playing button
// ---------------------------------------------------------------------------------------

void DeskButtonFaces::fillSceneList(int32_t playback)
{
    if (!cmdSceneList) {
        cmdSceneList = new QMenu(QStringLiteral("cmdSceneList"), &desk_);
        cmdSceneList->setObjectName(QStringLiteral("cmdSceneList"));
    }
    cmdSceneList->clear();
    const auto &manager = frmPlayBackManager::instance();
    QStringList names;
    int32_t current = 0;
    // A step that cannot be read still gets its place in the list, so that positions stay
    // the step numbers.
    try {
        const int32_t steps = manager.getMaxSteps(playback);
        for (int32_t s = 1; s <= steps; ++s) {
            try {
                names << manager.getSceneName(playback, s);
            } catch (const std::exception &) {
                names << QString();
            }
        }
        current = manager.returnCurrentStep(int16_t(playback));
    } catch (const std::exception &) {
    }
    const buttonFace::SceneList list = buttonFace::sceneList(names, current);
    auto *choice = new QActionGroup(cmdSceneList);
    for (qsizetype i = 0; i < list.captions.size(); ++i) {
        QAction *a = cmdSceneList->addAction(list.captions[i]);
        const int32_t position = int32_t(i) + 1;
        a->setObjectName(QStringLiteral("cmdSceneList_%1").arg(position));
        if (list.captions[i] != buttonFace::kGoPause) {
            a->setCheckable(true);
            a->setChecked(position == list.checked);
            choice->addAction(a);
        }
        const QString caption = list.captions[i];
        QObject::connect(a, &QAction::triggered, &desk_,
            [this, position, caption] { cmdSceneList_ItemClick(position, caption); });
    }
}

void DeskButtonFaces::showSceneList(int32_t index)
{
    if (!cmdSceneList || index <= 0 || index >= int32_t(desk_.cmdSequence.size()))
        return;
    const QPoint at = desk_.cmdSequence[size_t(index)]->pos()
        + QPoint(twips::toPixelsRounded(20.0), twips::toPixelsRounded(750.0));
    cmdSceneList->popup(desk_.mapToGlobal(at));
}

void DeskButtonFaces::hideSceneList()
{
    if (cmdSceneList)
        cmdSceneList->hide();
}

void DeskButtonFaces::cmdSceneList_ItemClick(int32_t position, const QString &caption)
{
    hideSceneList();
    auto &manager = frmPlayBackManager::instance();
    const int32_t playback = desk().currentPlayback;
    if (caption == buttonFace::kGoPause) {
        try {
            manager.setChaseMode(int16_t(playback), 1, false);
        } catch (const std::exception &) {
        }
        try {
            manager.setPause(playback, false);
        } catch (const std::exception &) {
        }
        return;
    }
    try {
        manager.fadeFromCurrentOverride(int16_t(playback), position, 0);
    } catch (const std::exception &) {
    }
    try {
        manager.setChaseMode(int16_t(playback), 0, false);
    } catch (const std::exception &) {
    }
}

} // namespace quill
