#pragma once

#include "cuelist/model/SequenceFile.h"

#include <QByteArray>
#include <QString>

namespace quill::test {

// A sequence of one universe and two steps with every level 0 and no channel owned, on
// the steps' own times and motion fade, stored on Audio: 6 records of 608 bytes, the
// trigger text in the 30 bytes that end record 3.
inline SequenceFile twoStepAudioSequence()
{
    SequenceFile f;
    f.universeCount = 1;
    f.useSequenceFadeTime = true;
    f.useMotionfade = true;
    f.homePlayback = QStringLiteral("0");
    f.ownedChannels = QByteArray(512, '\0');
    f.fadeFromCurrentFadeDownText = QStringLiteral("0");
    f.triggerText = QStringLiteral("2");
    for (int j = 0; j < 2; ++j) {
        SequenceStep s;
        s.levels = QByteArray(512, '\0');
        s.sceneName = QString(50, u' ');
        s.stepTime = 1.0f;
        f.steps.push_back(s);
    }
    return f;
}

} // namespace quill::test
