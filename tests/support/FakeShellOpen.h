#pragma once

#include "platform/model/ShellOpen.h"

#include <QList>
#include <QUrl>

namespace quill::test {

// The desktop's opener of the tests: records every address handed to it and opens nothing;
// told to refuse, it answers as a desktop without a program for the address.
class FakeShellOpen final : public ShellOpen {
public:
    bool open(const QUrl &address) override
    {
        opened << address;
        return !refuse;
    }

    bool refuse = false;
    QList<QUrl> opened; // every address handed over, in order
};

} // namespace quill::test
