// The control palette's adjust slider under a pressed preset button, and the pop-up menus
// of its pages: the preset button's menu, the Groups page's menu, the Tab Menu of the
// User 3 tab and the fixture list of the page's background; with the commands behind them
// (a new preset from the current look, regenerating the presets, deleting, re-saving and
// editing a preset, moving and resetting the button places).
#include "palettes/frmPalettes.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/PathHelper.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/sequenceProperties.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "layout/fixture.h"
#include "layout/frmFixtureList.h"
#include "palettes/PaletteButton.h"
#include "palettes/PaletteCategoryPage.h"
#include "palettes/PaletteEffectPages.h"
#include "palettes/PalettePanel.h"
#include "palettes/PalettePresetPage.h"
#include "palettes/PresetFile.h"
#include "palettes/frmAddPreset.h"
#include "palettes/frmShowPresetData.h"
#include "platform/ButtonPlus.h"
#include "platform/DialogService.h"
#include "platform/ProgramFolder.h"
#include "platform/Slider.h"
#include "platform/Twips.h"
#include "show/Formontop.h"
#include "show/frmWorkingDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

namespace quill {
namespace {

// Places are worked out in twips and turned into pixels only here, just before they go to a
// widget.
int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

// The label starts hidden and belongs to its parent widget. showPresetAdjustSlider later fills,
// places and shows it.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(paletteFont(8.25, true));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->hide();
    return label;
}

// The menu owns the action, so no caller has to delete it. The object name is set separately
// because the caption is free display text.
QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

// The dialog writes into the palette's category and reopens the page of its category.
frmAddPreset &addPresetDialog(frmPalettes &palette)
{
    // There is one shared dialog, so the engine and the page opener are set anew before each use.
    // The opener holds the palette by reference, so the palette has to live as long as the dialog
    // may call it. A page name outside the seven listed opens nothing.
    frmAddPreset &dialog = frmAddPreset::instance();
    dialog.setPaletteEngine(&palette.myPaletteCls());
    dialog.setPageOpener([&palette](const QString &page) {
        if (page == u"position")
            palette.categoryPage->cmdPosition_Click();
        else if (page == u"color")
            palette.categoryPage->cmdColor_Click();
        else if (page == u"gobo")
            palette.categoryPage->cmdGobo_Click();
        else if (page == u"beam")
            palette.categoryPage->cmdBeam_Click();
        else if (page == u"rotation")
            palette.categoryPage->cmdRotation_Click();
        else if (page == u"shutter")
            palette.categoryPage->cmdShutter_Click();
        else if (page == u"function")
            palette.categoryPage->cmdFunction_Click();
    });
    return dialog;
}

} // namespace

// BEGIN adjust slider members
void frmPalettes::loadOffsetEditor()
{
    // The previous editor goes first, so that the new box and up-down always land at index 1, the
    // index wired into the connections below and read by the slider code.
    unloadOffsetEditor();
    auto *box = new QLineEdit(pagePlane);
    box->setObjectName(QStringLiteral("txtOffsetValue"));
    box->setMaxLength(3);
    box->hide();
    auto *upDown = new OffsetUpDown(pagePlane);
    upDown->buddy = box;
    connect(upDown, &OffsetUpDown::UpClick, this, [this] { udOffset_UpClick(1); });
    connect(upDown, &OffsetUpDown::DownClick, this, [this] { udOffset_DownClick(1); });
    txtOffsetValue.push_back(box);
    udOffset.push_back(upDown);
}

// Removes the editors but keeps element 0, the template. The loops test before they decrement:
// with two elements, i is 2, passes the test and becomes 1 in the body, then 1 > 1 fails and
// element 0 is never touched. With the template alone the body does not run.
void frmPalettes::unloadOffsetEditor()
{
    for (size_t i = udOffset.size(); i-- > 1;) {
        udOffset[i]->hide();
        // deleteLater leaves the widget alive until the event loop runs again. Cutting its
        // connections now keeps a late click on the old arrows from acting on the new editor at
        // index 1.
        udOffset[i]->disconnect(this);
        udOffset[i]->deleteLater();
    }
    for (size_t i = txtOffsetValue.size(); i-- > 1;) {
        txtOffsetValue[i]->hide();
        txtOffsetValue[i]->deleteLater();
    }
    // Only pointers are dropped here; the widgets were handed to deleteLater above.
    // createPaletteMenus must have put the templates in first, or element 0 would be null.
    udOffset.resize(1);
    txtOffsetValue.resize(1);
}

