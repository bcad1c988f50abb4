#include "programming/Main.h"

#include "core/DeskState.h"
#include "show/DialogConfirm.h"
#include "show/Formontop.h"

#include <QLabel>

namespace quill {

void Main::clearsequence_Click()
{
    DialogConfirm &question = DialogConfirm::instance();
    question.setWindowTitle(QStringLiteral("Playback ") + QString::number(desk().currentPlayback));
    question.Dialoglabel->setText(DialogConfirm::kClearPlaybackQuestion);
    // A collection of its own: the playback that handed its events to the panel keeps
    // them, should the question be cancelled.
    eventCollection = std::make_shared<EventCollection>();
    question.show();
    Formontop::setFormOnTop(&question, Formontop::kTopmost);
}

} // namespace quill
