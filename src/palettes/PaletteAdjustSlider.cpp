// The control palette's adjust slider under a pressed preset button and the M FX page's
// offset editor.
#include "palettes/PaletteAdjustSlider.h"

#include "core/DeskSelection.h"
#include "palettes/PalettePresetButtons.h"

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
#include "palettes/PalettePresetPage.h"
#include "palettes/frmAddPreset.h"
#include "palettes/frmPalettes.h"
#include "palettes/frmShowPresetData.h"
#include "palettes/model/PalettePanel.h"
#include "palettes/model/PresetFile.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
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

int px(int twips)
{
    return twips::toPixelsRounded(twips);
}

// The label starts hidden and belongs to the parent; its text colour goes through a copy of its
// palette, which has to be set back to take effect.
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

} // namespace

// Wires the slider's two routes into vsldrAdjust_Scroll: its Scroll signal, and valueChanged for
// steps made without a drag. A value change alone is not enough, because code that sets the value
// emits it too; adjustStepPending_ tells the two apart.
PaletteAdjustSlider::PaletteAdjustSlider(frmPalettes &palette)
    : QObject(&palette)
    , w_(palette)
{
    vsldrAdjust = new Slider(Qt::Horizontal, w_.pagePlane);
    vsldrAdjust->setObjectName(QStringLiteral("vsldrAdjust"));
    vsldrAdjust->setFocusPolicy(Qt::NoFocus);
    vsldrAdjust->hide();
    lblPercentage = makeLabel(w_.pagePlane, "lblPercentage", QStringLiteral("100%"));
    lblPropertyName = makeLabel(w_.pagePlane, "lblPropertyName", QString());
    connect(vsldrAdjust, &Slider::Scroll, this, &PaletteAdjustSlider::vsldrAdjust_Scroll);
    connect(vsldrAdjust, &QSlider::sliderMoved, this, &PaletteAdjustSlider::vsldrAdjust_Dragging);
    connect(vsldrAdjust, &Slider::PointerOver, this, &PaletteAdjustSlider::vsldrAdjust_Dragging);
    connect(vsldrAdjust, &Slider::DragEnd, this, &PaletteAdjustSlider::vsldrAdjust_DragEnd);
    // A click beside the handle or a key moves it as a drag does.
    connect(vsldrAdjust, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // Qt emits actionTriggered before valueChanged, so the flag is already up when the step's
        // new value arrives. SliderMove, the action of a drag, is left out.
        if (action != QAbstractSlider::SliderMove && action != QAbstractSlider::SliderNoAction)
            adjustStepPending_ = true;
    });
    connect(vsldrAdjust, &QAbstractSlider::valueChanged, this, [this] {
        if (!adjustStepPending_)
            return;
        // Cleared before the handler runs, so that one step is applied once and a later change of
        // value by code is ignored.
        adjustStepPending_ = false;
        vsldrAdjust_Scroll();
    });
    // Element 0 of the offset editor: the template, never shown.
    udOffset.push_back(new OffsetUpDown(w_.pagePlane));
    // Because this element stays, the live editor sits at index 1 and a vector of size 1 means
    // that none is loaded.
    txtOffsetValue.push_back(new QLineEdit(w_.pagePlane));
    txtOffsetValue[0]->setObjectName(QStringLiteral("txtOffsetValue"));
    txtOffsetValue[0]->hide();
}

// The old pair is removed first, so the push_backs at the end land at index 1. The fixed 1 in the
// two connections relies on that.
void PaletteAdjustSlider::loadOffsetEditor()
{
    unloadOffsetEditor();
    auto *box = new QLineEdit(w_.pagePlane);
    box->setObjectName(QStringLiteral("txtOffsetValue"));
    box->setMaxLength(3);
    box->hide();
    auto *upDown = new OffsetUpDown(w_.pagePlane);
    upDown->buddy = box;
    connect(upDown, &OffsetUpDown::UpClick, this, [this] { udOffset_UpClick(1); });
    connect(upDown, &OffsetUpDown::DownClick, this, [this] { udOffset_DownClick(1); });
    txtOffsetValue.push_back(box);
    udOffset.push_back(upDown);
}

void PaletteAdjustSlider::unloadOffsetEditor()
{
    // Counts down and stops before the template: with two elements the body runs for i = 1 alone,
    // with one element not at all.
    for (size_t i = udOffset.size(); i-- > 1;) {
        udOffset[i]->hide();
        // deleteLater leaves the control alive until the event loop runs again, so its signals are
        // cut here; until then it could still call the handlers for an index that is gone or
        // already belongs to a new editor.
        udOffset[i]->disconnect(this);
        udOffset[i]->deleteLater();
    }
    for (size_t i = txtOffsetValue.size(); i-- > 1;) {
        txtOffsetValue[i]->hide();
        txtOffsetValue[i]->deleteLater();
    }
    udOffset.resize(1);
    txtOffsetValue.resize(1);
}