// Opens the adjust slider for one preset button: a new offset editor gets the preset's value
// range, then the slider copies the editor's limits and value. The Position page has no such
// slider, and an index without a loaded button is ignored.
void frmPalettes::showPresetAdjustSlider(int32_t index)
{
    if (tabActive(cmdPosition) || !presetButtonLoaded(index))
        return;
    loadOffsetEditor();
    OffsetUpDown *upDown = udOffset[1];
    QLineEdit *box = txtOffsetValue[1];
    upDown->setEnabled(true);
    // The Tag is the link back to the button: udOffset_DownClick reads the index from it to find
    // the preset to run.
    upDown->Tag = QString::number(index);
    box->setProperty("Tag", QString::number(index));

    const PresetLabel *label = imgProperty[size_t(index)];
    QString name = label->Tag;
    const fixture &layout = fixture::instance();
    // The range depends on the fixtures selected in the layout. The check against iconCount keeps
    // an unknown fixture number from reading past the end of Flable.
    const std::optional<clsMinMax> range = presetpage::mouseWheelProperties(myPaletteCls(), name,
        [&layout](int32_t f) { return f < layout.iconCount() && layout.Flable[size_t(f)].isSelected(); });
    const clsMinMax r = range.value_or(clsMinMax {});
    // The limits are taken over only when they are at least one step apart. With min 0 and MAX 255
    // they are set; with min equal to MAX, or no range found and equal defaults, the up-down keeps
    // the limits it was created with and the box stays empty.
    if (r.MAX - r.min >= 1) {
        upDown->setMaximum(r.MAX);
        upDown->setMinimum(r.min);
        box->setText(QString::number(upDown->value()));
    }

    // Under the button's label, the percentage under it and the preset's name beside that.
    constexpr int kSliderWidth = 1320;
    constexpr int kSliderHeight = 450;
    // The label's place is measured from the palette, while the slider is a child of the page
    // plane, so the plane's own top is taken off below. At 15 twips to the pixel, the slider is 88
    // by 30 pixels.
    const int top = label->Top() + label->Height();
    vsldrAdjust->setGeometry(
        px(label->Left()), px(top - kPagePlaneTopTwips), px(kSliderWidth), px(kSliderHeight));
    lblPercentage->adjustSize();
    // Qt's bottom() is the last row inside the widget. A slider at y 100 with height 30 ends at
    // 129, so the percentage starts at 130, directly beneath it.
    lblPercentage->move(vsldrAdjust->x(), vsldrAdjust->geometry().bottom() + 1);
    {
        // Taking over the range and value must not look like a move by the operator: with signals
        // blocked, opening the slider does not itself run the preset.
        QSignalBlocker quiet(vsldrAdjust);
        vsldrAdjust->setMinMax(upDown->minimum(), upDown->maximum());
        vsldrAdjust->setValueTo(upDown->value());
    }
    vsldrAdjust->setProperty("Tag", QString::number(index));
    lblPercentage->setText(
        presetpage::percentText(vsldrAdjust->Value(), vsldrAdjust->Min(), vsldrAdjust->Max()));
    lblPercentage->adjustSize();
    lblPropertyName->setText(name);
    lblPropertyName->adjustSize();
    // right() is the last column inside the label, so adding 6 leaves five free pixels: a label
    // from 100 to 139 puts the name at 145.
    lblPropertyName->move(lblPercentage->geometry().right() + 6, lblPercentage->y());
    for (QWidget *w : {static_cast<QWidget *>(vsldrAdjust), static_cast<QWidget *>(lblPercentage),
             static_cast<QWidget *>(lblPropertyName)}) {
        w->show();
        // These three widgets are made once, and siblings added to the plane later stack above
        // them. Raising them on each opening keeps them from being covered.
        w->raise();
    }
    fitPagePlane();
}

