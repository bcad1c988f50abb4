#pragma once

#include <QUrl>
#include <memory>

namespace quill {

// The desktop's opener: a help page or a web address goes to the program the operator's
// desktop opens it with (the browser). Only the program installs the real one; until then,
// and in every test, the service opens nothing, so no test starts a browser.
class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    // Hands the address to the desktop. True when the desktop took it; false when it has no
    // program for it or nothing was installed.
    virtual bool open(const QUrl &address) = 0;
};

ShellOpen &shellOpen();
void installShellOpen(std::unique_ptr<ShellOpen> service);

// The one that opens nothing and reports that nothing was opened.
std::unique_ptr<ShellOpen> makeNullShellOpen();

} // namespace quill
