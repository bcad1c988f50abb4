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

// A one-step look on Auto Trigger: the channel (1..512) at the level, owned by the
// sequence, home playback 0.
inline SequenceFile oneStepLook(int channel, int level)
{
    SequenceFile f;
    f.homePlayback = QStringLiteral("0");
    f.triggerText = QStringLiteral("1");
    f.ownedChannels = QByteArray(512, '\0');
    f.ownedChannels[channel - 1] = 1;
    SequenceStep st;
    st.levels = QByteArray(512, '\0');
    st.levels[channel - 1] = char(level);
    f.steps.push_back(st);
    return f;
}

} // namespace quill::test
