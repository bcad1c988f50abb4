#pragma once

#include <QString>
#include <QStringList>

namespace quill::midiPortNames {

// MIDI ports are chosen by name, and the name stored in quillmora.ini may come from another
// system than the one the desk runs on: a Windows device name ("USB Audio Device",
// "Quillmora Control Wing"), or an ALSA port name as RtMidi gives it, the client's name, a
// colon, the port's name and the client and port numbers ("Quillmora Control Wing:Quillmora
// Control Wing MIDI 1 20:0"). The client number is the sequencer's, handed out when the
// device arrives: it changes when the device is plugged in again or after a start-up, so
// it never takes part in a match.

// The name without its trailing " client:port" numbers; a name without them as it is.
QString withoutPortNumbers(const QString &name);
// The ALSA client's name: the part before the first colon of the name without its numbers,
// the whole name when it has no colon.
QString clientName(const QString &name);
// The name a choice is stored under: without the port numbers, so that it still names the
// device once the sequencer has given it another client number.
QString storedName(const QString &portName);

// The port of ports the stored name means; -1 when none does. Best first: the same text,
// then the same name without the numbers on both sides, then a port of the client of that
// name (a Windows device name is its client's name on ALSA). Of two equally good ports the
// later one is taken, as of two devices with one name; of a client's several ports its first.
int find(const QStringList &ports, const QString &stored);

} // namespace quill::midiPortNames
