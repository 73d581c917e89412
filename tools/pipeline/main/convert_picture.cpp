// pipeline_convert_picture: a PNG saved as a JPEG (for pictures the game names `.jpg`),
// flattened onto an opaque background since JPEG has no alpha.
//   pipeline_convert_picture --in PICTURE.png --out PICTURE.jpg [--quality 90] [--background #000000]
#include "CommandLine.h"
#include "FontRecipe.h"
#include "Picture.h"

#include <cstdio>

using namespace pipeline;

int main(int argc, char** argv) {
    CommandLine command(argc, argv,
                        "pipeline_convert_picture --in PICTURE.png --out PICTURE.jpg [--quality N] "
                        "[--background #rrggbb]");
    std::string in = command.required("in");
    std::string out = command.required("out");
    int quality = command.integer("quality", 90);
    Rgba background{0, 0, 0, 255};
    std::string colour = command.optional("background", "#000000");
    if (command.ok() && (!parseColour(colour, background) || quality < 1 || quality > 100)) {
        std::fprintf(stderr, "pipeline_convert_picture: '--background' is a colour like #000000 and "
                             "'--quality' 1 to 100\n");
        return 2;
    }
    if (!command.ok()) {
        std::fprintf(stderr, "pipeline_convert_picture: %s\n", command.error().c_str());
        return 2;
    }
    Picture picture;
    std::string error;
    if (!picture.load(in, error) || !picture.saveJPEG(out, quality, background, error)) {
        std::fprintf(stderr, "pipeline_convert_picture: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
