// Scales a PNG to a given width (height in proportion), with linear filtering: the
// README's screenshots are kept at half the canvas size.
//   lumora-pngscale IN.png OUT.png WIDTH
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: lumora-pngscale IN.png OUT.png WIDTH\n");
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "lumora-pngscale: %s\n", IMG_GetError());
        return 1;
    }
    SDL_Surface* in = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const int width = std::atoi(argv[3]);
    if (!in || width < 1 || width > 8192) {
        std::fprintf(stderr, "lumora-pngscale: bad input or width\n");
        return 1;
    }
    const int height = static_cast<int>(static_cast<long long>(in->h) * width / in->w);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    const bool ok = out && SDL_SoftStretchLinear(in, nullptr, out, nullptr) == 0 &&
                    IMG_SavePNG(out, argv[2]) == 0;
    if (!ok) std::fprintf(stderr, "lumora-pngscale: %s\n", SDL_GetError());
    SDL_FreeSurface(in);
    if (out) SDL_FreeSurface(out);
    return ok ? 0 : 1;
}
