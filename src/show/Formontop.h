#pragma once

#include <cstdint>

class QWidget;

namespace quill::Formontop {

constexpr int16_t kTopmost = -1;
constexpr int16_t kNotTopmost = -2;

// Puts a window into (kTopmost) or out of (kNotTopmost) the always-on-top order; it keeps
// its place and size and is brought to the front. Other modes and windows hosted inside
// another window (the workspace's child windows) are left alone: staying on top is a
// property of top-level windows only.
void setFormOnTop(QWidget *window, int16_t mode);

// After a window that only told something (progress, please wait) is hidden: if it still
// holds the keys, they go back to the desk's own window, so the operator types on where
// they were.
void returnKeysFrom(QWidget *hidden);

} // namespace quill::Formontop
