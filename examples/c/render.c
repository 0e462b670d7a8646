/* Renders a sound word into a WAVE file with the window's default settings.
 * Usage: render WORD OUT.wav [SEED]      (the seed is 0 when none is given)
 * Build: cc render.c $(pkg-config --cflags --libs pomuron) -o render */
#include <pomuron/pomuron.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    pomuron_settings settings;
    pomuron_sound* sound = NULL;
    char* end = NULL;
    pomuron_status status;
    const uint8_t* wave;
    size_t size;
    FILE* out;
    if (argc < 3 || argc > 4) {
        fprintf(stderr, "usage: render WORD OUT.wav [SEED]\n");
        return 1;
    }
    pomuron_settings_init(&settings, sizeof settings);
    settings.text = argv[1];
    settings.seed = argc == 4 ? (uint32_t)strtoul(argv[3], &end, 10) : 0;
    if (argc == 4 && (*argv[3] < '0' || *argv[3] > '9' || *end != '\0')) {
        fprintf(stderr, "render: the seed must be a number, not %s\n", argv[3]);
        return 1;
    }
    status = pomuron_render(&settings, &sound);
    if (status != POMURON_OK) {
        fprintf(stderr, "render: %s\n", pomuron_status_message(status));
        return 1;
    }
    pomuron_sound_wave(sound, &wave, &size);
    out = fopen(argv[2], "wb");
    if (!out || fwrite(wave, 1, size, out) != size || fclose(out) != 0) {
        fprintf(stderr, "render: cannot write %s\n", argv[2]);
        return 1;
    }
    pomuron_sound_free(sound);
    return 0;
}
