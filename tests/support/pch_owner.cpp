// The translation unit that builds a test tier's precompiled header (tests/CMakeLists.txt).
// It defines nothing of its own, so every test that reuses the header compiles with the
// same definitions it was built with.
