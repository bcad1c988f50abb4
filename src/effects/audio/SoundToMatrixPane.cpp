/*
 * Builds the controls of the matrix editor's sound pane and turns the operator's choices into a
 * playback step. The effect and the two colours are held in setup_, and the controls show what it
 * holds. Picking an effect only stores it, while choosing a colour also goes on to write the step;
 * both first stop the audio matrix of the current playback. Every write runs through
 * cmdPreviewSoundToMatrix_Click, which reports a refusal or the step written in lblHint.
 */
#include "effects/audio/SoundToMatrixPane.h"

#include "core/DeskState.h"
#include "effects/audio/model/SoundToMatrixSceneString.h"
#include "effects/matrix/frmVeskoMatrix.h"
#include "engine/DeskPlaybackSteps.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"

#include <QLabel>
#include <QPushButton>

namespace quill {

namespace {

constexpr const char *kSwatchTip = "Selected Color.  Click to generate shades of color.";

void paintSwatch(QPushButton *swatch, int32_t colour)
{
    swatch->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid #202020;").arg(fromColourNumber(colour).name()));
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect at)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(at);
    return l;
}

} // namespace

SoundToMatrixPane::SoundToMatrixPane(frmVeskoMatrix &editor, QWidget &pane)
    : QWidget(&pane)
    , editor_(editor)
{
    setObjectName(QStringLiteral("SoundToMatrixPane"));
    // The size is taken from the pane once, here, and the controls below sit at fixed pixel places
    // inside it.
    setGeometry(pane.rect());

    lblSoundtoMatrix
        = makeLabel(this, "lblSoundtoMatrix", QStringLiteral("Sound To Matrix"), QRect(8, 8, 300, 24));
    QFont title = lblSoundtoMatrix->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.3);
    lblSoundtoMatrix->setFont(title);

    cmdPickSoundToMatrix = new ButtonPlus(setup_.caption(), this);
    cmdPickSoundToMatrix->setObjectName(QStringLiteral("cmdPickSoundToMatrix"));
    cmdPickSoundToMatrix->setGeometry(8, 44, 200, 32);
    // Only the index is used; the handler reads the item's text back from the list itself.
    connect(cmdPickSoundToMatrix, &ButtonPlus::ItemPicked, this,
        [this](int index, const QString &) { cmdPickSoundToMatrix_ItemPicked(index); });

    cmdPreviewSoundToMatrix = new QPushButton(QStringLiteral("Preview Audio Matrix"), this);
    cmdPreviewSoundToMatrix->setObjectName(QStringLiteral("cmdPreviewSoundToMatrix"));
    cmdPreviewSoundToMatrix->setGeometry(220, 44, 200, 32);
    connect(cmdPreviewSoundToMatrix, &QPushButton::clicked, this,
        &SoundToMatrixPane::cmdPreviewSoundToMatrix_Click);

    lblFrontColor = makeLabel(this, "lblFrontColor", QStringLiteral("Front Color"), QRect(8, 92, 120, 24));
    pctFrontColor = new QPushButton(this);
    pctFrontColor->setObjectName(QStringLiteral("pctFrontColor"));
    pctFrontColor->setGeometry(132, 88, 60, 32);
    lblBackColor
        = makeLabel(this, "lblBackColor", QStringLiteral("BackGround Color"), QRect(8, 132, 120, 24));
    pctBackColor = new QPushButton(this);
    pctBackColor->setObjectName(QStringLiteral("pctBackColor"));
    pctBackColor->setGeometry(132, 128, 60, 32);
    for (QPushButton *swatch : {pctFrontColor, pctBackColor})
        swatch->setToolTip(QString::fromLatin1(kSwatchTip));
    connect(pctFrontColor, &QPushButton::clicked, this, &SoundToMatrixPane::pctFrontColor_Click);
    connect(pctBackColor, &QPushButton::clicked, this, &SoundToMatrixPane::pctBackColor_Click);

    lblHint = makeLabel(this, "lblHint", QString(), QRect(8, 176, 424, 64));
    lblHint->setWordWrap(true);

    // Both calls use controls created above, so they have to come last.
    fillSoundEffectList();
    showSwatches();
}

