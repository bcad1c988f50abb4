#pragma once

#include <QString>
#include <stdexcept>

namespace quill {

// The one error type the desk's operations throw to their caller. Each operation that
// faces the operator catches it and shows its context text followed by description(),
// the way every window reports a failure.
class DeskError : public std::runtime_error {
public:
    explicit DeskError(const QString &description)
        : std::runtime_error(description.toStdString())
        , description_(description)
    {
    }
    const QString &description() const { return description_; }

private:
    QString description_;
};

// An index outside a table's bounds or a profile's slots ("Subscript out of range").
class RangeError : public DeskError {
public:
    using DeskError::DeskError;
};

// A number that does not fit the integer it is converted to ("Overflow").
class OverflowError : public DeskError {
public:
    using DeskError::DeskError;
};

// The description an operator is shown for any error an operation caught.
inline QString describeError(const std::exception &e)
{
    if (const auto *de = dynamic_cast<const DeskError *>(&e))
        return de->description();
    return QString::fromLocal8Bit(e.what());
}

} // namespace quill
