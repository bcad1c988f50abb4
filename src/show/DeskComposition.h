#pragma once

#include "effects/audio/DeskSoundToLight.h"
#include "effects/audio/model/SoundInput.h"
#include "effects/audio/model/SoundToMatrixRunner.h"
#include "effects/matrix/model/MatrixMirrorRunner.h"
#include "scheduler/DeskSchedulePort.h"
#include "scheduler/model/ScheduleEngine.h"

namespace quill {

// The engines of the newer subsystems, running whether or not a window shows them: made
// when the desk is put together, each registered once, and reached by the windows that
// show them and edit their parameters. On the output clock, in this order: the sound-to-
// matrix effects, the schedule, then the playbacks; the matrix mirror follows the output.
// The sound input keeps its own timers (SoundInput.h).
struct TickEngines {
    TickEngines();
    TickEngines(const TickEngines &) = delete;
    TickEngines &operator=(const TickEngines &) = delete;

    // The sound input on the desk's input device, its spectrum, beats and tempo going to
    // the playbacks, the desk and the scheduler.
    DeskSoundToLight soundToLight;
    SoundInput soundInput;
    // The playbacks' sound-to-matrix effects, drawn on the output clock from the blocks
    // the sound input hands over.
    SoundToMatrixRunner soundToMatrix;
    // The pixel-matrix editor's live mirror, on the output clock.
    matrix::MatrixMirrorRunner matrixMirror;
    // The schedule and its runner on the output clock, acting on the desk through its port.
    DeskSchedulePort schedulePort;
    schedule::ScheduleEngine schedule;
};

// Puts the desk together once its platform services are installed (the program's real
// ones, or a test's fakes): binds the ports the foundation reaches the desk through and
// makes the tick engines. Called by main(); a second call while the desk stands changes
// nothing.
void composeDesk();
// The ports alone: the preset engines' neighbours and the programming panel as the output
// side sees it. The test desk binds them as it starts over, before its fakes are in, and
// the tick engines follow on first use.
void bindDeskPorts();
// The desk's tick engines; the desk is put together first when it was not.
TickEngines &tickEngines();
// The tick engines go (the desk's reset, after its windows): the next composeDesk makes
// them afresh.
void dropTickEngines();

} // namespace quill
