#pragma once
// Content by resource path, the file's path under the content folder without its extension:
// templates ("Player/Player", "Levels/Level7"), scenes by name (content/Scenes/NAME.json) and the
// assets they name (materials, textures, sprites, meshes, audio clips). Each is read and checked
// once per engine and then shared: two renderers that name one material hold the same object.
// A failed load is not kept, so asking again reads the file again.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/content_folder.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
class JsonPrefab;
class Material;
class Texture2D;
class Sprite;
class Mesh;
class AudioClip;
class AnimationClip;

// A template of objects, ready to be instantiated any number of times.
class Prefab {
public:
    virtual ~Prefab() = default;
    // Builds a copy whose root stands at the world position and rotation, under `parent` if
    // given; the creation steps of the copy's components run, after all its fields are set,
    // before it returns.
    virtual Ref<GameObject> Instantiate(Engine& engine, Vector3 position, Quaternion rotation,
                                        Transform* parent) const = 0;
    // The resource path it was loaded from (empty for one made in code).
    [[nodiscard]] const std::string& path() const { return path_; }

protected:
    Prefab() = default;
    explicit Prefab(std::string path) : path_(std::move(path)) {}

private:
    std::string path_;
};

class Resources {
public:
    Resources(Engine& engine, std::filesystem::path contentDir);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // Each returns nullptr after error lines naming the file and what is wrong in it.
    // The template at a resource path ("Levels/Level3" is content/Levels/Level3.json).
    [[nodiscard]] std::shared_ptr<const Prefab> LoadPrefab(std::string_view path);
    // {"color": [r, g, b, a], "mainTexture": "Textures/Road"} in a .json file.
    [[nodiscard]] std::shared_ptr<Material> LoadMaterial(std::string_view path);
    // A .png file (its size is read from the header; a front-end decodes the picture).
    [[nodiscard]] std::shared_ptr<Texture2D> LoadTexture(std::string_view path);
    // A .png file, or a .json file {"texture": "Textures/Atlas"}; named by the file's base name.
    [[nodiscard]] std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    // "Builtin/Cube", "Builtin/Quad", "Builtin/Sphere"; a .mesh file as the content tools write it
    // (engine/content/mesh_file.h); or a .json file
    // {"vertices": [[x, y, z], ...], "triangles": [0, 1, 2, ...], "uv": [[u, v], ...], "normals": [...]}.
    [[nodiscard]] std::shared_ptr<Mesh> LoadMesh(std::string_view path);
    // A .wav file (its length is read from the header).
    [[nodiscard]] std::shared_ptr<AudioClip> LoadAudioClip(std::string_view path);
    // A .json file {"length": ..., "loop": ..., "curves": [...]} (engine/anim/animation_clip.h).
    [[nodiscard]] std::shared_ptr<const AnimationClip> LoadAnimationClip(std::string_view path);

    // Builds the scene's objects as roots of the engine, all their creation steps after all their
    // fields are set; false after error lines, with nothing built.
    bool BuildScene(std::string_view name);

    [[nodiscard]] const std::filesystem::path& contentDir() const { return contentDir_; }
    // Whether a symbolic link takes the file out of the content folder; a file that is not there
    // leads nowhere.
    [[nodiscard]] bool LeavesContentFolder(const std::string& relativeFile) const;
    // How error lines name a file under the content folder: "content/Levels/Level3.json".
    [[nodiscard]] std::string DisplayName(const std::string& relativeFile) const;

private:
    // Nothing when the file is there to be read, else why not: there is none, or a symbolic link
    // takes it out of the content folder (where a resource path itself cannot go).
    // Whether each step to the file is a plain folder and the file a plain file, no link on the
    // way: then it is there and inside the content folder, with nothing to resolve.
    [[nodiscard]] bool PlainFileOnPlainWay(const std::string& relativeFile) const;
    [[nodiscard]] std::optional<std::string> FileProblem(const std::string& relativeFile) const;
    // A file there, wherever it leads.
    [[nodiscard]] bool HasFile(const std::string& relativeFile) const;
    [[nodiscard]] std::optional<OpenFile> OpenContentFile(std::string_view kind, std::string_view path,
                                                          const std::string& relativeFile) const;
    // A file looked for: not there (no error line), or there and open for reading, or there and
    // not open after an error line.
    struct FoundFile {
        bool there = false;
        std::optional<OpenFile> file;
    };
    [[nodiscard]] FoundFile OpenIfThere(std::string_view kind, std::string_view path,
                                        const std::string& relativeFile) const;
    [[nodiscard]] std::optional<std::string> ReadTextFile(std::string_view kind, std::string_view path,
                                                          const std::string& relativeFile) const;
    [[nodiscard]] std::optional<nlohmann::json> ParseJsonFile(std::string_view kind, std::string_view path,
                                                              const std::string& relativeFile,
                                                              std::string_view text) const;
    [[nodiscard]] std::optional<nlohmann::json> ReadJsonFile(std::string_view kind, std::string_view path,
                                                             const std::string& relativeFile) const;
    std::shared_ptr<JsonPrefab> LoadJsonPrefab(const std::string& path, bool scene);
    // The texture of an open picture (the one known already, if any), or nothing after an error line.
    std::shared_ptr<Texture2D> ReadTexture(const std::string& key, const OpenFile& file);
    // Each fills the mesh from its form of file, or says why not and gives false.
    bool ReadBinaryMesh(const std::string& key, const std::string& relativeFile, const OpenFile& file, Mesh& mesh);
    bool ReadJsonMesh(const std::string& key, Mesh& mesh);

    Engine& engine_;
    std::filesystem::path contentDir_;
    ContentFolder folder_;
    std::string contentName_;
    std::unordered_map<std::string, std::shared_ptr<JsonPrefab>> prefabs_;
    std::unordered_map<std::string, std::shared_ptr<JsonPrefab>> scenes_;
    // Templates being checked right now: a template that names itself (or one that names it
    // back) gets the one being checked instead of checking it again without end.
    std::unordered_map<std::string, std::shared_ptr<JsonPrefab>> checking_;
    // Templates that passed while others were still being checked: if one of those fails, they
    // are dropped from the cache, since they may have named it.
    std::vector<std::string> provisional_;
    std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
    std::unordered_map<std::string, std::shared_ptr<Texture2D>> textures_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::unordered_map<std::string, std::shared_ptr<Mesh>> meshes_;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> audioClips_;
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> animationClips_;
};

}  // namespace engine
