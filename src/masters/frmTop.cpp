#include "masters/frmTop.h"

#include "core/WindowRegistry.h"
#include "layout/fixture.h"
#include "platform/MidiOutput.h"

namespace quill {

frmTop &frmTop::instance()
{
    return singletonWindow<frmTop>();
}

frmTop::frmTop()
{
    setObjectName(QStringLiteral("frmTop"));
}

void frmTop::switchWingButton(const QString &name, bool onState)
{
    if (name != QLatin1String("autogo") || !QuillmoraControlWing)
        return;
    constexpr uint8_t kAutoGoNote = 45;
    midiOutput().sendShortMessage(onState ? 0x90 : 0x80, kAutoGoNote, 64);
}

void frmTop::cmdPlaybackMode_Click()
{
    programingMode = dualMode;
    fixture::instance().hide();
}

void frmTop::cmdProgramingMode_Click()
{
    programingMode = true;
    fixture::instance().show();
}

void MIDIEngine::sendWingNoteOff(int32_t channel, int32_t note, int32_t velocity)
{
    if (!frmTop::instance().QuillmoraControlWing)
        return;
    midiOutput().sendShortMessage(static_cast<uint8_t>(0x80 + (channel & 0x0F)),
        static_cast<uint8_t>(note & 0x7F), static_cast<uint8_t>(velocity & 0x7F));
}

} // namespace quill
