#pragma once

#include <QString>
#include <cstdint>

// Re-addressing of the stored sequences when a patched fixture moves inside a universe:
// sequence files keep levels by absolute channel, so the moved fixture's levels must
// follow it in every sequence file of the show.
namespace quill::cuelist {

// Channels are 1..512 within the universe (1-based). The moved range is newStart..newEnd,
// taken from oldStart..oldStart + (newEnd - newStart).
struct ChannelMove {
    int32_t oldStart = 0;
    int32_t newStart = 0;
    int32_t newEnd = 0;
    int32_t universe = 0;
};

// Every .QSQ file under showFolder, in the folder itself, its page folders and any folder
// below them, whatever the case of the extension. All files are checked before the first
// is written, and each is replaced through a temporary file; a failed write puts back the
// files already rewritten. Throws DeskError with a description when the move leaves one
// universe's 512 channels, a file is not a sequence file, or a file cannot be read or
// written; no file has changed then. Returns the number of files rewritten (a file with
// fewer universe blocks needs no rewrite).
int readdressSequenceFolder(const QString &showFolder, const ChannelMove &move);

// The same for the current show's folder, "Sequences\" + currentShowName under the
// program folder; nothing happens for a show without a name.
int readdressShowSequences(const ChannelMove &move);

} // namespace quill::cuelist