// Takes a preset button's index, rebuilds the offset editor for it and then copies the editor's
// range and value to the slider. The up-down therefore has to be filled before the slider. Nothing
// happens on the Position tab or for a button that is not loaded.
void PaletteAdjustSlider::showPresetAdjustSlider(int32_t index)
{
    if (w_.tabActive(w_.cmdPosition) || !w_.presetButtons->presetButtonLoaded(index))
        return;
    loadOffsetEditor();
    OffsetUpDown *upDown = udOffset[1];
    QLineEdit *box = txtOffsetValue[1];
    upDown->setEnabled(true);
    // The Tag carries the button's index to udOffset_DownClick, which finds the preset again by
    // it.
    upDown->Tag = QString::number(index);
    box->setProperty("Tag", QString::number(index));

    const PresetLabel *label = w_.presetButtons->imgProperty[size_t(index)];
    QString name = label->Tag;
    const std::optional<clsMinMax> range = presetpage::mouseWheelProperties(
        w_.myPaletteCls(), name, [](int32_t f) { return deskSelection().isSelected(f); });
    const clsMinMax r = range.value_or(clsMinMax {});
    // Needs a difference of at least 1: 10 to 11 is taken, while 40 to 40 leaves the new up-down
    // with the range and value it was made with.
    if (r.MAX - r.min >= 1) {
        upDown->setMaximum(r.MAX);
        upDown->setMinimum(r.min);
        box->setText(QString::number(upDown->value()));
    }

    // Under the button's label, the percentage under it and the preset's name beside that.
    constexpr int kSliderWidth = 1320;
    constexpr int kSliderHeight = 450;
    const int top = label->Top() + label->Height();
    // The label's top is counted from above the page plane, but the slider is a child of the
    // plane, so the plane's own top is taken off.
    vsldrAdjust->setGeometry(
        px(label->Left()), px(top - kPagePlaneTopTwips), px(kSliderWidth), px(kSliderHeight));
    lblPercentage->adjustSize();
    // QRect::bottom() is the last row inside the slider, hence the 1: at y 100 and 30 high it
    // gives 129, and the label starts at 130.
    lblPercentage->move(vsldrAdjust->x(), vsldrAdjust->geometry().bottom() + 1);
    {
        // Filling in the range and value is no move by the operator. Without the blocker it could
        // reach vsldrAdjust_Scroll, which executes the preset.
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
    // Placed only after the percentage has its final text and size, since it starts from that
    // label's right edge. With the label at x 40 and 30 wide, right() is 69 and the name starts at
    // 75.
    lblPropertyName->move(lblPercentage->geometry().right() + 6, lblPercentage->y());
    for (QWidget *w : {static_cast<QWidget *>(vsldrAdjust), static_cast<QWidget *>(lblPercentage),
             static_cast<QWidget *>(lblPropertyName)}) {
        w->show();
        w->raise();
    }
    w_.fitPagePlane();
}

// Both arrows share one handler, which reads the up-down's present value and has no need of the
// direction.
void PaletteAdjustSlider::udOffset_UpClick(int32_t index)
{
    udOffset_DownClick(index);
}

// Applies the value of editor element index to the preset button named in its Tag. The template
// and indexes past the end are refused. vsldrAdjust_Scroll calls this too, so a drag and an arrow
// click take the same path.
void PaletteAdjustSlider::udOffset_DownClick(int32_t index)
{
    if (index < 1 || size_t(index) >= udOffset.size())
        return;
    const int32_t k = udOffset[size_t(index)]->Tag.toInt();
    // On the M FX page the Tag stands for a shape button, so the shape offset is applied and no
    // preset is executed. The test uses the engine's type name, not the page name "m-fx".
    if (w_.myPaletteCls().currentTypeName == u"ShapeShortCuts") {
        palettePanel().wizardPlaying();
        w_.effectPages->applyShapeOffset(k);
        return;
    }
    if (!w_.presetButtons->presetButtonLoaded(k))
        return;
    QString name = w_.presetButtons->imgProperty[size_t(k)]->Tag;
    int32_t value = udOffset[size_t(index)]->value();
    bool noWhiteAmber = false;
    w_.myPaletteCls().executePreset(name, value, noWhiteAmber);
}

// Carries the slider's position over to the up-down and applies it from there. Without a loaded
// editor there is nothing to apply to, and it returns.
void PaletteAdjustSlider::vsldrAdjust_Scroll()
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
    // Called directly because the blocked up-down reports nothing itself; it must follow setValue,
    // as the handler reads the value back from the up-down.
    udOffset_DownClick(1);
    lblPercentage->setText(presetpage::percentText(value, vsldrAdjust->Min(), vsldrAdjust->Max()));
    lblPercentage->adjustSize();
    lblPropertyName->move(lblPercentage->geometry().right() + 6, lblPercentage->y());
}

// Records a point one twip inside the slider's top left corner, in twips of the palette window,
// whatever the pointer's real place on the slider.
void PaletteAdjustSlider::vsldrAdjust_Dragging()
{
    const QPoint at = vsldrAdjust->mapTo(&w_, QPoint(0, 0));
    w_.localX = twips::fromPixels(at.x()) + 1;
    w_.localY = twips::fromPixels(at.y()) + 1;
}

// Hides the three slider controls but leaves the offset editor loaded; the next loadOffsetEditor
// replaces it.
void PaletteAdjustSlider::vsldrAdjust_DragEnd()
{
    vsldrAdjust->hide();
    lblPercentage->hide();
    lblPropertyName->hide();
    w_.presetButtons->drawPresetLabels();
}

} // namespace quill
