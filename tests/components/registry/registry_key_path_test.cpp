/*
 * Checks which INI file iniPathForRegistryKey gives for a registry key, and which keys it answers
 * with an empty path.
 */
#include "registry/registry_key_path.h"

#include "settings_folder.h"

namespace {

class RegistryKeyPathTest : public SettingsFolderTest {};

TEST_F(RegistryKeyPathTest, KeysBecomeIniFilesInTheConfigurationFolder) {
  EXPECT_EQ(iniPathForRegistryKey("Software\\SolVanta\\Reefdesk"),
            configFolder() + "/SolVanta/Reefdesk.ini");
  // The first part is dropped whatever its case, and the last one names the file.
  EXPECT_EQ(iniPathForRegistryKey("software\\Maker\\Program\\Part"),
            configFolder() + "/Maker/Program/Part.ini");
  EXPECT_EQ(iniPathForRegistryKey("SolVanta\\Reefdesk"), configFolder() + "/SolVanta/Reefdesk.ini");
}

TEST_F(RegistryKeyPathTest, KeysThatNameNoFileGiveNoPath) {
  // Refused are keys with nothing after "Software", empty parts, dot parts or a slash inside a
  // part.
  for (const char* key :
       {"", "Software", "Software\\", "\\Software\\SolVanta", "Software\\SolVanta\\\\Reefdesk",
        "Software\\..\\Reefdesk", "Software\\SolVanta\\.", "Software\\Sol/Vanta\\Reefdesk"}) {
    EXPECT_TRUE(iniPathForRegistryKey(key).isEmpty()) << key;
  }
}

}  // namespace
