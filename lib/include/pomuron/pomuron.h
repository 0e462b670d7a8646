/*
 * pomuron.h: the Pomuron sound-word synthesizer as a C library (libpomuron).
 *
 * ABI rule: within one soname (libpomuron.so.0) releases only add. No function, constant, status
 * code or structure field is removed, renamed, reordered or given another meaning; new functions
 * and status codes are appended; pomuron_settings grows only at its end, and the library reads
 * only the bytes that the caller's struct_size says the caller knows. A program built against an
 * older header keeps working with a newer library. Anything else means a new soname
 * (libpomuron.so.1). See docs/library.md.
 *
 * The same settings and seed give the same bytes, on every machine and in every release with
 * this soname.
 *
 * Threads: every function may be called from several threads at once on different objects.
 * Nothing is shared between calls: no function keeps state of the process, prints or aborts.
 * Each function says what it allows on one object.
 *
 * C99 and C++; no type of any other language crosses this header.
 */
#ifndef POMURON_POMURON_H
#define POMURON_POMURON_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define POMURON_API
#elif defined(__GNUC__)
#define POMURON_API __attribute__((visibility("default")))
#else
#define POMURON_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this header; pomuron_version gives the library's. */
#define POMURON_VERSION_MAJOR 0
#define POMURON_VERSION_MINOR 12
#define POMURON_VERSION_PATCH 0
#define POMURON_VERSION_STRING "0.12.0"
/* The ABI version: the number in the soname, libpomuron.so.0. */
#define POMURON_ABI_VERSION 0

/* The points of each curve, over the sound's normalized time 0 to 1. */
#define POMURON_CURVE_POINTS 10000

/*
 * Every function that can fail returns one of these. The numbers are stable; new codes are only
 * appended. pomuron_status_message gives a fixed English line for each.
 */
typedef enum pomuron_status {
    POMURON_OK = 0,
    POMURON_INVALID_UTF8 = 1,        /* the text is not well-formed UTF-8 */
    POMURON_NOT_SHIFT_JIS = 2,       /* a character that Shift-JIS (code page 932) cannot hold */
    POMURON_NOT_A_KANA = 3,          /* a Shift-JIS character that is not a kana of a sound word */
    POMURON_NOT_A_SOUND = 4,         /* the text is empty: there is nothing to sound */
    POMURON_OUT_OF_RANGE = 5,        /* a setting outside its values (see pomuron_settings) */
    POMURON_LENGTH_OUT_OF_RANGE = 6, /* length_ms outside 50 to 450 ms per kana */
    POMURON_TOO_LONG = 7,            /* the text is over 80 bytes in Shift-JIS */
    POMURON_OUT_OF_MEMORY = 8,
    POMURON_CANCELLED = 9,         /* the render's watch was cancelled */
    POMURON_INVALID_ARGUMENT = 10, /* a null pointer where an object is needed, or a bad struct_size */
    POMURON_INVALID_LINK = 11,     /* a text that is not a sound's link (the message names its bad part) */
    POMURON_NO_ROOM = 12,          /* a caller's buffer too small for the text to write */
    /* Not a status: makes every 32-bit value one of this type's, in C and C++ alike, so that a
       code from a newer library is still a value to pass to pomuron_status_message. */
    POMURON_STATUS_MAX_ENUM = 0x7FFFFFFF
} pomuron_status;

/* A fixed English line for a status ("not a kana"); never null, also for unknown codes.
 * Thread safety: any thread, any time. */
POMURON_API const char* pomuron_status_message(pomuron_status status);

/* The library's version, as numbers (any pointer may be null) and as "0.12.0", and its ABI
 * version (the soname's number). Compare with the POMURON_VERSION_* of the header you built with.
 * Thread safety: any thread, any time. */
POMURON_API pomuron_status pomuron_version(int* major, int* minor, int* patch);
POMURON_API const char* pomuron_version_string(void);
POMURON_API int pomuron_abi_version(void);

/*
 * A render's watch: its progress, readable from another thread, and its cancellation. Optional
 * (pomuron_settings.watch). A cancelled watch cancels every render that uses it, also one that
 * has not begun: make a new watch for the next.
 * Thread safety: pomuron_watch_cancel and pomuron_watch_progress from any thread while a render
 * runs with the watch; pomuron_watch_free only when no render uses it.
 */