SoundToMatrixPane *SoundToMatrixPane::of(const frmVeskoMatrix &editor)
{
    // The search goes by type through the frame's children, so no pointer to the pane is stored;
    // null means there is no frame or it was not filled yet.
    return editor.frmSoundToMatrix ? editor.frmSoundToMatrix->findChild<SoundToMatrixPane *>() : nullptr;
}

void SoundToMatrixPane::fill(frmVeskoMatrix &editor, QWidget &pane)
{
    // A second call keeps the existing pane, and with it the effect and colours already chosen.
    if (pane.findChild<SoundToMatrixPane *>())
        return;
    // The constructor hands the pane to QWidget as parent, which deletes this object with it.
    new SoundToMatrixPane(editor, pane);
}

void SoundToMatrixPane::preview(frmVeskoMatrix &editor)
{
    if (SoundToMatrixPane *p = of(editor))
        p->cmdPreviewSoundToMatrix_Click();
}

void SoundToMatrixPane::fillSoundEffectList()
{
    // Emptied first, so that filling again does not list the effects twice.
    cmdPickSoundToMatrix->clearList();
    for (const SoundToMatrixSceneString::Effect &e : SoundToMatrixSceneString::kEffects)
        cmdPickSoundToMatrix->addListItem(QLatin1String(e.key), QLatin1String(e.text));
}

void SoundToMatrixPane::cmdPickSoundToMatrix_ItemPicked(int index)
{
    const QString text = cmdPickSoundToMatrix->itemText(index);
    // An item without text leaves the running effect, the setup and the hint as they are.
    if (text.isEmpty())
        return;
    // The running effect was started from the earlier choice, so it is stopped before the setup
    // changes. The new one is not written until the preview button is clicked or a colour is
    // chosen.
    frmPlayBackManager::instance().stopAudioMatrix(desk().currentPlayback);
    cmdPickSoundToMatrix->setText(text);
    setup_.pickEffect(text);
    // The hint may still describe a step written for the effect picked before.
    lblHint->clear();
}

void SoundToMatrixPane::pctFrontColor_Click()
{
    chooseColour(true);
}

void SoundToMatrixPane::pctBackColor_Click()
{
    chooseColour(false);
}

void SoundToMatrixPane::chooseColour(bool front)
{
    // The dialog opens on the present colour. A cancel returns before the stop below, so a running
    // effect plays on.
    const std::optional<int32_t> c = dialogs().chooseColor(front ? setup_.frontColor() : setup_.backColor());
    if (!c)
        return;
    frmPlayBackManager::instance().stopAudioMatrix(desk().currentPlayback);
    if (front)
        setup_.setFrontColor(*c);
    else
        setup_.setBackColor(*c);
    // Shown before the preview, because that can return early: with no effect picked yet the new
    // colour is still kept and visible.
    showSwatches();
    cmdPreviewSoundToMatrix_Click();
}

void SoundToMatrixPane::showSwatches()
{
    paintSwatch(pctFrontColor, setup_.frontColor());
    paintSwatch(pctBackColor, setup_.backColor());
}

void SoundToMatrixPane::cmdPreviewSoundToMatrix_Click()
{
    // A colour chosen before any effect also ends up here, so the message has to make sense
    // without a click on the preview button.
    if (!setup_.mode()) {
        lblHint->setText(
            QStringLiteral("Pick an effect with \"Pick Audio Mode\" first; nothing was written."));
        return;
    }
    // The matrix name is read from the editor at each click, so a step carries the name in use at
    // that moment.
    const std::optional<SoundToMatrixSetup::Written> w
        = setup_.writeEffectStep(deskPlaybackSteps(), desk().currentPlayback, editor_.myMatrixName);
    if (!w) {
        lblHint->setText(QStringLiteral("The matrix name \"%1\" holds a comma, which the step cannot carry; "
                                        "nothing was written.")
                             .arg(editor_.myMatrixName));
        return;
    }
    lblHint->setText(QStringLiteral("Playback %1, step %2: \"%3\". The effect starts when the playback plays "
                                    "the step and draws on the matrix from the sound input, over the other "
                                    "steps' frames too, until the playback is cleared or another effect or "
                                    "colour is picked here.")
                         .arg(desk().currentPlayback)
                         .arg(w->step)
                         .arg(w->scene));
    // Reached only after a successful write; update() queues the repaint and returns at once.
    editor_.PicMatrix->update();
}

} // namespace quill