// Both arrows share one handler, because it applies the value the up-down holds now and does not
// need to know the direction.
void frmPalettes::udOffset_UpClick(int32_t index)
{
    udOffset_DownClick(index);
}

// Applies the editor's value to the button named in its Tag. Index 0 is the template and is
// refused, as is an index past the end.
void frmPalettes::udOffset_DownClick(int32_t index)
{
    if (index < 1 || size_t(index) >= udOffset.size())
        return;
    const int32_t k = udOffset[size_t(index)]->Tag.toInt();
    // Shape shortcuts do not run a preset file. Their offset goes to the effect pages by button
    // index, before the check for a loaded preset button, which therefore does not apply to them.
    if (myPaletteCls().currentTypeName == u"ShapeShortCuts") {
        palettePanel().wizardPlaying();
        effectPages->applyShapeOffset(k);
        return;
    }
    if (!presetButtonLoaded(k))
        return;
    // The name and the value are handed over as local copies, so the button's own Tag stays as it
    // is whatever the engine does with them.
    QString name = imgProperty[size_t(k)]->Tag;
    int32_t value = udOffset[size_t(index)]->value();
    bool noWhiteAmber = false;
    myPaletteCls().executePreset(name, value, noWhiteAmber);
}

// Carries a slider move to the preset: the position goes into the up-down, and udOffset_DownClick
// reads it back from there and runs the preset. Fewer than two elements means only the template
// exists and no editor is open.
void frmPalettes::vsldrAdjust_Scroll()
{
    if (udOffset.size() < 2)
        return;
    // sliderPosition: while a drag is under way, the value may not have caught up yet.
    const int32_t value = vsldrAdjust->sliderPosition();
    {
        // The up-down only holds the value here; its own arrows are not pressed.
        QSignalBlocker quiet(udOffset[1]);
        udOffset[1]->setValue(value);
    }
    // This has to follow setValue above, since the handler takes its value from the up-down and
    // would otherwise apply the previous one.
    udOffset_DownClick(1);
    lblPercentage->setText(presetpage::percentText(value, vsldrAdjust->Min(), vsldrAdjust->Max()));
    lblPercentage->adjustSize();
    // The percentage changes width as it goes from, say, 9% to 100%, so the name beside it is
    // moved each time.
    lblPropertyName->move(lblPercentage->geometry().right() + 6, lblPercentage->y());
}

// Keeps the slider's top left corner, measured within the palette in twips, plus one. A slider at
// x 100 gives 1501 at 15 twips to the pixel.
void frmPalettes::vsldrAdjust_Dragging()
{
    const QPoint at = vsldrAdjust->mapTo(this, QPoint(0, 0));
    localX = twips::fromPixels(at.x()) + 1;
    localY = twips::fromPixels(at.y()) + 1;
}

// Ends the adjustment on screen only. The editor at index 1 stays loaded until unloadOffsetEditor
// runs, which happens at the latest when the next slider is opened.
void frmPalettes::vsldrAdjust_DragEnd()
{
    vsldrAdjust->hide();
    lblPercentage->hide();
    lblPropertyName->hide();
    drawPresetLabels();
}
// END adjust slider members

