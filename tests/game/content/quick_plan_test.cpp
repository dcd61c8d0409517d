// Every shipped scene and template is read straight into its plan, and to the plan (and field
// pass) that the check makes of its document.

#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/file_text.h"
#include "tests/support/plan_listing.h"

namespace {

namespace fs = std::filesystem;
using Kind = engine::JsonPrefab::Kind;

const fs::path kContent = fs::path(GK_SOURCE_DIR) / "content";

// Folders of assets other than templates, and the settings beside them.
bool IsTemplateOrScene(const fs::path& relative) {
    static const std::set<std::string> kAssetFolders = {"Animations", "Config",  "Materials", "Meshes",
                                                        "Sounds",     "Sprites", "Textures"};
    return relative.extension() == ".json" && relative != "settings.json" &&
           !kAssetFolders.contains(relative.begin()->string());
}

TEST(ShippedQuickPlans, EverySceneAndTemplateReadsAsItsDocumentChecks) {
    engine::EngineConfig config;
    config.contentDir = kContent;
    engine::Engine engine(std::move(config));
    int files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kContent)) {
        const fs::path relative = fs::relative(entry.path(), kContent);
        if (!entry.is_regular_file() || !IsTemplateOrScene(relative)) continue;
        SCOPED_TRACE(relative.string());
        ++files;
        const Kind kind = *relative.begin() == "Scenes" ? Kind::Scene : Kind::Template;
        const std::optional<std::string> difference =
            support::QuickPlanDifference(engine.resources(), support::ReadFileText(entry.path()), kind);
        ASSERT_TRUE(difference) << "not taken";
        EXPECT_EQ(*difference, "");
    }
    EXPECT_GT(files, 100);  // the levels alone are more
}

}  // namespace
