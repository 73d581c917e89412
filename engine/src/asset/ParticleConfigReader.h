// Reading of a Particle Designer plist into a ParticleConfig, with errors naming the
// file and the key.
#pragma once

#include "kite/FileUtils.h"
#include "kite/ParticleSystem.h"

#include <string>

namespace kite {

class ParticleConfigReader {
public:
    static FileResult<ParticleConfig> read(const ValueMap& root, const std::string& plist);
};

} // namespace kite
