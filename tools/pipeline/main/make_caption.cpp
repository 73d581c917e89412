// pipeline_make_caption: a transparent PNG of words from a caption recipe.
//   pipeline_make_caption --recipe art/captions/PATH.txt --png OUT.png [--font-dir DIR]... [--depfile OUT.d]
#include "CaptionMaker.h"
#include "CommandLine.h"

#include <cstdio>

using namespace pipeline;

int main(int argc, char** argv) {
    CommandLine command(
        argc, argv,
        "pipeline_make_caption --recipe RECIPE.txt --png OUT.png [--font-dir DIR]... [--depfile OUT.d]");
    CaptionJob job;
    job.recipe = command.required("recipe");
    job.pngFile = command.required("png");
    job.fontDirs = command.all("font-dir");
    job.depFile = command.optional("depfile", "");
    if (!command.ok()) {
        std::fprintf(stderr, "pipeline_make_caption: %s\n", command.error().c_str());
        return 2;
    }
    std::string error;
    if (!CaptionMaker::make(job, error)) {
        std::fprintf(stderr, "pipeline_make_caption: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
