/*
 * Fills the palette's shared button arrays with either the preset files that apply to the selected
 * fixtures or the live playbacks, then handles the presses and moves made on the page behind them.
 * A build clears the page, loads each button under its index, places it and only then shows it.
 * What a button acts on travels in its label's Tag, and the picture's tool tip ties a preset to
 * the events of the current step. Moving a preset spans several calls joined by movingPresetIndex:
 * mouse moves shift the button, and the next left press stores its place and ends the move.
 */
#include "palettes/PalettePresetPage.h"

#include "core/DeskSelection.h"
#include "palettes/PalettePresetButtons.h"
#include "palettes/PaletteWheelStrip.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/RecordCodec.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "palettes/PaletteCategoryPage.h"
#include "palettes/PaletteColourPicker.h"
#include "palettes/PaletteMenus.h"
#include "palettes/PaletteWing.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/PalettePanel.h"
#include "palettes/model/PresetFile.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"

#include <QAction>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>

namespace quill {

PalettePresetPage::PalettePresetPage(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
}

// ---- the preset page ----

void PalettePresetPage::buildPresetPage()
{
    // Three passes over the buttons: the first reads the files and gives the applying presets
    // their places in the rows, the second puts stored places over those, and the third draws the
    // faces and shows the result.
    DeskState &d = desk();
    // The window stays disabled until the build is over. A caught exception still reaches the line
    // that enables it, and when the build starts again the inner call does so before the outer one
    // returns.
    w_.setEnabled(false);
    // Each unreadable file's key and its line of the notice; a build that starts again
    // (after an empty file went) leaves the telling to the build that completes.
    std::vector<std::pair<QString, QString>> unreadable;
    try {
        w_.wing->showActiveWheels(QStringLiteral("palettes"));
        w_.categoryPage->flbPaleteHolder.refresh();
        w_.clearPageControls();
        const fixture &layout = fixture::instance();
        presetpage::Selection selection;
        // The count stops at one less than the layout's icons: 12 fixtures with 10 icons give 9.
        selection.fixtureCount = std::min<int32_t>(d.fixtureCount, layout.iconCount() - 1);
        selection.isSelected = [](int32_t f) { return deskSelection().isSelected(f); };
        // The bound is tested before the array is read, so a fixture past its end counts as one
        // that mixes no colour.
        selection.mixesColour
            = [&d](int32_t f) { return f <= d.colorMixChannel.upper() && d.colorMixChannel[f]; };
        const bool colorPage = w_.tabActive(w_.cmdColor);
        const int width = w_.presetButtons->pageWidthTwips();
        // The last button given a place in the row; 0 means none so far, and the first preset is
        // then placed from the design template, element 0.
        int32_t previous = 0;
        std::vector<int32_t> applying;
        // The key joins path, size and time written, so a file that changed since it was reported
        // is reported again. The key is only looked up here; it is stored when the notice is made,
        // so a build that is dropped halfway loses no report.
        const auto skip = [this, &unreadable](const QString &path, const QString &why) {
            const QFileInfo info(path);
            const QString key = path + u'|' + QString::number(info.size()) + u'|'
                + QString::number(info.lastModified().toMSecsSinceEpoch());
            if (!reportedPresetFiles_.contains(key))
                unreadable.push_back({key, info.fileName() + QStringLiteral(": ") + why});
        };
        // Button i stands for entry i - 1 of the file list. A file without a visible button still
        // uses up its index, so the later passes go by the indices in applying instead of
        // counting.
        for (int32_t i = 1; i <= int32_t(w_.categoryPage->flbPaleteHolder.entries.size()); ++i) {
            const QString path = QDir(w_.categoryPage->flbPaleteHolder.Path)
                                     .filePath(w_.categoryPage->flbPaleteHolder.entries[size_t(i - 1)]);
            QFile file(path);
            // A preset that recorded nothing is an empty file: it goes, and the page is
            // built again without it (a file that cannot go ends the build here).
            if (file.size() == 0) {
                if (QFile::remove(path)) {
                    // The inner call refreshes the file list and clears the page, so nothing of
                    // this pass may be used afterwards. Its unreadable files are gathered afresh
                    // by the inner build.
                    buildPresetPage();
                    return;
                }
                // A file that could not be removed is passed over: its button is not loaded, its
                // index stays out of applying, and the loop goes on with the next entry.
                continue;
            }
            // Loaded before the file is opened, so an unreadable file leaves a loaded element that
            // stays hidden, not a gap.
            w_.presetButtons->loadPresetButton(i);
            if (!file.open(QIODevice::ReadOnly)) {
                skip(path, file.errorString());
                continue;
            }
            // The page needs the trailer and the first record: a count past the records
            // the file holds reads what it holds.
            QString why;
            const std::optional<presetfile::PresetFile> preset
                = presetfile::decode(file.readAll(), &why, presetfile::CountRule::RecordsPresent);
            file.close();
            // A damaged file gets no button; the presets after it still do.
            if (!preset) {
                skip(path, why);
                continue;
            }
            if (!preset->records.empty())
                w_.presetButtons->presetChannelLabels[size_t(i)]
                    = trimBlanks(preset->records.front().channelName);
            const QString name = trimBlanks(preset->trailer.presetName);
            const QString visual = trimBlanks(preset->trailer.presetVisual);
            const bool applies
                = presetpage::presetApplies(trimBlanks(preset->trailer.fixtureList), name, selection);
            PresetLabel *label = w_.presetButtons->imgProperty[size_t(i)];
            PresetPicture *picture = w_.presetButtons->Image1[size_t(i)];
            PresetFrame *frame = w_.presetButtons->shapeHighLight[size_t(i)];
            // A preset that does not apply leaves previous alone and so takes no room: with files
            // 1, 2 and 3 of which 2 does not apply, button 3 is placed right after button 1.
            if (!applies) {
                frame->setFillStyle(0);
                label->hide();
                picture->hide();
                continue;
            }
            // The name is kept twice for different readers: updateCurrentActivePalettePreset
            // compares the picture's tool tip with event names, while the stored place and
            // applyPresetOfButton use the label's Tag. The caption holds the visual instead, so it
            // cannot serve as the name.
            label->setToolTip(name);
            picture->setToolTip(name);
            label->Tag = name;
            label->setEnabled(true);
            picture->setEnabled(true);
            frame->setFillStyle(1);
            const PresetLabel *before = w_.presetButtons->imgProperty[size_t(previous)];
            const presetpage::Place at = previous == 0
                ? presetpage::firstPresetPlace(
                    {before->Left(), before->Top()}, before->Width(), width, colorPage)
                : presetpage::nextInRow({before->Left(), before->Top()}, before->Width(), width);
            w_.presetButtons->placePresetButton(i, at.left, at.top);
            // The caption draws the face once the button stands in its place.
            QSignalBlocker quiet(label);
            // With the label's signals blocked, the new caption does not draw the face yet;
            // applyButtonFace does that in the last pass, after any stored place has been set.
            label->setCaption(visual);
            previous = i;
            applying.push_back(i);
        }
        // Stored places: a moved button leaves its slot in the row empty.
        for (const int32_t i : applying) {
            // This needs a pass of its own, because the row rule reads the place of the button
            // before. Moving a button during the first pass would pull all the following ones
            // along with it.
            float top = 0;
            float left = 0;
            if (!readPresetPosition(w_.presetButtons->imgProperty[size_t(i)]->Tag, top, left))
                continue;
            PresetLabel *label = w_.presetButtons->imgProperty[size_t(i)];
            // Each axis is taken by itself, and only when above 0. A stored top of 1200 with a
            // left of 0 changes the height and keeps the left the row gave.
            if (top > 0) {
                label->setTop(int(top));
                w_.presetButtons->Image1[size_t(i)]->setTop(int(top));
                // The fraction is cut off before the inset is taken, so label, picture and frame
                // start from the same whole twip.
                w_.presetButtons->shapeHighLight[size_t(i)]->setTop(int(top) - presetpage::kStoredFrameInset);
            }
            if (left > 0) {
                label->setLeft(int(left));
                w_.presetButtons->Image1[size_t(i)]->setLeft(int(left));
                w_.presetButtons->shapeHighLight[size_t(i)]->setLeft(
                    int(left) - presetpage::kStoredFrameInset);
            }
        }
        for (const int32_t i : applying) {
            w_.presetButtons->applyButtonFace(i);
            // applyButtonFace decides whether the picture shows; the label appears only when it
            // does not, so the two never cover each other.
            if (w_.presetButtons->Image1[size_t(i)]->isHidden())
                w_.presetButtons->imgProperty[size_t(i)]->show();
            w_.presetButtons->shapeHighLight[size_t(i)]->show();
        }
        w_.presetButtons->setupCreateButton(
            QStringLiteral("Create New  Preset"), w_.presetButtons->imgCreateNew());
        // The Color page's colour picture stands beside the create-new button.
        if (colorPage)
            w_.colourPicker->drawColorPicker();
        // Needs the tool tips and frames of the first pass, since it finds the presets of the step
        // by them.
        updateCurrentActivePalettePreset();
        w_.presetButtons->drawPresetLabels();
        if (!w_.tabActive(w_.cmdMisc2)) {
            // The order matters: the names for the open tab come first, the values are then read
            // for those names, and showing the strip draws both.
            w_.wheelStrip->setupWheelsForCategory();
            w_.wheelStrip->updateWheelTags();
            w_.wheelStrip->showWheelStrip(true);
        }
        w_.fitPagePlane();
    } catch (const std::exception &) {
        // The buttons built so far stay.
    }
    w_.setEnabled(true);
    // Files already reported add no line, so opening the page again with the same damaged files
    // ends here without a notice.
    if (unreadable.empty())
        return;
    QStringList lines;
    for (const auto &[key, line] : unreadable) {
        reportedPresetFiles_.insert(key);
        lines.push_back(line);
    }
    notices::report(QStringLiteral("These preset files could not be read and have no button on the page:\n")
        + lines.join(u'\n'));
}

bool PalettePresetPage::readPresetPosition(const QString &presetName, float &top, float &left) const
{
    // The file is chosen by program folder, show and active palette. savePresetPosition passes the
    // same three, so a place is found again only while they match.
    return presetpage::readPresetPosition(
        presetpage::pageSettingsFile(programFolder(), desk().showFileName, w_.paletteCurrentlyActive),
        presetName, top, left);
}

void PalettePresetPage::savePresetPosition(const QString &presetName)
{
    // The place comes from the button that movingPresetIndex names, whatever presetName says, so
    // the index must still be set when this is called.
    if (!w_.presetButtons->presetButtonLoaded(w_.presetButtons->movingPresetIndex))
        return;
    const PresetLabel *label = w_.presetButtons->imgProperty[size_t(w_.presetButtons->movingPresetIndex)];
    presetpage::savePresetPosition(
        presetpage::pageSettingsFile(programFolder(), desk().showFileName, w_.paletteCurrentlyActive),
        presetName, float(label->Top()), float(label->Left()));
}

void PalettePresetPage::enablePresetButtons(bool enabled)
{
    // Starts at 1, which leaves the create-new button as it is, and steps over the gaps a page may
    // have.
    for (int32_t i = 1; i <= w_.presetButtons->presetButtonUpper(); ++i) {
        if (!w_.presetButtons->presetButtonLoaded(i))
            continue;
        w_.presetButtons->imgProperty[size_t(i)]->setEnabled(enabled);
        w_.presetButtons->Image1[size_t(i)]->setEnabled(enabled);
    }
}

void PalettePresetPage::snapToPresetGrid(float x, float y, float step)
{
    // The result goes into the shared dragLeft and dragTop, which Form_MouseMove reads straight
    // after the call.
    w_.presetButtons->dragLeft = float(presetpage::snapToGrid(x, step));
    w_.presetButtons->dragTop = float(presetpage::snapToGrid(y, step));
}

void PalettePresetPage::updateCurrentActivePalettePreset()
{
    if (!w_.presetButtons->inProgrammingMode())
        return;
    if (!(w_.tabActive(w_.cmdPosition) || w_.tabActive(w_.cmdFunction) || w_.tabActive(w_.cmdBeam)
            || w_.tabActive(w_.cmdGobo) || w_.tabActive(w_.cmdColor)))
        return;
    try {
        for (int32_t i = 1; i <= w_.presetButtons->presetButtonUpper(); ++i) {
            if (!w_.presetButtons->presetButtonLoaded(i))
                continue;
            PresetFrame *frame = w_.presetButtons->shapeHighLight[size_t(i)];
            // Takes back the marks of an earlier step: a frame in neither the resting nor the
            // chosen colour returns to rest, while a chosen one is kept.
            if (frame->BorderColor() != PresetFrame::kRest && frame->BorderColor() != PresetFrame::kChosen)
                frame->setBorder(PresetFrame::kRest, 3);
        }
        auto &manager = frmPlayBackManager::instance();
        const int32_t current = desk().currentPlayback;
        const std::shared_ptr<EventCollection> events = manager.getMyEventCollection(current);
        // Without events the frames have already been reset, so no preset stays marked.
        if (!events)
            return;
        const int32_t step = manager.returnCurrentStep(int16_t(current));
        for (const std::shared_ptr<clsEvent> &e : *events) {
            if (!e || e->eventStepNumber != step)
                continue;
            // Every button with the event's name is marked, a chosen one included. That one loses
            // its chosen colour, and goes to rest on a later call once the step no longer holds
            // it.
            for (int32_t i = 1; i <= w_.presetButtons->presetButtonUpper(); ++i)
                if (w_.presetButtons->presetButtonLoaded(i)
                    && w_.presetButtons->Image1[size_t(i)]->toolTip() == e->eventName)
                    w_.presetButtons->shapeHighLight[size_t(i)]->setBorder(PresetFrame::kInCurrentStep, 4);
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Updateing Preset Display on Palette: ") + describeError(e));
    }
}

void PalettePresetPage::showLivePlaybackButtons()
{
    w_.clearPageControls();
    std::vector<clsLivePlayback> live;
    frmPlayBackManager::instance().returnLivePlaybacks(live);
    for (size_t k = 0; k < live.size(); ++k) {
        const auto i = static_cast<int32_t>(k + 1);
        w_.presetButtons->loadPresetButton(i);
        // The place follows from the loaded button before, so each button must be placed before
        // the next one is loaded.
        const presetpage::Place at = w_.presetButtons->nextButtonPlace(i);
        w_.presetButtons->placePresetButton(i, at.left, at.top);
        w_.presetButtons->Image1[size_t(i)]->setEnabled(true);
        w_.presetButtons->shapeHighLight[size_t(i)]->show();
        PresetLabel *label = w_.presetButtons->imgProperty[size_t(i)];
        // clearLivePresets relies on both values: it reads the playback's number from the Tag and
        // looks for an altered playback by the caption.
        label->Tag = QString::number(live[k].myPlaybackNumber);
        label->setCaption(live[k].myPlaybackName);
        label->setToolTip(live[k].myPlaybackName);
        label->show();
    }
    w_.presetButtons->shapeHighLight[0]->show();
    w_.presetButtons->imgProperty[0]->hide();
    bool mode = w_.liveMode;
    w_.setLiveMode(mode);
    w_.fitPagePlane();
}

void PalettePresetPage::clearLivePresets(int32_t index, bool all)
{
    auto &manager = frmPlayBackManager::instance();
    try {
        const int32_t first = all ? 1 : index;
        const int32_t last = all ? w_.presetButtons->presetButtonUpper() : index;
        for (int32_t i = first; i <= last; ++i) {
            // Index 0 is passed over, so the create-new button is never taken for a playback.
            if (!w_.presetButtons->presetButtonLoaded(i) || i < 1)
                continue;
            const PresetLabel *label = w_.presetButtons->imgProperty[size_t(i)];
            // An altered playback of the show is sent again and kept; a live one goes.
            if (manager.refreshAlteredPlayback(label->caption()))
                continue;
            const int32_t number = label->Tag.toInt();
            manager.clearSequenceInChaser(int16_t(number));
            manager.hidePlayback(number);
        }
        manager.refreshVisiblePlaybacks();
        // Playback 1 becomes the current one whatever the loop did, even when no button was
        // cleared.
        desk().currentPlayback = 1;
        manager.UpdateMainDisplay(1);
        w_.categoryPage->cmdMisc4_Click();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Clearing Live Presets:") + describeError(e));
    }
}

void PalettePresetPage::applyPresetOfButton(int32_t index, const QString &aliasName)
{
    if (!w_.presetButtons->presetButtonLoaded(index))
        return;
    auto &manager = frmPlayBackManager::instance();
    int32_t current = desk().currentPlayback;
    // The playback gets its alias and page name before the preset is run on it.
    manager.setPlaybackAlias(aliasName, current, w_.presetButtons->activePageName);
    QString name = w_.presetButtons->imgProperty[size_t(index)]->Tag;
    int32_t noOverride = -1;
    bool noWhiteAmber = false;
    w_.myPaletteCls().executePreset(name, noOverride, noWhiteAmber);
    // The current playback is read from the desk again, so a change made by the calls above is
    // followed.
    manager.pressRecordInLiveMode(desk().currentPlayback);
}

void PalettePresetPage::Form_MouseDown(int button, int, float x, float y)
{
    constexpr int kRightButton = 2;
    const bool livePage = w_.tabActive(w_.cmdMisc4);
    if (button == kRightButton && !livePage)
        layout::openGroupsMenu(QCursor::pos());
    if (button != presetpage::kLeftButton)
        return;
    // One entry per line of the fixture list, each the alias of its fixture.
    const QList<QAction *> old = w_.menus->clkFixtureList->actions();
    // The menu's first action stays and the rest are deleted, which also takes them out of the
    // menu. The list is a copy, so deleting does not disturb the loop.
    for (int k = 1; k < old.size(); ++k)
        delete old[k];
    const FixtureList &list = FixtureList::instance();
    const DeskState &d = desk();
    // Both limits hold: 12 rows with 10 fixtures give 10 items. Each item captures its own k by
    // value, since the menu is used after the loop has ended.
    for (int k = 1; k <= list.rowCount() && k <= d.fixtureCount; ++k) {
        QAction *item = w_.menus->clkFixtureList->addAction(d.fixtureAlias[k]);
        item->setObjectName(QStringLiteral("clkFixture"));
        connect(item, &QAction::triggered, this, [this, k] { w_.menus->clkFixture_Click(k); });
    }
    // A left press during a move only drops the button: the place is saved while the index still
    // names it, then the index is cleared. Returning here keeps the fixture menu closed.
    if (w_.presetButtons->movingPresetIndex > 0) {
        enablePresetButtons(true);
        if (w_.presetButtons->presetButtonLoaded(w_.presetButtons->movingPresetIndex))
            savePresetPosition(
                w_.presetButtons->imgProperty[size_t(w_.presetButtons->movingPresetIndex)]->Tag);
        w_.presetButtons->movingPresetIndex = 0;
        return;
    }
    // The window's lowest fifth offers the fixture list (y in twips of the page shown).
    const int shownY = int(y) - twips::fromPixels(w_.pageArea->verticalScrollBar()->value());
    (void)x;
    if (!livePage && shownY > 0.8 * twips::fromPixels(w_.height()))
        w_.popUpMenu(w_.menus->clkFixtureList);
}

void PalettePresetPage::Form_MouseMove(int, int, float x, float y)
{
    palettePanel().ShowMouse();
    // Moves the button only while a move is in hand and its element is still loaded.
    if (w_.presetButtons->movingPresetIndex > 0
        && w_.presetButtons->presetButtonLoaded(w_.presetButtons->movingPresetIndex)) {
        snapToPresetGrid(x, y, 0.05f);
        const auto i = size_t(w_.presetButtons->movingPresetIndex);
        w_.presetButtons->imgProperty[i]->moveTo(
            int(w_.presetButtons->dragLeft), int(w_.presetButtons->dragTop));
        w_.presetButtons->Image1[i]->moveTo(int(w_.presetButtons->dragLeft), int(w_.presetButtons->dragTop));
        // The frame keeps its inset up and to the left, so it goes on surrounding the label and
        // picture as they move.
        w_.presetButtons->shapeHighLight[i]->moveTo(int(w_.presetButtons->dragLeft) - presetpage::kFrameInset,
            int(w_.presetButtons->dragTop) - presetpage::kFrameInset);
    }
    const QPoint bar = w_.pageArea->verticalScrollBar()->mapTo(&w_, QPoint(0, 0));
    // Puts the point that routeMouseWheelToStrip tests just inside the scroll bar's corner, away
    // from the on-screen wheel it was last set on. The added 1 matters because that test is strict
    // on every side.
    w_.localX = twips::fromPixels(bar.x()) + 1;
    w_.localY = twips::fromPixels(bar.y()) + 1;
}

} // namespace quill
