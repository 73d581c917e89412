// The plist keys of a particle emitter, as tables: scalars, colours, blend factors.
#include "ParticleConfigReader.h"

#include "PlistFields.h"

namespace kite {

namespace {

// Turns a parsed emitter plist into a ParticleConfig. Tables pair the plist keys with the config
// members they fill and say when a key is required; read() walks them, passing each member's
// current value as the fallback, so the defaults of ParticleConfig stand in for absent optional
// keys. The mode has to be read before the tables, as it decides which keys are required. Problems
// gather in one PlistFields object, which supplies the result's error at the end.
constexpr int kMaxParticles = 10000;

// GRAVITY and RADIUS make a key required in that mode alone; in the other mode it is still read,
// as an optional one.
enum class Need { ALWAYS, GRAVITY, RADIUS, OPTIONAL };

// The member pointer lets one loop fill all the scalars: config.*field is that member of the given
// config.
struct ScalarKey {
    const char* key;
    float ParticleConfig::*field;
    Need need;
};

// The two sides do not always share a name: maxRadius fills startRadius and minRadius fills
// endRadius. To read a further scalar, a row here and a float member in ParticleConfig are enough.
const ScalarKey kScalars[] = {
    {"duration", &ParticleConfig::duration, Need::ALWAYS},
    {"particleLifespan", &ParticleConfig::life, Need::ALWAYS},
    {"particleLifespanVariance", &ParticleConfig::lifeVar, Need::OPTIONAL},
    {"angle", &ParticleConfig::angle, Need::ALWAYS},
    {"angleVariance", &ParticleConfig::angleVar, Need::OPTIONAL},
    {"startParticleSize", &ParticleConfig::startSize, Need::ALWAYS},
    {"startParticleSizeVariance", &ParticleConfig::startSizeVar, Need::OPTIONAL},
    {"finishParticleSize", &ParticleConfig::endSize, Need::ALWAYS},
    {"finishParticleSizeVariance", &ParticleConfig::endSizeVar, Need::OPTIONAL},
    {"rotationStart", &ParticleConfig::startSpin, Need::OPTIONAL},
    {"rotationStartVariance", &ParticleConfig::startSpinVar, Need::OPTIONAL},
    {"rotationEnd", &ParticleConfig::endSpin, Need::OPTIONAL},
    {"rotationEndVariance", &ParticleConfig::endSpinVar, Need::OPTIONAL},
    {"speed", &ParticleConfig::speed, Need::GRAVITY},
    {"speedVariance", &ParticleConfig::speedVar, Need::OPTIONAL},
    {"radialAcceleration", &ParticleConfig::radialAccel, Need::OPTIONAL},
    {"radialAccelVariance", &ParticleConfig::radialAccelVar, Need::OPTIONAL},
    {"tangentialAcceleration", &ParticleConfig::tangentialAccel, Need::OPTIONAL},
    {"tangentialAccelVariance", &ParticleConfig::tangentialAccelVar, Need::OPTIONAL},
    {"maxRadius", &ParticleConfig::startRadius, Need::RADIUS},
    {"maxRadiusVariance", &ParticleConfig::startRadiusVar, Need::OPTIONAL},
    {"minRadius", &ParticleConfig::endRadius, Need::RADIUS},
    {"minRadiusVariance", &ParticleConfig::endRadiusVar, Need::OPTIONAL},
    {"rotatePerSecond", &ParticleConfig::rotatePerSecond, Need::RADIUS},
    {"rotatePerSecondVariance", &ParticleConfig::rotatePerSecondVar, Need::OPTIONAL},
    {"emissionRate", &ParticleConfig::emissionRate, Need::OPTIONAL},
};

// One row stands for four keys, the prefix followed by Red, Green, Blue and Alpha: startColor
// gives startColorRed and so on.
struct ColorKey {
    const char* prefix;
    Color4F ParticleConfig::*field;
    bool required;
};

const ColorKey kColors[] = {
    {"startColor", &ParticleConfig::startColor, true},
    {"startColorVariance", &ParticleConfig::startColorVar, false},
    {"finishColor", &ParticleConfig::endColor, true},
    {"finishColorVariance", &ParticleConfig::endColorVar, false},
};

// Both components share one need, so a gravity emitter has to give gravityx and gravityy together.
struct VectorKey {
    const char* x;
    const char* y;
    Vec2 ParticleConfig::*field;
    Need need;
};

const VectorKey kVectors[] = {
    {"gravityx", "gravityy", &ParticleConfig::gravity, Need::GRAVITY},
    {"sourcePositionVariancex", "sourcePositionVariancey", &ParticleConfig::positionVar, Need::OPTIONAL},
};

// The GL enum values a Particle Designer file stores.
struct BlendFactorCode {
    int gl;
    BlendFunc::Factor factor;
};

const BlendFactorCode kBlendFactors[] = {
    {0, BlendFunc::ZERO},        {1, BlendFunc::ONE},
    {770, BlendFunc::SRC_ALPHA}, {771, BlendFunc::ONE_MINUS_SRC_ALPHA},
    {772, BlendFunc::DST_ALPHA}, {773, BlendFunc::ONE_MINUS_DST_ALPHA},
};

bool needed(Need need, ParticleConfig::Mode mode) {
    return need == Need::ALWAYS || (need == Need::GRAVITY && mode == ParticleConfig::Mode::GRAVITY) ||
           (need == Need::RADIUS && mode == ParticleConfig::Mode::RADIUS);
}

// Take speed, marked GRAVITY: a gravity emitter reads it through the overload without a fallback,
// while a radius emitter that lacks the key keeps the fallback.
float readScalar(PlistFields& fields, const char* key, Need need, ParticleConfig::Mode mode, float fallback) {
    return needed(need, mode) ? fields.number(key) : fields.number(key, fallback);
}

BlendFunc::Factor readBlendFactor(PlistFields& fields, const char* key, BlendFunc::Factor fallback) {
    if (!fields.has(key))
        return fallback;
    int code = fields.integer(key);
    for (const BlendFactorCode& entry : kBlendFactors)
        if (entry.gl == code)
            return entry.factor;
    // After a failed read the code does not come from the file, so the message about an
    // unsupported factor is held back.
    if (fields.ok())
        fields.fail("key '" + std::string(key) + "' holds blend factor " + std::to_string(code) +
                    ", which is not supported (0, 1, 770, 771, 772, 773)");
    return fallback;
}

// Type 0 assigns nothing, so gravity mode rests on being the default of ParticleConfig.
void readMode(PlistFields& fields, ParticleConfig& config) {
    int emitterType = fields.integer("emitterType");
    if (emitterType == 1)
        config.mode = ParticleConfig::Mode::RADIUS;
    else if (fields.ok() && emitterType != 0)
        fields.fail("key 'emitterType' is " + std::to_string(emitterType) + " (0 gravity or 1 radius)");
}

// Either key is enough. When both are present both are passed on, with no choice made here.
void readTexture(PlistFields& fields, ParticleConfig& config) {
    config.textureFile = fields.text("textureFileName", "");
    config.textureImageData = fields.text("textureImageData", "");
    if (fields.ok() && config.textureFile.empty() && config.textureImageData.empty())
        fields.fail("missing key 'textureFileName' (or 'textureImageData')");
}

// Does nothing after a failed read, when values may be placeholders. The check for a positive
// lifespan also protects read(), which may divide by it.
void checkRanges(PlistFields& fields, ParticleConfig& config) {
    if (!fields.ok())
        return;
    if (config.maxParticles <= 0 || config.maxParticles > kMaxParticles)
        fields.fail("key 'maxParticles' is " + std::to_string(config.maxParticles) + " (1 to " +
                    std::to_string(kMaxParticles) + ")");
    else if (config.life <= 0)
        fields.fail("key 'particleLifespan' is not positive");
    else if (config.emissionRate < 0)
        fields.fail("key 'emissionRate' is negative");
}

} // namespace

FileResult<ParticleConfig> ParticleConfigReader::read(const ValueMap& root, const std::string& plist) {
    FileResult<ParticleConfig> result;
    ParticleConfig& config = result.value;
    PlistFields fields(root, "ParticleSystem: '" + plist + "'");
    config.maxParticles = fields.integer("maxParticles");
    readMode(fields, config);
    for (const ScalarKey& entry : kScalars)
        config.*entry.field = readScalar(fields, entry.key, entry.need, config.mode, config.*entry.field);
    for (const VectorKey& entry : kVectors) {
        Vec2& v = config.*entry.field;
        v.x = readScalar(fields, entry.x, entry.need, config.mode, v.x);
        v.y = readScalar(fields, entry.y, entry.need, config.mode, v.y);
    }
    for (const ColorKey& entry : kColors) {
        Color4F& c = config.*entry.field;
        Need need = entry.required ? Need::ALWAYS : Need::OPTIONAL;
        // Each key built from the prefix is a temporary that lives until its readScalar call
        // returns, which is as long as the c_str() pointer is needed there.
        std::string prefix = entry.prefix;
        c.r = readScalar(fields, (prefix + "Red").c_str(), need, config.mode, c.r);
        c.g = readScalar(fields, (prefix + "Green").c_str(), need, config.mode, c.g);
        c.b = readScalar(fields, (prefix + "Blue").c_str(), need, config.mode, c.b);
        c.a = readScalar(fields, (prefix + "Alpha").c_str(), need, config.mode, c.a);
    }
    config.blend.src = readBlendFactor(fields, "blendFuncSource", config.blend.src);
    config.blend.dst = readBlendFactor(fields, "blendFuncDestination", config.blend.dst);
    readTexture(fields, config);
    checkRanges(fields, config);
    // On an error the result still carries the partly filled config, so a caller has to look at
    // the error before using the value.
    if (!fields.ok()) {
        result.error = fields.error();
        return result;
    }
    // Without a rate in the file, the emitter gets the one that replaces maxParticles over one
    // lifespan: 300 particles with a life of 1.5 give 200. This has to stay after checkRanges,
    // which rules out a life of zero or less. An explicit 0 is kept, because the test is for the
    // key and not for its value.
    if (!fields.has("emissionRate"))
        config.emissionRate = static_cast<float>(config.maxParticles) / config.life;
    // Pictures here keep straight alpha: the premultiplied default becomes its
    // straight-alpha equivalent.
    if (config.blend.src == BlendFunc::ONE && config.blend.dst == BlendFunc::ONE_MINUS_SRC_ALPHA)
        config.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    return result;
}

} // namespace kite
