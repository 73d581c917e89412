// The registry of armatures: armature files (".ExportJson", see docs/armature.md) are
// registered by file, and their armatures are then created by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kite {

namespace ui {
struct ArmatureData;
}

class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();

    // Reads the file and registers every armature in it (a later file may replace an
    // armature of the same name). A file already registered is not read again. False,
    // after logging the errors with the file, when it cannot be read or is not sound.
    bool addArmatureFileInfo(const std::string& file);
    void removeArmatureFileInfo(const std::string& file);
    // nullptr when no registered file has the armature.
    std::shared_ptr<const ui::ArmatureData> getArmatureData(const std::string& name) const;

    // Every problem of the file, one message each; with `assetFiles`, also missing
    // pictures and atlases. Registers nothing and logs nothing.
    static std::vector<std::string> check(const std::string& file, bool assetFiles = false);

private:
    ArmatureDataManager() = default;

    std::map<std::string, std::shared_ptr<const ui::ArmatureData>> m_armatures;
    std::map<std::string, std::vector<std::string>> m_fileArmatures; // File name -> armature names.
};

} // namespace kite
