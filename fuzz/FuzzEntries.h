#pragma once

#include <cstddef>
#include <cstdint>

// One entry per reader of outside input. Each takes any bytes at all, runs them through
// the reader's decode as the desk would, and returns 0; a refused input is a normal
// outcome. The libFuzzer targets (one file each in fuzz/) and the corpus test of the
// normal suite call the same functions.
namespace quill::fuzz {

using Entry = int (*)(const uint8_t *data, size_t size);

int show(const uint8_t *data, size_t size);
int profile(const uint8_t *data, size_t size);
int ddl(const uint8_t *data, size_t size);
int sequence(const uint8_t *data, size_t size);
int preset_events(const uint8_t *data, size_t size);
int workspace(const uint8_t *data, size_t size);
int ini(const uint8_t *data, size_t size);
int dmx_timing(const uint8_t *data, size_t size);
int dongle(const uint8_t *data, size_t size);
int web_request(const uint8_t *data, size_t size);
int sequence_list(const uint8_t *data, size_t size);
int preset(const uint8_t *data, size_t size);
int rgb_profile(const uint8_t *data, size_t size);
int shape(const uint8_t *data, size_t size);
int page_settings(const uint8_t *data, size_t size);
int midi_time_code(const uint8_t *data, size_t size);
int matrix_gif(const uint8_t *data, size_t size);
int schedule(const uint8_t *data, size_t size);
int update_version(const uint8_t *data, size_t size);
int three_ds(const uint8_t *data, size_t size);

struct NamedEntry {
    const char *name; // also the folder of its seeds and findings under tests/fuzz-corpus
    Entry entry;
};

inline constexpr NamedEntry kEntries[] = {
    {"show", show},
    {"profile", profile},
    {"ddl", ddl},
    {"sequence", sequence},
    {"preset_events", preset_events},
    {"workspace", workspace},
    {"ini", ini},
    {"dmx_timing", dmx_timing},
    {"dongle", dongle},
    {"web_request", web_request},
    {"sequence_list", sequence_list},
    {"preset", preset},
    {"rgb_profile", rgb_profile},
    {"shape", shape},
    {"page_settings", page_settings},
    {"midi_time_code", midi_time_code},
    {"matrix_gif", matrix_gif},
    {"schedule", schedule},
    {"update_version", update_version},
    {"three_ds", three_ds},
};

} // namespace quill::fuzz

// The libFuzzer entry of one target file, compiled only into that target's executable.
#ifdef QUILL_LIBFUZZER
#define QUILL_FUZZ_TARGET(name)                                                                              \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)                                  \
    {                                                                                                        \
        return quill::fuzz::name(data, size);                                                                \
    }
#else
#define QUILL_FUZZ_TARGET(name)
#endif
