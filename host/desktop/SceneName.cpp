/*
 * Demangles the dynamic type name of a scene and keeps what follows the last "::", so kite::Scene
 * becomes Scene; if demangling fails, the mangled name is used instead.
 */
#include "SceneName.h"

#include "kite/Scene.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

std::string sceneClassName(const kite::Scene* scene) {
    if (!scene)
        return "";
    const char* mangled = typeid(*scene).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}