typedef struct pomuron_watch pomuron_watch;
POMURON_API pomuron_status pomuron_watch_new(pomuron_watch** watch);
POMURON_API void pomuron_watch_free(pomuron_watch* watch); /* null is ignored */
POMURON_API pomuron_status pomuron_watch_cancel(pomuron_watch* watch);
/* 0 to 99 while rendering, 100 once a render with this watch completed. */
POMURON_API pomuron_status pomuron_watch_progress(const pomuron_watch* watch, int32_t* percent);

/*
 * One sound: the word and the settings that shape it. Fill it with pomuron_settings_init, which
 * gives the values the window starts a new sound with, then change what you need.
 */
typedef struct pomuron_settings {
    uint32_t struct_size; /* sizeof(pomuron_settings) as the caller knows it; set by _init */
    const char* text;     /* the sound word, UTF-8 hiragana or katakana, NUL-terminated; at
                             most 80 bytes in Shift-JIS. Borrowed: read during the call only */
    int32_t length_scale; /* 0 to 100 (default 50): each kana lasts 4 x length_scale + 50 ms */
    int32_t length_ms;    /* 0 (default): the length follows length_scale; otherwise the whole
                             length, 50 to 450 ms per kana, rounded down to whole kana lengths
                             as the window's length slider does */
    int32_t volume;       /* 0 to 100 percent (default 100) */
    int32_t intonation;   /* 0 to 100 (default 50): how far the vowels move the pitch */
    int32_t pitch;        /* 0 to 100 (default 50): the overall pitch */
    int32_t rate_hz;      /* 11025, 22050 or 44100 (default 44100) */
    int32_t bits;         /* 8 or 16 (default 16) */
    uint32_t seed;        /* the noise's seed (default 0); the same seed, the same bytes */
    pomuron_watch* watch; /* optional (default null): progress and cancellation of a render */
} pomuron_settings;

/* Fills settings with the defaults; struct_size is sizeof *settings as the caller compiled it
 * (pass sizeof(pomuron_settings)). INVALID_ARGUMENT for a null pointer or a struct_size smaller
 * than the first release's. text stays null: set it.
 * Thread safety: any thread, on settings of its own. */
POMURON_API pomuron_status pomuron_settings_init(pomuron_settings* settings, size_t struct_size);

/*
 * A rendered sound: its RIFF/WAVE image (mono PCM, a 44-byte header, then the samples; the same
 * bytes `pomuron-cli render` writes) and a view of its samples.
 * Thread safety: the accessors from any number of threads at once; pomuron_sound_free when no
 * other call uses the sound.
 */
typedef struct pomuron_sound pomuron_sound;

/* Renders settings into *sound (null on failure). The status says why a sound cannot be made:
 * the text's conversion and decoding first, then the ranges, then the render. A text that decodes
 * but cannot be read to its end (ー at its start or after っ) still renders: silent from there on.
 * Thread safety: any thread; renders on several threads at once are independent. */
POMURON_API pomuron_status pomuron_render(const pomuron_settings* settings, pomuron_sound** sound);
POMURON_API void pomuron_sound_free(pomuron_sound* sound); /* null is ignored */

/* The WAVE image: its bytes (valid until pomuron_sound_free) and size. */
POMURON_API pomuron_status pomuron_sound_wave(const pomuron_sound* sound, const uint8_t** wave, size_t* size);

/* The samples inside the image, not copied: count samples of bits 8 (unsigned, 128 is silence)
 * or 16 (signed, little-endian) at rate_hz. Any output pointer but sound may be null. */
POMURON_API pomuron_status pomuron_sound_samples(const pomuron_sound* sound, const void** samples,
                                                 size_t* count, int32_t* bits, int32_t* rate_hz);

/* 1 when the whole text was read as a sound word, 0 when the sound is silent from a kana on. */
POMURON_API pomuron_status pomuron_sound_read_whole(const pomuron_sound* sound, int32_t* read_whole);

/*
 * The kana codes of a text, as `pomuron-cli decode` prints them: row x 10 + vowel, 300 for ー,
 * 301 for っ, 302 for ん, and 1024 closing them. *count is the number of codes (1024 included);
 * the first min(capacity, *count) of them are written to codes (which may be null when capacity
 * is 0): call with capacity 0 to learn the count.
 * Thread safety: any thread.
 */
POMURON_API pomuron_status pomuron_decode(const char* text, int32_t* codes, size_t capacity, size_t* count);

/*
 * The four curves that a render draws for settings (text, intonation and pitch are read), as
 * `pomuron-cli curves` prints them: POMURON_CURVE_POINTS doubles each over the sound's normalized
 * time, the amplitude before its normalization to the volume. Any of the four may be null.
 * Thread safety: any thread.
 */
