#pragma once

// The workspace file (.QWS): where the desk's visible windows stand. One record per window,
// numbered from 1, back to back with nothing before, between or after them.
//
// WorkspaceRecord, 379 bytes, little-endian, texts Windows-1252 blank-padded:
//     0  i32        Top      twips (1/1440 inch)
//     4  i32        Left     twips
//     8  i32        Height   twips
//    12  i32        Width    twips
//    16  fixed(50)  Name     the window's name, e.g. "frmPalettes"
//    66  i32        Number   running number, 1 for the first record
//    70  fixed(255) Show     showFileName when saved (read, never acted on)
//   325  4 zero     reserved
//   329  50 zero    reserved
//
// A file is accepted only as a whole: its length a whole number of records, the last
// record's Number within the records present, every name one of the desk's windows and
// every place and size within what a desktop can hold.

#include "platform/model/Twips.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace quill::workspace {

namespace layout {
constexpr int kTop = 0;
constexpr int kLeft = 4;
constexpr int kHeight = 8;
constexpr int kWidth = 12;
constexpr int kName = 16;
constexpr int kNameWidth = 50;
constexpr int kNumber = kName + kNameWidth;
constexpr int kShow = kNumber + 4;
constexpr int kShowWidth = 255;
constexpr int kReserved1 = kShow + kShowWidth;
constexpr int kReserved2 = kReserved1 + 4;
constexpr int kReserved2Width = 50;
constexpr int kRecordSize = kReserved2 + kReserved2Width;
static_assert(kNumber == 66 && kShow == 70 && kReserved1 == 325 && kReserved2 == 329);
static_assert(kRecordSize == 379);

// Places and sizes beyond this (about 32,000 pixels) are no window of any desktop.
constexpr int32_t kMaxTwips = 32767 * twips::kPerPixel;
} // namespace layout

struct WorkspaceRecord {
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Height = 0;
    int32_t Width = 0;
    QString Name;
    int32_t Number = 0;
    QString Show;
};

QByteArray encodeWorkspace(const std::vector<WorkspaceRecord> &records);

// The records to restore (1 to the last record's Number), or false with the reason.
bool decodeWorkspace(const QByteArray &bytes, std::vector<WorkspaceRecord> &out, QString &error);

// The names of the desk's windows a workspace may name.
const QStringList &knownWindowNames();

// Collecting the records from the windows and placing the windows from them is the
// show side's (show/Workspace.h).

} // namespace quill::workspace
