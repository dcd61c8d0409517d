// scenery_gen: writes the world's shared content: the scenery's low-poly meshes
// (content/Meshes/Scenery/), the ground (content/Meshes/World/Ground), the pictures of the
// themes, the road and the kerb (content/Textures/World/) and their materials
// (content/Materials/World/), the same files on every run.
//
//   scenery_gen [--content DIR] [--help]

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/common/command_line.h"
#include "tools/level_gen/mesh_out.h"
#include "tools/scenery_gen/catalogue.h"
#include "tools/scenery_gen/models.h"
#include "tools/scenery_gen/pictures.h"

namespace {

namespace fs = std::filesystem;
using namespace tools::scenery;
using tools::level_gen::Json;
using tools::level_gen::WriteJsonFile;
using tools::level_gen::WriteMeshFile;

struct Options {
    // GK_SOURCE_DIR is fixed when the program is built, so the default does not depend on the
    // folder it is started from.
    fs::path content = fs::path(GK_SOURCE_DIR) / "content";
    bool help = false;
};

constexpr const char* kProgram = "scenery_gen";

void Declare(app::CommandLine& line, Options& o) {
    line.Path("--content", o.content, "DIR", "the content folder to write into (default: the repository's)");
}

constexpr app::ProgramOptions<Options> kOptions{
    kProgram, "scenery_gen: writes the scenery's meshes, the world's pictures and their materials", Declare};

// Both names go without an extension: the path gets .json here, and the texture is named as
// Textures/World/Kerb for the file Kerb.png.
void WriteMaterial(const fs::path& content, const std::string& path, const std::string& texture) {
    Json material;
    material["color"] = "#FFFFFF";
    material["mainTexture"] = texture;
    WriteJsonFile(content / (path + ".json"), material);
}

// Clears the generated folders first, so that files of a kind or theme since dropped do not
// linger. Anything placed there by hand goes too, and a failure partway leaves them incomplete
// until the next full run. Meshes/World is not cleared; its ground mesh is written anew.
void Write(const fs::path& content) {
    fs::remove_all(content / "Meshes" / "Scenery");
    fs::remove_all(content / "Textures" / "World");
    fs::remove_all(content / "Materials" / "World");
    // A new kind has to be added to this list as well as to the catalogue's table and to Model.
    // Without a table row, MeshPath throws.
    for (Kind kind : {Kind::Tree, Kind::Pine, Kind::Palm, Kind::Bush, Kind::Rock, Kind::Fence, Kind::House, Kind::Tower,
                      Kind::LampPost, Kind::Ramp, Kind::Pond})
        WriteMeshFile(content, MeshPath(kind), Model(kind).ToJson());
    WriteMeshFile(content, kGroundMesh, GroundMesh());

    const fs::path textures = content / "Textures" / "World";
    // Each theme gets two pictures and a material for each. The texture names given to
    // WriteMaterial must match the file names above them, less the .png.
    for (const Theme& theme : Themes()) {
        const std::string name = theme.name;
        WritePng(textures / ("Palette" + name + ".png"), Palette(theme));
        WritePng(textures / ("Ground" + name + ".png"), Ground(theme));
        WriteMaterial(content, SceneryMaterial(theme), "Textures/World/Palette" + name);
        WriteMaterial(content, GroundMaterial(theme), "Textures/World/Ground" + name);
    }
    WritePng(textures / "Asphalt.png", Asphalt());
    WritePng(textures / "Kerb.png", Kerb());
    WriteMaterial(content, kKerbMaterial, "Textures/World/Kerb");
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> parsed = kOptions.Parse(app::Arguments(argc, argv), error);
    // Bad arguments and --help both return before Write, so neither touches the content folder.
    if (!parsed) return app::Refuse(kProgram, error);
    if (parsed->help) return app::PrintHelp(kOptions.Help());
    // Errors thrown by the file system, the catalogue or the PNG writer end up here as one message
    // and exit code 1, which lets a calling script stop.
    try {
        Write(parsed->content);
    } catch (const std::exception& e) {
        std::cerr << "scenery_gen: " << e.what() << "\n";
        return 1;
    }
    std::printf("scenery_gen: wrote the scenery and the world's pictures to %s\n", parsed->content.string().c_str());
    return 0;
}