POMURON_API pomuron_status pomuron_curves(const pomuron_settings* settings, double* pitch, double* amplitude,
                                          double* waveform, double* onset);

/*
 * A sound's link: a short text that reproduces it anywhere, the word first, as in
 * ぴゅーん.1L70P30S12345 (docs/link-format.md). The same link gives the same bytes here, in
 * `pomuron-cli render` and in the window.
 *
 * The functions below write texts into the caller's buffers: a buffer of POMURON_LINK_CAPACITY
 * bytes holds any link, one of POMURON_WORD_CAPACITY any word, one of POMURON_MESSAGE_CAPACITY
 * any message. A link or a word is written whole with its NUL, or not at all (NO_ROOM; a buffer
 * with room for one byte then holds an empty text); a message is cut to its buffer at a
 * character's boundary. A null buffer with capacity 0 is allowed.
 */
#define POMURON_LINK_CAPACITY 512
#define POMURON_WORD_CAPACITY 256
#define POMURON_MESSAGE_CAPACITY 512

/* The link of settings (checked as pomuron_render checks them) and their seed; *length is its
 * length without the NUL, also when NO_ROOM. The watch is not read.
 * Thread safety: any thread. */
POMURON_API pomuron_status pomuron_link(const pomuron_settings* settings, char* link, size_t capacity,
                                        size_t* length);

/* Reads a link (also percent-encoded, or a whole address whose fragment is the link) into
 * settings: pomuron_settings_init's values with the link's, the seed included, and text pointing
 * at word, which receives the link's word as UTF-8. length_ms is the link's own whole length when
 * it gives one, otherwise 0. A malformed link, or a value outside the link's own ranges, gives
 * INVALID_LINK, a word that is no Shift-JIS NOT_SHIFT_JIS, a word over the record's 83 bytes
 * TOO_LONG; message (may be null) then receives one line in English naming the bad part.
 * settings is written only on success. A link may hold values beyond pomuron_settings' ranges (a
 * document's): pomuron_render_link renders every link exactly.
 * Thread safety: any thread, on settings and buffers of its own. */
POMURON_API pomuron_status pomuron_parse_link(const char* link, pomuron_settings* settings, char* word,
                                              size_t word_capacity, char* message, size_t message_capacity);

/* Renders a link into *sound (null on failure), the same bytes as `pomuron-cli render LINK`: the
 * statuses of pomuron_parse_link, then those of pomuron_render (NOT_A_KANA for a word that is no
 * sound word). message as for pomuron_parse_link.
 * Thread safety: any thread. */
POMURON_API pomuron_status pomuron_render_link(const char* link, pomuron_sound** sound, char* message,
                                               size_t message_capacity);

/*
 * 「おまかせ」 and 「ゆらす」, as the window makes them: a source of ideas from a seed, whose calls
 * in one order give the same sounds as the window's, its generator seeded with the same number,
 * given the same calls. The source changes with every call.
 * Thread safety: one call at a time on one source; several sources on several threads at once.
 */
typedef struct pomuron_ideas pomuron_ideas;
POMURON_API pomuron_status pomuron_ideas_new(uint32_t seed, pomuron_ideas** ideas);
POMURON_API void pomuron_ideas_free(pomuron_ideas* ideas); /* null is ignored */

/* A new sound into out, whose struct_size pomuron_settings_init has set: text pointing at word,
 * seed 0, length_ms 0, the watch kept. */
POMURON_API pomuron_status pomuron_suggest(pomuron_ideas* ideas, pomuron_settings* out, char* word,
                                           size_t word_capacity);

/* The current sound (checked as pomuron_render checks it) moved a little: into out, text pointing
 * at word, set up as for pomuron_suggest; out may be current, whose text may then be word too.
 * The seed is kept. */
POMURON_API pomuron_status pomuron_vary(pomuron_ideas* ideas, const pomuron_settings* current,
                                        pomuron_settings* out, char* word, size_t word_capacity);

/* Romaji to kana as the window's romaji input makes them (ka → か, kya → きゃ, nn or n' → ん, kka →
 * っか, - → ー; an upper-case letter, or katakana non-zero, gives katakana), into kana (UTF-8, written
 * whole or not at all). A text that is no romaji gives NOT_A_KANA with *place (may be null) the
 * 1-based place of the first character not converted: q in dokkaqn, 1 in ka1, k at the end of kak.
 * Thread safety: any thread. */
POMURON_API pomuron_status pomuron_romaji(const char* romaji, int32_t katakana, char* kana, size_t capacity,
                                          size_t* place);

#ifdef __cplusplus
}
#endif

#endif /* POMURON_POMURON_H */