// BEGIN palette menu members
void frmPalettes::createPaletteMenus()
{
    // Meant to run once, after pagePlane exists and before any slider is opened: it appends the
    // template editors, which must be element 0, and makes the menus that are reused for every
    // later pop-up.
    vsldrAdjust = new Slider(Qt::Horizontal, pagePlane);
    vsldrAdjust->setObjectName(QStringLiteral("vsldrAdjust"));
    vsldrAdjust->setFocusPolicy(Qt::NoFocus);
    vsldrAdjust->hide();
    lblPercentage = makeLabel(pagePlane, "lblPercentage", QStringLiteral("100%"));
    lblPropertyName = makeLabel(pagePlane, "lblPropertyName", QString());
    connect(vsldrAdjust, &Slider::Scroll, this, &frmPalettes::vsldrAdjust_Scroll);
    connect(vsldrAdjust, &QSlider::sliderMoved, this, &frmPalettes::vsldrAdjust_Dragging);
    connect(vsldrAdjust, &Slider::PointerOver, this, &frmPalettes::vsldrAdjust_Dragging);
    connect(vsldrAdjust, &Slider::DragEnd, this, &frmPalettes::vsldrAdjust_DragEnd);
    // A click beside the handle or a key moves it as a drag does.
    connect(vsldrAdjust, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // Qt sends actionTriggered before the new value is set, so the step is only noted here and
        // carried out when valueChanged follows. A drag is left out because it already arrives
        // through Scroll.
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            adjustStepPending_ = true;
    });
    // valueChanged also comes from drags and from code that sets the value. The flag lets only a
    // noted step through, and clearing it first makes one step run the preset once.
    connect(vsldrAdjust, &QAbstractSlider::valueChanged, this, [this] {
        if (!adjustStepPending_)
            return;
        adjustStepPending_ = false;
        vsldrAdjust_Scroll();
    });
    // Element 0 of the offset editor: the template, never shown.
    udOffset.push_back(new OffsetUpDown(pagePlane));
    txtOffsetValue.push_back(new QLineEdit(pagePlane));
    txtOffsetValue[0]->setObjectName(QStringLiteral("txtOffsetValue"));
    txtOffsetValue[0]->hide();

    clkPresetMenuButton = new QMenu(QStringLiteral("Preset Menu Button"), this);
    clkPresetMenuButton->setObjectName(QStringLiteral("clkPresetMenuButton"));
    clkDeletePreset = addItem(clkPresetMenuButton, "clkDeletePreset", QStringLiteral("Delete Preset"));
    clkPresetCurrentLook = addItem(
        clkPresetMenuButton, "clkPresetCurrentLook", QStringLiteral("Re-Save Preset USING Current Look"));
    clkChangePresetrepresetation = addItem(clkPresetMenuButton, "clkChangePresetrepresetation",
        QStringLiteral("Change/Edit  Preset Representation"));
    clkCreateButtonFromPreset = addItem(
        clkPresetMenuButton, "clkCreateButtonFromPreset", QStringLiteral("Create Button From This Preset"));
    clkMovePresetPosition
        = addItem(clkPresetMenuButton, "clkMovePresetPosition", QStringLiteral("Move Preset Position"));
    clkResetPresetPositions = addItem(
        clkPresetMenuButton, "clkResetPresetPositions", QStringLiteral("Reset Preset Button Positions"));
    clkRegenPresets = addItem(clkPresetMenuButton, "clkRegenPresets",
        QStringLiteral("Auto Regenerate All Presets from Fixture Profile Information"));
    clkPresetMenuButton->addSeparator();
    clkShowPresetDataList
        = addItem(clkPresetMenuButton, "clkShowPresetDataList", QStringLiteral("Show Preset Data List"));
    clkShowPresetDataList->setCheckable(true);
    updateSequences = addItem(clkPresetMenuButton, "updateSequences",
        QStringLiteral("Re-Create all assigned Sequences With updated Palete Preset information"));
    connect(clkDeletePreset, &QAction::triggered, this, &frmPalettes::clkDeletePreset_Click);
    connect(clkPresetCurrentLook, &QAction::triggered, this, &frmPalettes::clkPresetCurrentLook_Click);
    connect(clkChangePresetrepresetation, &QAction::triggered, this,
        &frmPalettes::clkChangePresetrepresetation_Click);
    connect(
        clkCreateButtonFromPreset, &QAction::triggered, this, &frmPalettes::clkCreateButtonFromPreset_Click);
    connect(clkMovePresetPosition, &QAction::triggered, this, &frmPalettes::clkMovePresetPosition_Click);
    connect(clkResetPresetPositions, &QAction::triggered, this, &frmPalettes::clkResetPresetPositions_Click);
    connect(clkRegenPresets, &QAction::triggered, this, &frmPalettes::clkCreatePalettesFiles_Click);
    // The entry keeps its tick itself: the command reads it as it was before the choice.
    connect(clkShowPresetDataList, &QAction::triggered, this, [this] {
        // Qt has already flipped the tick when triggered arrives. Choosing an unticked entry ticks
        // it, this line unticks it again, and the command then sees it unticked, opens the list
        // and sets the tick.
        clkShowPresetDataList->setChecked(!clkShowPresetDataList->isChecked());
        clkShowPresetDataList_Click();
    });
    connect(updateSequences, &QAction::triggered, this, &frmPalettes::updateSequences_Click);

    clkGroups = new QMenu(QStringLiteral("Groups Menu"), this);
    clkGroups->setObjectName(QStringLiteral("clkGroups"));
    clkDeleteGroup = addItem(clkGroups, "clkDeleteGroup", QStringLiteral("Delete Group"));
    clkRenameGroup = addItem(clkGroups, "clkRenameGroup", QStringLiteral("Rename Group"));
    clkCreateGroupFromSelectedFixtures = addItem(clkGroups, "clkCreateGroupFromSelectedFixtures",
        QStringLiteral("Create Group From Selected Fixtures"));
    connect(clkDeleteGroup, &QAction::triggered, this, &frmPalettes::clkDeleteGroup_Click);
    connect(clkRenameGroup, &QAction::triggered, this, &frmPalettes::clkRenameGroup_Click);
    connect(clkCreateGroupFromSelectedFixtures, &QAction::triggered, this,
        &frmPalettes::clkCreateGroupFromSelectedFixtures_Click);

    clkTabMenu = new QMenu(QStringLiteral("Tab Menu"), this);
    clkTabMenu->setObjectName(QStringLiteral("clkTabMenu"));
    clkRenameTab = addItem(clkTabMenu, "clkRenameTab", QStringLiteral("Rename Tab"));
    connect(clkRenameTab, &QAction::triggered, this, &frmPalettes::clkRenameTab_Click);

    clkFixtureList = new QMenu(QStringLiteral("FixturList"), this);
    clkFixtureList->setObjectName(QStringLiteral("clkFixtureList"));
    // The entry passes 0, which clkFixture_Click turns into -1 for the programming panel.
    QAction *all = addItem(clkFixtureList, "clkFixture", QStringLiteral("Fixture List"));
    connect(all, &QAction::triggered, this, [this] { clkFixture_Click(0); });
}

