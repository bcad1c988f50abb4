#pragma once

#include <QString>
#include <cstdint>

namespace quill {

// Art-Net output on and off. The start-up and the settings window call these; Art-Net
// stays off in a process that never calls startArtNet.

// Where Art-Net goes while quillmora.ini names no destination.
inline const QString kDefaultArtNetDestination = QStringLiteral("2.255.255.255");

// quillmora.ini [ArtNet] "Destination": where Art-Net goes, kDefaultArtNetDestination when
// unset. The settings window's hardware page writes it.
QString artNetDestination();

// quillmora.ini [ArtNet] "Keep Alive": milliseconds before a universe whose levels have not
// changed goes out again, kArtNetKeepAliveMs when unset or not a number, 0 to send every
// universe at every tick (for a receiver that wants a steady stream), at most
// kArtNetLongestKeepAliveMs (Art-Net's longest). Read at each start of Art-Net.
int32_t artNetKeepAliveMs();

// How a start that worked is told: in a box to the operator who switched Art-Net on, on
// the status line at the desk's start, where nobody asked and nobody need be at the desk
// (it stands there, beside the show's line, until Art-Net stops).
enum class ArtNetNotice { Box, StatusLine };
inline const QString kArtNetStartedText = QStringLiteral("ArtNet Output Device Detected and Enabled");
inline const QString kArtNetStatusTopic = QStringLiteral("Art-Net");

// Starts the Art-Net output to the destination, routes transmit pipe 0 to universe 0 and
// clears its buffer, switches the output step's Art-Net on and tells the operator.
// Returns false, with the output left as it was, when the output does not start.
bool startArtNet(ArtNetNotice notice = ArtNetNotice::Box);

// Ends the Art-Net output and switches the output step's Art-Net off.
void stopArtNet();

} // namespace quill
