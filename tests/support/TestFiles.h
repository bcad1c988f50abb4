#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <map>

namespace quill::test {

// Writes the bytes to the path, making its folder first; a failure fails the test.
void writeFile(const QString &path, const QByteArray &bytes);
// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);

// Every file below the folder (hidden ones too), by its path relative to the folder, with
// its bytes: what a test compares to see that an edit changed nothing, or exactly what it
// should.
using FileTree = std::map<QString, QByteArray>;
FileTree filesBelow(const QString &folder);
// The tree one file a line ("path: first bytes"), for a failure message.
std::string describeTree(const FileTree &tree);

// Sets an environment variable for the life of the object and puts the old one back.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char *name, const QString &value)
        : name_(name)
        , had_(qEnvironmentVariableIsSet(name))
        , old_(qgetenv(name))
    {
        qputenv(name, value.toLocal8Bit());
    }
    ~EnvironmentOverride()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

} // namespace quill::test
