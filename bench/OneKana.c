/* A whole process that renders one kana through libpomuron: built once against the shared
 * library and once against the static one, for bench/library's load cost. */
#include <pomuron/pomuron.h>

int main(void) {
    pomuron_settings s;
    pomuron_sound* sound = 0;
    pomuron_settings_init(&s, sizeof s);
    s.text = "か";
    if (pomuron_render(&s, &sound) != POMURON_OK)
        return 1;
    pomuron_sound_free(sound);
    return 0;
}
