#include "platform/model/MidiPortNames.h"

#include <QRegularExpression>

namespace quill::midiPortNames {

namespace {

// " 20:0", " 128:1": the sequencer's client and port numbers RtMidi puts at the end.
const QRegularExpression &portNumbers()
{
    static const QRegularExpression numbers(QStringLiteral(" +\\d+:\\d+$"));
    return numbers;
}

QString portNumbersOf(const QString &name)
{
    const QRegularExpressionMatch m = portNumbers().match(name);
    return m.hasMatch() ? m.captured(0).trimmed() : QString();
}

QString clientNumberOf(const QString &name)
{
    return portNumbersOf(name).section(QLatin1Char(':'), 0, 0);
}

} // namespace

QString withoutPortNumbers(const QString &name)
{
    QString n = name;
    n.remove(portNumbers());
    return n;
}

QString clientName(const QString &name)
{
    const QString n = withoutPortNumbers(name);
    const qsizetype colon = n.indexOf(QLatin1Char(':'));
    return colon < 0 ? n : n.left(colon);
}

QString storedName(const QString &portName)
{
    return withoutPortNumbers(portName);
}

int find(const QStringList &ports, const QString &stored)
{
    if (stored.trimmed().isEmpty())
        return -1;
    const QString wanted = withoutPortNumbers(stored);
    int best = -1;
    int bestRank = 0;
    QString bestClient; // the client numbers of the port taken by its client's name
    for (int i = 0; i < ports.size(); ++i) {
        const QString &port = ports[i];
        int rank = 0;
        if (port == stored)
            rank = 3;
        else if (withoutPortNumbers(port) == wanted)
            rank = 2;
        else if (clientName(port) == wanted)
            rank = 1;
        if (rank == 0 || rank < bestRank)
            continue;
        // A client's later ports are its other connectors; its first one is the device.
        if (rank == 1 && bestRank == 1 && clientNumberOf(port) == bestClient)
            continue;
        best = i;
        bestRank = rank;
        bestClient = clientNumberOf(port);
    }
    return best;
}

} // namespace quill::midiPortNames
