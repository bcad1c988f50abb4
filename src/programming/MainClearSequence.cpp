#include "programming/Main.h"

#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "show/DialogConfirm.h"
#include "show/Formontop.h"

#include <QLabel>
#include <QPushButton>

namespace quill {

void Main::clearsequence_Click()
{
    DialogConfirm &question = DialogConfirm::instance();
    // A collection of its own: the playback that handed its events to the panel keeps
    // them, should the question be cancelled.
    eventCollection = std::make_shared<EventCollection>();
    question.ask(QStringLiteral("Playback ") + QString::number(desk().currentPlayback),
        DialogConfirm::kClearPlaybackQuestion, [this] { clearCurrentPlayback(); });
    Formontop::setFormOnTop(&question, Formontop::kTopmost);
}

void Main::clearCurrentPlayback()
{
    DeskState &d = desk();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // The whole clear: the cuelist goes, the playback stops and lets its channels go.
    manager.clearSequenceInChaser(static_cast<int16_t>(d.currentPlayback));
    updateSequenceDetails(QString());
    manager.hidePlayback(d.currentPlayback);
    if (cmdAllPlaybacks)
        cmdAllPlaybacks->setText(returnSequenceNameForCurrentChaser());
    d.currentPlayback = 1;
}

} // namespace quill
