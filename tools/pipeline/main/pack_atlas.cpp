// pipeline_pack_atlas: packs pictures into one atlas page and its format-2 plist.
//   pipeline_pack_atlas --plist OUT.plist [--padding 2] [--extrude 1] [--max-size 2048]
//                       FRAME=PICTURE.png ...
// The page is written beside the plist with the same name and `.png`.
#include "AtlasPacker.h"
#include "AtlasPlistWriter.h"
#include "CommandLine.h"
#include "OutputFile.h"

#include <cstdio>

using namespace pipeline;

namespace {

// Turns the FRAME=PICTURE.png arguments into loaded pictures, packs them and writes two files that
// belong together. The path is one chain: load, pack, save the page, write the plist. The first
// step to fail stops the chain and leaves its reason in the shared error string. A bad command
// line returns 2 before any picture is read, and a failed step returns 1.
bool loadPictures(const std::vector<std::string>& entries, std::vector<NamedPicture>& pictures,
                  std::string& error) {
    for (const std::string& entry : entries) {
        size_t equals = entry.find('=');
        // The first '=' splits the entry, so a path may contain more of them and a frame name
        // cannot: a=b=c.png is frame a from b=c.png. An empty name is refused here.
        if (equals == std::string::npos || equals == 0) {
            error = "'" + entry + "' is not FRAME=PICTURE.png";
            return false;
        }
        NamedPicture named;
        named.name = entry.substr(0, equals);
        if (!named.picture.load(entry.substr(equals + 1), error))
            return false;
        pictures.push_back(std::move(named));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine command(argc, argv,
                        "pipeline_pack_atlas --plist OUT.plist [--padding N] [--extrude N] [--max-size N] "
                        "FRAME=PICTURE.png ...");
    std::string plist = command.required("plist");
    AtlasOptions options;
    // The defaults of AtlasOptions are passed as the fallbacks, so they are set in one place only.
    options.padding = command.integer("padding", options.padding);
    options.extrude = command.integer("extrude", options.extrude);
    options.maxSide = command.integer("max-size", options.maxSide);
    if (!command.ok()) {
        std::fprintf(stderr, "pipeline_pack_atlas: %s\n", command.error().c_str());
        return 2;
    }
    std::vector<NamedPicture> pictures;
    PackedAtlas atlas;
    std::string error;
    std::string page = replaceExtension(plist, ".png");
    // The page is saved before the plist, so a failure to save it leaves no new plist naming it.
    // Packing takes over the pictures, which must not be used after this.
    bool done = loadPictures(command.positional(), pictures, error) &&
                AtlasPacker::pack(std::move(pictures), options, atlas, error) &&
                atlas.page.savePNG(page, error) &&
                writeFileAtomically(plist, AtlasPlistWriter::write(atlas, baseName(page)), error);
    if (!done) {
        std::fprintf(stderr, "pipeline_pack_atlas: %s: %s\n", plist.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
