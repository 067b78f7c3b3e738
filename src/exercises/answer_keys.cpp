/*
 * Turns SDL key codes into answers through range checks and a small lookup table, with -1 for a
 * key that means nothing here.
 */
#include "exercises/answer_keys.h"

namespace numi {

int NumberForKey(SDL_Keycode key, int highest) {
    int n = -1;
    if (key >= SDLK_0 && key <= SDLK_9) n = key - SDLK_0;
    else if (key >= SDLK_KP_1 && key <= SDLK_KP_9) n = key - SDLK_KP_1 + 1;
    else if (key == SDLK_KP_0) n = 0;
    else if (key >= SDLK_F1 && key <= SDLK_F10) n = key - SDLK_F1 + 1;
    // An unmatched key is still -1 here and passes through; F10 on a pad up to 9 gives 10 and is
    // refused.
    return n <= highest ? n : -1;
}

int CardForKey(SDL_Keycode key) {
    static const SDL_Keycode kBlock[9] = {SDLK_q, SDLK_a, SDLK_z, SDLK_w, SDLK_s, SDLK_x, SDLK_e, SDLK_d, SDLK_c};
    for (int k = 0; k < 9; ++k)
        if (kBlock[k] == key) return k;
    return -1;
}

}  // namespace numi
