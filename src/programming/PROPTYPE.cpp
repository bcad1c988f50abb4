#include "programming/PROPTYPE.h"

#include "core/DeskState.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QShowEvent>

namespace quill {

PROPTYPE &PROPTYPE::instance()
{
    return singletonWindow<PROPTYPE>();
}

PROPTYPE::PROPTYPE()
{
    setObjectName(QStringLiteral("PROPTYPE"));
    // A fixed tool window: no maximise button, no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::toPixelsTruncated(4275), twips::toPixelsTruncated(1560));
    const auto box = [this](const char *name, const QString &caption, const QRect &place) {
        auto *b = new QCheckBox(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(place);
        return b;
    };
    fade = box("fade", QStringLiteral("Fade Channel"), twips::toPixelsRounded(120, 120, 2400, 300));
    INVALL
        = box("INVALL", QStringLiteral("Invert Channel Output"), twips::toPixelsRounded(120, 480, 2400, 300));
    chkIsFadeOutChannel = box("chkIsFadeOutChannel", QStringLiteral("Fade Out Channel"),
        twips::toPixelsRounded(120, 840, 2400, 300));
    // Which channels the masters scale follows from the profile, not from this window.
    chkIsFadeOutChannel->setEnabled(false);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips::toPixelsRounded(2880, 720, 1200, 375));
    connect(fade, &QCheckBox::clicked, this, &PROPTYPE::fade_Click);
    connect(INVALL, &QCheckBox::clicked, this, &PROPTYPE::INVALL_Click);
    connect(cmdClose, &QPushButton::clicked, this, &PROPTYPE::cmdClose_Click);
}

int32_t PROPTYPE::captionChannel() const
{
    bool ok = false;
    const int32_t c = windowTitle().toInt(&ok);
    return ok && c >= 1 && c <= desk().channelCount ? c : 0;
}

void PROPTYPE::updatePropWindow(int32_t channel)
{
    channel_ = channel;
    setWindowTitle(QString::number(channel));
    const DeskState &d = desk();
    const bool known = channel >= 1 && channel <= d.channelCount;
    // Set without the click handling: filling the boxes writes nothing back.
    INVALL->setChecked(known && d.channelInvert[channel]);
    fade->setChecked(known && d.channelFade[channel]);
    chkIsFadeOutChannel->setChecked(known && d.channelFadeOut[channel]);
}

void PROPTYPE::openFor(int32_t channel)
{
    // Modeless, also after the panel's menu last showed it modal.
    if (!isVisible())
        setWindowModality(Qt::NonModal);
    updatePropWindow(channel);
    show();
    raise();
    activateWindow();
}

void PROPTYPE::showEvent(QShowEvent *event)
{
    // Opening the window counts as a change of the show; refilling an open one does not.
    if (!event->spontaneous())
        desk().showChanged = true;
    QWidget::showEvent(event);
}

bool PROPTYPE::event(QEvent *event)
{
    // Coming to the front again shows the channel's flags as they are now.
    if (event->type() == QEvent::WindowActivate && channel_ > 0)
        updatePropWindow(windowTitle().toInt());
    return QWidget::event(event);
}

void PROPTYPE::fade_Click()
{
    if (const int32_t c = captionChannel())
        desk().channelFade[c] = fade->isChecked();
}

void PROPTYPE::INVALL_Click()
{
    if (const int32_t c = captionChannel())
        desk().channelInvert[c] = INVALL->isChecked();
}

void PROPTYPE::cmdClose_Click()
{
    close();
}

void PROPTYPE::closeEvent(QCloseEvent *event)
{
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
    QWidget::closeEvent(event);
}

} // namespace quill
