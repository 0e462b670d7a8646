/* Renders every line of a list of sounds (examples/examples.txt: FILE TEXT [OPTIONS]) through the
 * C API at one seed, into OUT_DIR/FILE with its folder joined by '-' and ".wav" for ".pmr", so
 * that a list of digests can be checked with sha256sum. Plain C99: the header as C sees it. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <pomuron/pomuron.h>

/* Turns each line of a text list into a wave file, stopping with code 1 at the first bad option,
   failed render or failed write; files already written stay. main splits a line into file, word
   and option pairs, Option stores each number in the settings through a table of field offsets,
   and the rendered wave is then saved. Option returns 0 for a name it does not know. */
static int Option(pomuron_settings* s, const char* name, long value) {
    /* Every field listed here must be an int32_t, because the value is stored through a pointer of
       that type. */
    static const struct {
        const char* name;
        size_t offset;
    } options[] = {
        {"--length-scale", offsetof(pomuron_settings, length_scale)},
        {"--length-ms", offsetof(pomuron_settings, length_ms)},
        {"--volume", offsetof(pomuron_settings, volume)},
        {"--intonation", offsetof(pomuron_settings, intonation)},
        {"--pitch", offsetof(pomuron_settings, pitch)},
        {"--rate", offsetof(pomuron_settings, rate_hz)},
        {"--bits", offsetof(pomuron_settings, bits)},
    };
    size_t i;
    for (i = 0; i < sizeof options / sizeof options[0]; ++i) {
        if (strcmp(name, options[i].name) == 0) {
            *(int32_t*)((char*)s + options[i].offset) = (int32_t)value;
            return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv) {
    FILE* list;
    char line[512];
    int rendered = 0;
    if (argc != 4) {
        fprintf(stderr, "usage: %s LIST SEED OUT_DIR\n", argv[0]);
        return 2;
    }
    list = fopen(argv[1], "r");
    if (!list) {
        perror(argv[1]);
        return 1;
    }
    while (fgets(line, sizeof line, list)) {
        pomuron_settings s;
        pomuron_sound* sound = NULL;
        pomuron_status status;
        const uint8_t* wave;
        size_t size;
        char path[1024], *file, *word, *name, *at;
        FILE* out;
        /* strtok cuts the line in place, so file and word point into it and last only until the
           next fgets. */
        file = strtok(line, " \t\r\n");
        if (!file || file[0] == '#')
            continue;
        word = strtok(NULL, " \t\r\n");
        if (!word)
            continue;
        pomuron_settings_init(&s, sizeof s);
        s.text = word;
        s.seed = (uint32_t)strtoul(argv[2], NULL, 10);
        while ((name = strtok(NULL, " \t\r\n")) != NULL) {
            const char* value = strtok(NULL, " \t\r\n");
            /* The null test comes first, so strtol never sees a missing value; a name without one
               is reported as unknown. */
            if (!value || !Option(&s, name, strtol(value, NULL, 10))) {
                fprintf(stderr, "%s: unknown option %s\n", file, name);
                return 1;
            }
        }
        status = pomuron_render(&s, &sound);
        if (status != POMURON_OK) {
            fprintf(stderr, "%s: %s\n", file, pomuron_status_message(status));
            return 1;
        }
        pomuron_sound_wave(sound, &wave, &size);
        /* A file named a/b.pmr becomes a-b.wav, so OUT_DIR needs no subfolders. Both endings have
           four characters, so the copy fits in place. */
        for (at = file; *at; ++at)
            if (*at == '/')
                *at = '-';
        if (strlen(file) > 4 && strcmp(file + strlen(file) - 4, ".pmr") == 0)
            strcpy(file + strlen(file) - 4, ".wav");
        snprintf(path, sizeof path, "%s/%s", argv[3], file);
        out = fopen(path, "wb");
        /* Buffered bytes may reach the disk only at closing, so the result of fclose counts as
           well. */
        if (!out || fwrite(wave, 1, size, out) != size || fclose(out) != 0) {
            perror(path);
            return 1;
        }
        pomuron_sound_free(sound);
        ++rendered;
    }
    fclose(list);
    printf("%d sounds\n", rendered);
    /* A list that yields no sound counts as a failure, so an empty one cannot pass unnoticed. */
    return rendered > 0 ? 0 : 1;
}
