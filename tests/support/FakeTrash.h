#pragma once

#include "platform/model/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace quill::test {

// The trash of the tests: every file handed to it is recorded; while it accepts, the file
// is moved into its own folder (so it leaves its place as with the real trash), and while
// it refuses, the file stays where it was and the move reports failure.
class FakeTrash final : public Trash {
public:
    explicit FakeTrash(QString folder)
        : folder_(std::move(folder))
    {
        QDir().mkpath(folder_);
    }

    bool moveToTrash(const QString &path) override
    {
        asked << path;
        if (refuse || !QFileInfo(path).isFile())
            return false;
        const QString target = QDir(folder_).filePath(
            QString::number(asked.size()) + QLatin1Char('_') + QFileInfo(path).fileName());
        if (!QFile::rename(path, target))
            return false;
        trashed << path;
        return true;
    }

    bool refuse = false;
    QStringList asked; // every path handed over, in order
    QStringList trashed; // the paths that went to the trash

private:
    QString folder_;
};

} // namespace quill::test