// A null menu is ignored. The commands read menuPresetFile or menuButtonIndex when chosen, so
// these must describe the pressed button before its menu opens.
void frmPalettes::popUpMenu(QMenu *menu)
{
    if (menu)
        layout::runPopupMenu(*menu, QCursor::pos());
}

// Opens the dialog for a new preset of the category on show. The Position and Misc1 tabs both lead
// to Position with pan and tilt; otherwise the first active tab in the list gives the family,
// which stays empty when none of them is active.
void frmPalettes::clkAddPreset_Click()
{
    frmAddPreset &dialog = addPresetDialog(*this);
    dialog.unloadDialog();
    clsPalettePreset &engine = myPaletteCls();
    bool panAndTilt = false;
    QString family;
    if (tabActive(cmdMisc1) || tabActive(cmdPosition)) {
        engine.currentTypeName = QStringLiteral("Position");
        panAndTilt = true;
        categoryPage->cmdPosition_Click();
    } else {
        const std::pair<ButtonPlus *, const char *> families[] = {{cmdColor, "color"}, {cmdGobo, "gobo"},
            {cmdBeam, "beam"}, {cmdRotation, "rotation"}, {cmdShutter, "shutter"}, {cmdFunction, "function"}};
        for (const auto &[tab, mode] : families) {
            if (tabActive(tab)) {
                family = QLatin1String(mode);
                break;
            }
        }
    }
    // The count and the category are read before the Faders page opens, since that switch can
    // change both.
    const int32_t count = presetButtonCount();
    const QString category = engine.currentTypeName;
    // The look is set on the Faders page while the dialog is open; the preset still goes
    // to the category the operator came from.
    cmdUser_Click();
    engine.currentTypeName = category;
    // Inside an MDI area the frame is the subwindow, so its border counts towards the bottom edge
    // given to the dialog. That edge is in screen twips: a frame at y 50 with height 600 gives 650
    // pixels, or 9750 at 15 twips to the pixel.
    QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    const int bottom = twips::fromPixels(frame->mapToGlobal(QPoint(0, frame->height())).y());
    dialog.openAddPreset(category, panAndTilt, family, count, bottom);
}

