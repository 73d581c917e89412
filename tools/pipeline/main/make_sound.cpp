// pipeline_make_sound: an Ogg Vorbis sound from a sound recipe.
//   pipeline_make_sound --recipe art/sounds/NAME.txt --ogg OUT.ogg --sox SOX --work DIR
#include "CommandLine.h"
#include "SoundMaker.h"

#include <cstdio>

using namespace pipeline;

int main(int argc, char** argv) {
    CommandLine command(argc, argv,
                        "pipeline_make_sound --recipe RECIPE.txt --ogg OUT.ogg --sox SOX --work DIR");
    SoundJob job;
    job.recipe = command.required("recipe");
    job.oggFile = command.required("ogg");
    job.sox = command.required("sox");
    job.workDir = command.required("work");
    if (!command.ok()) {
        std::fprintf(stderr, "pipeline_make_sound: %s\n", command.error().c_str());
        return 2;
    }
    std::string error;
    if (!SoundMaker::make(job, error)) {
        std::fprintf(stderr, "pipeline_make_sound: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
