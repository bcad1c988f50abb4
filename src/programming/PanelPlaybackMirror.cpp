#include "programming/PanelPlaybackMirror.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DisplayControls.h"
#include "platform/Slider.h"
#include "programming/Main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace quill {

PanelPlaybackMirror::PanelPlaybackMirror(Main &panel)
    : QObject(&panel)
    , panel_(panel)
{
    createPlaybackMirror();
}

void PanelPlaybackMirror::createPlaybackMirror()
{
    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, &panel_);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    for (size_t i = 0; i < panel_.pBar.size(); ++i) {
        // The transition bars follow a running fade many times a second.
        panel_.pBar[i] = new DisplayBar(&panel_);
        panel_.pBar[i]->setObjectName(QStringLiteral("pBar%1").arg(i));
        panel_.pBar[i]->setRange(0, 100);
        panel_.pBar[i]->setValue(0);
        // Filled with the panel's own background, a bar is repainted alone, and each of
        // its looks is drawn once.
        panel_.pBar[i]->setAutoFillBackground(true);
    }
    static const char *const designTexts[] = {"1.0", "1.0", "0", "0", "0", "0"};
    for (size_t i = 0; i < panel_.txtfadeTime.size(); ++i) {
        panel_.txtfadeTime[i] = new QLineEdit(QLatin1String(designTexts[i]), &panel_);
        panel_.txtfadeTime[i]->setObjectName(QStringLiteral("txtfadeTime%1").arg(i));
    }
    panel_.stepNumber = new StepNumberLabel(QStringLiteral("0"), &panel_);
    panel_.stepNumber->setObjectName(QStringLiteral("stepNumber"));
    QFont stepFont(QStringLiteral("Arial"), 12);
    stepFont.setBold(true);
    panel_.stepNumber->setFont(stepFont);
    panel_.txtSequenceDetails = new QLineEdit(&panel_);
    panel_.txtSequenceDetails->setObjectName(QStringLiteral("txtSequenceDetails"));
    panel_.BT_OFf = button("BT_OFf", QStringLiteral("STOP"));
    panel_.BTON = button("BTON", QStringLiteral("PLAY"));
    panel_.cmdPause = button("cmdPause", QStringLiteral("PAUSE"));
    panel_.cmdSaveChanges = button("cmdSaveChanges", QStringLiteral("Save"));
    panel_.StepFoward = button("StepFoward", QStringLiteral(">>"));
    panel_.StepPrevious = button("StepPrevious", QStringLiteral("<<"));
    panel_.bt_store = button("bt_store", QStringLiteral("Store"));
    panel_.cmdRecordAndAddScene = button("cmdRecordAndAddScene", QStringLiteral("Rec+"));
    panel_.cmdSceneList = new ButtonPlus(QStringLiteral("Scene List"), &panel_);
    panel_.cmdSceneList->setObjectName(QStringLiteral("cmdSceneList"));
    panel_.cmdEdit = button("cmdEdit", QStringLiteral("Edit"));
    panel_.cmdShowProperties = button("cmdShowProperties", QStringLiteral("CMD"));
    panel_.cmdAutoFollow = new ButtonPlus(QStringLiteral("Auto GO"), &panel_);
    panel_.cmdAutoFollow->setObjectName(QStringLiteral("cmdAutoFollow"));
    panel_.cmdCreateNew[0] = button("cmdCreateNew0", QStringLiteral("NEW Playback"));
    panel_.cmdCreateNew[1] = button("cmdCreateNew1", QStringLiteral("Clear Current PB"));
    panel_.cmdBlackOut = new ButtonPlus(QStringLiteral("BlackOut"), &panel_);
    panel_.cmdBlackOut->setObjectName(QStringLiteral("cmdBlackOut"));
    panel_.cmdAllPlaybacks = button("cmdAllPlaybacks", QString());
    panel_.sldrDimmer = new Slider(Qt::Horizontal, &panel_);
    panel_.sldrDimmer->setObjectName(QStringLiteral("sldrDimmer"));
    panel_.sldrDimmer->setMinMax(0, 100);
    panel_.sldrDimmer->setValueTo(100);
    panel_.sldrFadetime = new Slider(Qt::Horizontal, &panel_);
    panel_.sldrFadetime->setObjectName(QStringLiteral("sldrFadetime"));
    panel_.sldrFadetime->setMinMax(5000, 10);
    panel_.sldrFadetime->setValueTo(1000);
    panel_.sldrFadetime->setToolTip(QStringLiteral("Fadetime for current playback"));
    panel_.lblSpeed = new QLabel(QStringLiteral("Playback Fadetime / Fade Speed"), &panel_);
    panel_.lblSpeed->setObjectName(QStringLiteral("lblSpeed"));
    panel_.lblFadeTime = new QLabel(faderscale::secondsLabel(panel_.sldrFadetime->Value()), &panel_);
    panel_.lblFadeTime->setObjectName(QStringLiteral("lblFadeTime"));
    panel_.lblBPM = new QLabel(faderscale::bpmLabel(panel_.sldrFadetime->Value()), &panel_);
    panel_.lblBPM->setObjectName(QStringLiteral("lblBPM"));
}

bool PanelPlaybackMirror::setBarValue(int index, int32_t value)
{
    // The bars follow the running transition many times a second: painted with the
    // panel, not each on its own.
    return panel_.pBar.at(static_cast<size_t>(index))->setValue(value);
}

void PanelPlaybackMirror::updateSequenceDetails(const QString &text)
{
    // The desk shows a step's name: what was typed is that step's name from now on.
    panel_.typedSceneName.reset();
    panel_.txtSequenceDetails->setText(text);
}

void PanelPlaybackMirror::sldrDimmer_Scroll()
{
    // sliderPosition: while a drag is under way, the value may not have caught up yet.
    frmPlayBackManager::instance().setDimmerValue(
        panel_.sldrDimmer->sliderPosition(), desk().currentPlayback);
}

void PanelPlaybackMirror::sldrDimmer_Change(int32_t value)
{
    shownPlaybackDimmer_ = value;
    panel_.lblPlaybackDimmer->setText(QStringLiteral("Playback Dimmer: %1%").arg(value));
    // The slider darkens with the dimmer, so a glance tells how far the playback is down.
    const auto grey = static_cast<int>(basic::roundHalfEven(value * 2.5));
    QPalette pal = panel_.sldrDimmer->palette();
    pal.setColor(QPalette::Window, QColor(grey, grey, grey));
    panel_.sldrDimmer->setPalette(pal);
    panel_.sldrDimmer->setAutoFillBackground(true);
}

void PanelPlaybackMirror::showCurrentPlaybackDimmer()
{
    // A playback number with no playback behind it has no dimmer to show: the slider
    // stays where it was rather than fall to 0.
    const auto &manager = frmPlayBackManager::instance();
    const int32_t n = desk().currentPlayback;
    if (playbackSet().withNumber(n))
        panel_.sldrDimmer->setValueTo(manager.getDimmerValue(n));
    else
        panel_.sldrDimmer->setValueTo(shownPlaybackDimmer_);
}

} // namespace quill