void frmPalettes::clkCreatePalettesFiles_Click()
{
    const DialogAnswer answer = dialogs().messageBox(
        QStringLiteral(
            " Press 'Yes' to DELETE All current presets And regenrate presets from curretly loaded "
            "Fixture Profiles. To ONLY REFRESH Current Presets Press 'No' "),
        MsgButtons::YesNoCancel, kProgramTitle);
    // The answer travels as text that createPalletes decodes: 6 deletes and regenerates, 7 only
    // refreshes, 2 does nothing. Anything but Yes or No counts as 2.
    createPalletes(answer == DialogAnswer::Yes ? QStringLiteral("6")
            : answer == DialogAnswer::No       ? QStringLiteral("7")
                                               : QStringLiteral("2"));
}

// Only 2 stops the run and only 6 deletes the current presets. Any other text, including one that
// is no number and reads as 0, refreshes them.
void frmPalettes::createPalletes(const QString &answer)
{
    const int value = answer.trimmed().toInt();
    if (value == 2)
        return;
    frmWorkingDialog &working = frmWorkingDialog::instance();
    working.showWorking(QStringLiteral("Working....... Please Wait"));
    Formontop::setFormOnTop(&working, Formontop::kTopmost);
    categoryPage->flbPaleteHolder.Path.clear();
    myPaletteCls().regenerateDefaultPresets(value == 6);
    // The Color page is reopened after the files are written so that it shows the new presets, and
    // the working dialog stays up until that is done.
    categoryPage->cmdColor_Click();
    working.unload();
}

// Builds the preset files without a question, a working dialog or a change of page. The result is
// that of createPaletteFiles.
bool frmPalettes::generateDefaultPresets()
{
    clsPalettePreset &engine = myPaletteCls();
    engine.addPropertiesToCollection();
    return engine.createPaletteFiles();
}

// Each part of the condition guards the next: a missing file raises no question, Cancel leaves the
// file alone, and the message appears only when the move to the trash fails. The page is rebuilt
// in every case.
void frmPalettes::clkDeletePreset_Click()
{
    const QString file = paths::resolve(menuPresetFile);
    // The trash keeps the file for the operator; the desk asks first, as the desktop's
    // delete would.
    if (QFileInfo(file).isFile()
        && dialogs().messageBox(QStringLiteral("Would you like to delete the Preset file?\n\n")
                   + QDir::toNativeSeparators(file),
               MsgButtons::OkCancel)
            == DialogAnswer::Ok
        && !miscGlobalFunctions::recycleFile(file, this, false))
        showMessage(QStringLiteral("The Preset file could not be moved to the trash: ")
            + QDir::toNativeSeparators(file));
    if (tabActive(cmdMovements))
        effectPages->showMovementFxPage();
    else
        presetPage->buildPresetPage();
}

// Opens the add dialog filled in for an existing preset, with the channels the engine returns for
// it ticked. The fields are set after showDialog so that nothing done on opening can overwrite
// them.
void frmPalettes::clkPresetCurrentLook_Click()
{
    frmAddPreset &dialog = addPresetDialog(*this);
    dialog.showDialog();
    const QString name = libParsePath::getPathPart(paths::toStored(menuPresetFile), 4);
    dialog.txtPresetName->setText(name);
    dialog.txtDisplayRepresentation->setText(name);
    dialog.cmdCreatePreset->setText(QStringLiteral("Save Changes"));
    // Keeps the name the preset had on opening, apart from the text box, which the operator may
    // edit.
    dialog.resavedPreset = name;
    QString preset = name;
    QStringList channels;
    myPaletteCls().returnCheckBoxCollection(preset, channels);
    for (const QString &channel : channels)
        dialog.checkPresetChkIfFound(channel);
}

