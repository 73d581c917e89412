// pipeline_make_font: a BMFont text font and its page from a font recipe.
//   pipeline_make_font --recipe art/fonts/NAME.txt --fnt OUT.fnt [--font-dir DIR]... [--depfile OUT.d]
// The page is written beside the `.fnt` with the same name and `.png`.
#include "BitmapFontMaker.h"
#include "CommandLine.h"

#include <cstdio>

using namespace pipeline;

int main(int argc, char** argv) {
    CommandLine command(
        argc, argv,
        "pipeline_make_font --recipe RECIPE.txt --fnt OUT.fnt [--font-dir DIR]... [--depfile OUT.d]");
    BitmapFontJob job;
    job.recipe = command.required("recipe");
    job.fntFile = command.required("fnt");
    job.fontDirs = command.all("font-dir");
    job.depFile = command.optional("depfile", "");
    if (!command.ok()) {
        std::fprintf(stderr, "pipeline_make_font: %s\n", command.error().c_str());
        return 2;
    }
    std::string error;
    if (!BitmapFontMaker::make(job, error)) {
        std::fprintf(stderr, "pipeline_make_font: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
