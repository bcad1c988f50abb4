#pragma once

namespace quill {

// Gives the memory the program has freed back to the system.
//
// glibc keeps what a thread frees in that thread's arena, and a large block freed in the
// middle of an arena stays resident for good. The 3-D view draws on a thread it takes from
// Qt's pool, seldom the same one twice, and its frames are megabytes each: an evening of
// opening and closing it left about 10 MB on every pool thread, the desk growing from
// 57 MB to over 200. Asking glibc to give the free pages back when such a window goes
// keeps the desk at its size. Setting a fixed mmap threshold instead would also do, but it
// costs every large allocation of every frame a fresh map and its page faults.
//
// giveFreedMemoryBack runs the release on a thread of its own, never on the caller's (the
// GUI thread ticks the output), and one at a time: a request while one runs is dropped, as
// that one will find the memory freed since. Elsewhere than glibc it does nothing.
void giveFreedMemoryBack();
// The same, on the caller's thread: true when the system got pages back.
bool giveFreedMemoryBackNow();

} // namespace quill