// Unlike clkPresetCurrentLook_Click, this runs the preset first, so its look is live while the
// dialog is open, and it ticks the box of the category instead of the single channels.
void frmPalettes::clkChangePresetrepresetation_Click()
{
    frmAddPreset &dialog = addPresetDialog(*this);
    dialog.showDialog();
    QString name = libParsePath::getPathPart(paths::toStored(menuPresetFile), 4);
    dialog.txtPresetName->setText(name);
    dialog.txtDisplayRepresentation->setText(name);
    // Goes in the place where udOffset_DownClick passes the slider's value.
    int32_t noOverride = -1;
    bool noWhiteAmber = false;
    myPaletteCls().executePreset(name, noOverride, noWhiteAmber);
    dialog.cmdCreatePreset->setText(QStringLiteral("Save Changes"));
    dialog.resavedPreset = name;
    const QString category = myPaletteCls().currentTypeName.trimmed().toLower();
    // Box 0 is skipped. Captions are compared without outer blanks or case, so "Color " matches
    // "color".
    for (size_t i = 1; i < dialog.chkPreset.size(); ++i)
        if (dialog.chkPreset[i]->text().trimmed().toLower() == category)
            dialog.chkPreset[i]->setChecked(true);
}

namespace {

// The first playback that holds nothing of the operator's: not running, no sequence loaded,
// no scene recorded, neither live nor altered. 0 when every playback holds something.
int32_t firstEmptyPlayback(const frmPlayBackManager &manager)
{
    // Both limits are needed: the count may be larger than the list of windows, and index 0 is not
    // looked at.
    for (int32_t i = 1; i <= manager.DocumentCount && i < int32_t(manager.playbackWindows.size()); ++i) {
        const frmPlayBackControl *w = manager.playbackWindows[size_t(i)];
        if (!w || w->myPlaybackNumber <= 0)
            continue;
        // A window's place in the list need not be its playback number, so the tests and the
        // result use the number.
        const int32_t n = w->myPlaybackNumber;
        int32_t loadedIn = n;
        // All four tests must pass. A playback without steps or a sequence is still passed over
        // when its chaser flag is set or its alias is anything but "No".
        if (!manager.getChaserFlag(n) && manager.getMaxSteps(n) == 0
            && manager.getCurrentSequence(n, loadedIn).isEmpty() && manager.getPlaybackAlias(n) == u"No")
            return n;
    }
    return 0;
}

} // namespace

void frmPalettes::clkCreateButtonFromPreset_Click()
{
    // The preset becomes the one look of a playback that holds nothing yet, which the save
    // dialog then names and puts on the desk's page. A playback with the operator's scenes
    // or a sequence is never cleared for it: with none empty, a new playback takes it.
    auto &manager = frmPlayBackManager::instance();
    int32_t playback = firstEmptyPlayback(manager);
    if (playback == 0) {
        // The count alone may already be in use as a number. With three playbacks numbered 1, 2
        // and 4 the search starts at 4, finds it taken and settles on 5.
        playback = manager.DocumentCount + 1;
        while (manager.playbackWithNumber(playback))
            ++playback;
        manager.clkAddPlaybackControl(playback, false, true, false);
        // Whether the playback really opened is checked by looking it up again, before the current
        // playback is changed or anything is cleared.
        if (!manager.playbackWithNumber(playback)) {
            showMessage(
                QStringLiteral("No playback could be opened for the new button: nothing was changed."));
            return;
        }
    }
    desk().currentPlayback = playback;
    // The order matters: the playback is emptied, a left press on the menu's button then sets the
    // preset's look, and only after that is the look recorded.
    manager.clearSequenceInChaser(static_cast<int16_t>(playback));
    PageMouse left;
    left.button = 1;
    imgProperty_MouseDown(menuButtonIndex, left);
    manager.pressRecord(static_cast<int16_t>(playback), true);
    sequenceProperties::instance().showFor(desk().currentPlayback);
}

