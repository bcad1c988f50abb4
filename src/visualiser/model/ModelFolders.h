#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quill::scene {

// The folder list of the insert object dialog, as a folder list shows a path: the folders
// from the top down to the chosen one, each one step further in, then the chosen folder's
// own sub-folders. The list never leaves the program folder: its top is the program folder
// itself, and a folder outside it (a path with "..", a link that leads elsewhere) cannot
// be chosen, so every model inserted has a path below the program folder that the show
// file can keep.
struct FolderEntry {
    QString path; // absolute, "/" separated
    QString name; // as the list shows it
    int depth = 0; // steps in from the top
    bool open = false; // the chosen folder or one above it, rather than a sub-folder
};

// The chosen folder, made absolute and clean, when it is a folder inside top (or top
// itself); none otherwise.
std::optional<QString> folderInside(const QString &top, const QString &folder);

// The entries of the list with folder chosen (hidden sub-folders left out, as a folder
// list leaves them); empty when folder is not inside top.
std::vector<FolderEntry> folderListEntries(const QString &top, const QString &folder);

// The model files of a folder: names ending in ".3ds" in any case, hidden files included,
// in name order.
QStringList modelFilesIn(const QString &folder);

} // namespace quill::scene
