#pragma once

#include <QString>
#include <memory>

namespace quill {

// The desktop's trash, where a deleted button or show file goes so the operator can still
// restore it. The program and every caller that has nothing installed use the desktop's own
// (the freedesktop trash of the user's data folder); tests install a fake that records the
// files and can be told to refuse.
class Trash {
public:
    virtual ~Trash() = default;
    // Moves the file to the trash. True only when the file has left its place for the trash;
    // false (the file stays where it was) when it is missing, or the move failed or was
    // refused.
    virtual bool moveToTrash(const QString &path) = 0;
};

Trash &trash();
void installTrash(std::unique_ptr<Trash> service);

// The desktop's trash (QFile::moveToTrash into the freedesktop trash folders).
std::unique_ptr<Trash> makeDesktopTrash();

} // namespace quill