// Only starts the move. The button is remembered in a field of its own, because menuButtonIndex
// changes with the next menu, and the preset buttons are disabled meanwhile.
void frmPalettes::clkMovePresetPosition_Click()
{
    movingPresetIndex = menuButtonIndex;
    presetPage->enablePresetButtons(false);
}

// The places are stored per show and per palette page, so only the page now active is reset.
// Without a file the buttons were never moved, and no question is asked.
void frmPalettes::clkResetPresetPositions_Click()
{
    const QString file
        = presetpage::pageSettingsFile(programFolder(), desk().showFileName, paletteCurrentlyActive);
    if (!QFileInfo(file).isFile())
        return;
    if (dialogs().messageBox(
            QStringLiteral("Are you sure you want to Reset the Preset Button Positions. This "
                           "action will reset all button positions."),
            MsgButtons::OkCancel)
        != DialogAnswer::Ok)
        return;
    // The file must be gone before the refresh, or the buttons would be laid out from the old
    // places again.
    QFile::remove(file);
    refreshButtons();
}

// Works as a switch on the tick as it was before the choice: ticked hides the list, unticked shows
// and refills it.
void frmPalettes::clkShowPresetDataList_Click()
{
    if (clkShowPresetDataList->isChecked()) {
        clkShowPresetDataList->setChecked(false);
        if (frmShowPresetData::isLoaded())
            frmShowPresetData::instance().hide();
        return;
    }
    clkShowPresetDataList->setChecked(true);
    frmShowPresetData &grid = frmShowPresetData::instance();
    grid.showWindow();
    // Set before updateGridData so that the call already finds the data marked as changed.
    grid.dataChanged = true;
    grid.updateGridData(false);
}

void frmPalettes::updateSequences_Click()
{
    palettePanel().clkRefreshSequences_Click();
}

// On the Groups page a button's index is its group number, so menuButtonIndex can go straight to
// the panel. Rebuilding the page afterwards drops the button of a group that no longer has a name.
void frmPalettes::clkDeleteGroup_Click()
{
    palettePanel().deleteAGroup(menuButtonIndex);
    showGroupsPage();
}

void frmPalettes::clkRenameGroup_Click()
{
    palettePanel().renameAGroup(menuButtonIndex);
    showGroupsPage();
}

void frmPalettes::clkCreateGroupFromSelectedFixtures_Click()
{
    fixture::instance().creategroup_Click();
    categoryPage->cmdGroups_Click();
}

void frmPalettes::clkRenameTab_Click()
{
    const std::optional<QString> answer = dialogs().inputBox(
        QStringLiteral("Please enter name for Current TAB"), QStringLiteral("Rename Tab"));
    // Cancel gives no answer and OK may give an empty one; both leave the tab's name as it was.
    if (!answer || answer->isEmpty())
        return;
    // The tab is found by its object name, which the new caption does not change. The same name is
    // the key in the show's tab names file, so the tab can be renamed again and again under one
    // key.
    for (ButtonPlus *tab : tabs_)
        if (tab->objectName() == categoryPage->tabToRename)
            tab->setText(*answer);
    layoutCategoryButtons();
    miscGlobalFunctions::writeIniString(presetpage::tabNamesFile(programFolder(), desk().showFileName),
        QStringLiteral("Presets"), categoryPage->tabToRename, *answer);
}

// Menu entries count from 1 and the panel's list from 0, so entry 5 selects item 4 and the
// "Fixture List" entry, 0, passes -1. Rows still selected in the fixture list are cleared first.
void frmPalettes::clkFixture_Click(int32_t index)
{
    FixtureList &list = FixtureList::instance();
    for (int row = 0; row < list.rowCount(); ++row)
        list.setRowSelected(row, false);
    palettePanel().listselect(true, index - 1);
}
// END palette menu members

} // namespace quill
