// The armature registry: files read once, armatures kept by name.
#include "kite/ArmatureDataManager.h"

#include "ArmatureData.h"

#include "kite/FileUtils.h"
#include "kite/Log.h"

namespace kite {

namespace {

// Keeps parsed armatures in one shared registry, created on first use and empty again after
// destroyInstance(). m_armatures maps an armature's name to its data, while m_fileArmatures
// records which names each file brought, so that a file can be removed as a unit. Registering and
// checking share one reader, but check() leaves the registry untouched.
ArmatureDataManager* g_instance = nullptr;

// The armatures of `file`, or none with the reasons in `errors`.
std::vector<std::shared_ptr<const ui::ArmatureData>> readArmatureFile(const std::string& file,
                                                                      std::vector<std::string>& errors) {
    FileResult<std::string> text = FileUtils::getInstance()->readString(file);
    if (!text.ok()) {
        errors.push_back(file + ": " + text.error);
        return {};
    }
    ui::json::ErrorList parseErrors(file);
    auto armatures = ui::parseArmatureFile(text.value, parseErrors);
    // One error discards the whole file, so callers never receive only part of its armatures.
    if (parseErrors.empty())
        return armatures;
    errors.insert(errors.end(), parseErrors.messages().begin(), parseErrors.messages().end());
    return {};
}

} // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!g_instance)
        g_instance = new ArmatureDataManager();
    return g_instance;
}

void ArmatureDataManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    // A registered file is not read again; to pick up changes on disk, remove it first.
    if (m_fileArmatures.count(file))
        return true;
    std::vector<std::string> errors;
    auto armatures = readArmatureFile(file, errors);
    for (const std::string& error : errors)
        kite::log("ArmatureDataManager: %s", error.c_str());
    // A failed file is not recorded, so a later call reads it again.
    if (!errors.empty())
        return false;
    std::vector<std::string>& names = m_fileArmatures[file];
    for (const auto& armature : armatures) {
        // An armature of the same name from an earlier file is replaced here, though that file
        // still lists the name.
        m_armatures[armature->name] = armature;
        names.push_back(armature->name);
    }
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
    auto found = m_fileArmatures.find(file);
    if (found == m_fileArmatures.end())
        return;
    for (const std::string& name : found->second) {
        auto armature = m_armatures.find(name);
        // Erases only what this file still owns. If files A and B both define "hero" and B was
        // added last, removing A leaves B's "hero" in place.
        if (armature != m_armatures.end() && armature->second->file == file)
            m_armatures.erase(armature);
    }
    m_fileArmatures.erase(found);
}

std::shared_ptr<const ui::ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto found = m_armatures.find(name);
    return found == m_armatures.end() ? nullptr : found->second;
}

std::vector<std::string> ArmatureDataManager::check(const std::string& file, bool assetFiles) {
    std::vector<std::string> errors;
    auto armatures = readArmatureFile(file, errors);
    // Without assetFiles only the parse is checked. After a parse error the list is empty, so the
    // loops below add nothing.
    if (!assetFiles)
        return errors;
    FileUtils* files = FileUtils::getInstance();
    for (const auto& armature : armatures)
        for (const ui::BoneData& bone : armature->bones) {
            if (!bone.picture)
                continue;
            const ui::PictureRef& picture = *bone.picture;
            bool local = picture.type == ui::Widget::TextureResType::LOCAL;
            // A LOCAL picture is a file of its own; for other types the file that must exist is
            // the atlas holding the picture.
            const std::string& needed = local ? picture.name : picture.atlas;
            if (!needed.empty() && !files->isFileExist(needed))
                errors.push_back(file + ": armature '" + armature->name + "': bone '" + bone.name +
                                 "': " + (local ? "picture '" : "atlas '") + needed + "' does not exist");
        }
    return errors;
}

} // namespace kite
