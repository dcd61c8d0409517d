/*
 * Loads content by path and keeps a cache for each kind of asset. A load looks in its cache,
 * checks the path, opens and reads the file, and stores the result only when nothing was wrong, so
 * a failed load is tried again at the next call. Problems within a document are counted in a
 * LoadContext, and FailLoad writes the line that names what could not be loaded. Templates can
 * name each other, so they also pass through checking_ and provisional_, which keep cycles finite
 * and take back results that rested on a failure.
 */
#include "engine/content/resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "engine/anim/animation_clip.h"
#include "engine/anim/quick_clip.h"
#include "engine/content/asset_headers.h"
#include "engine/content/bounded_file.h"
#include "engine/content/field_codec.h"
#include "engine/content/json_prefab.h"
#include "engine/content/json_reader.h"
#include "engine/content/load_context.h"
#include "engine/content/mesh_file.h"
#include "engine/content/quick_prefab.h"
#include "engine/core/log.h"
#include "engine/render/builtin_meshes.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::string_view kBuiltinPrefix = "Builtin/";
// Far past any mesh a phone could draw, and short of what a runaway file could take.
constexpr std::size_t kMaxMeshBytes = 64u << 20;

void FailLoad(std::string_view kind, std::string_view path, std::string_view why) {
    Log::Error("Cannot load " + std::string(kind) + " \"" + std::string(path) + "\": " + std::string(why));
}

std::string ErrorsIn(int count, const std::string& file) {
    return std::to_string(count) + (count == 1 ? " error in " : " errors in ") + file;
}

// A relative path of names inside the content folder: nothing that climbs out of it or starts at
// the file system's root.
bool IsResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // The cast keeps bytes above 127 out of the control range where char is signed.
    for (char c : path)
        if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    std::size_t start = 0;
    // The bound includes the end itself so that a closing slash is noticed: for "a/" the second
    // round starts at 2, the size, finds an empty segment and refuses the path. For "a/b" start
    // goes 0, 2, 4 and the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string BaseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Runs readKey(key, value) for each key of a JSON object; a key it does not know is an error.
template <class F>
void ReadObjectKeys(const json& document, std::string_view expected, LoadContext& ctx, F&& readKey) {
    if (!document.is_object()) {
        ctx.Fail("expected " + std::string(expected));
        return;
    }
    for (const auto& [key, value] : document.items()) {
        auto step = ctx.Enter(key);
        if (!readKey(key, value)) ctx.Fail("unknown key");
    }
}

void ReadMeshDocument(const json& document, Mesh& mesh, LoadContext& ctx) {
    ReadObjectKeys(document, "an object {\"vertices\": ..., \"triangles\": ...}", ctx,
                   [&](const std::string& name, const json& value) {
                       // true means that the key is known, not that its value was good; what
                       // ReadField finds wrong is counted in ctx.
                       const auto read = [&](auto& field) {
                           ReadField(value, field, ctx);
                           return true;
                       };
                       if (name == "vertices") return read(mesh.vertices);
                       if (name == "triangles") return read(mesh.triangles);
                       if (name == "uv") return read(mesh.uv);
                       if (name == "normals") return read(mesh.normals);
                       return false;
                   });
}

// Every index names a vertex, three to a triangle, and uv and normals are one per vertex or none.
bool MeshIsWhole(const std::string& key, const Mesh& mesh, LoadContext& ctx) {
    // After an earlier error the lists may be incomplete, and comparing them would only add errors
    // that follow from the first.
    if (ctx.errorCount() == 0) {
        const std::size_t count = mesh.vertices.size();
        {
            auto step = ctx.Enter("triangles");
            if (mesh.triangles.size() % 3 != 0) ctx.Fail("expected three vertex indices per triangle");
            for (std::size_t i = 0; i < mesh.triangles.size(); ++i) {
                const int32_t index = mesh.triangles[i];
                // With 4 vertices the indices 0 to 3 pass. The sign is tested first, as the cast
                // would turn -1 into a huge number. The step for the index is entered only for a
                // bad one.
                if (index >= 0 && static_cast<std::size_t>(index) < count) continue;
                auto at = ctx.Enter(i);
                ctx.Fail("no vertex " + std::to_string(index) + " (the mesh has " + std::to_string(count) + ")");
            }
        }
        for (auto [name, size] : {std::pair{"uv", mesh.uv.size()}, std::pair{"normals", mesh.normals.size()}}) {
            if (size == 0 || size == count) continue;
            auto step = ctx.Enter(name);
            ctx.Fail("expected one entry per vertex (" + std::to_string(count) + "), not " + std::to_string(size));
        }
    }
    if (ctx.errorCount() == 0) return true;
    FailLoad("mesh", key, ErrorsIn(ctx.errorCount(), ctx.file()));
    return false;
}

}  // namespace

Resources::Resources(Engine& engine, std::filesystem::path contentDir)
    : engine_(engine), contentDir_(std::move(contentDir)), folder_(contentDir_) {
    std::filesystem::path normal = contentDir_.lexically_normal();
    // A trailing slash leaves an empty last name: "game/content/" steps up to "game/content",
    // whose name is "content".
    if (!normal.empty() && normal.filename().empty()) normal = normal.parent_path();
    contentName_ = normal.filename().string();
    if (contentName_.empty()) contentName_ = "content";
}

Resources::~Resources() = default;

std::string Resources::DisplayName(const std::string& relativeFile) const { return contentName_ + "/" + relativeFile; }

bool Resources::LeavesContentFolder(const std::string& relativeFile) const {
    // Only a link on the way can lead out, and most files have none: those need no resolving.
    if (PlainFileOnPlainWay(relativeFile)) return false;
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(contentDir_ / relativeFile, error);
    if (error) return false;
    const std::filesystem::path root = std::filesystem::canonical(contentDir_, error);
    // Compared name by name, not as text: with the root /data/content, a file resolved to
    // /data/content/a.png matches the root to its end and is inside, while /data/content2/a.png
    // parts from it at content2. A root that cannot be resolved counts as left.
    return error || std::mismatch(root.begin(), root.end(), real.begin(), real.end()).first != root.end();
}

// Walks the path one name at a time, and is true only if each folder on it is a real directory and
// the last name a regular file. False means no more than that the way is not plain, and the
// callers then look closer. The content folder itself is not examined, so it may be a link.
bool Resources::PlainFileOnPlainWay(const std::string& relativeFile) const {
    // With an empty folder the first name would be looked up at the file system's root.
    if (contentDir_.empty()) return false;
    std::string at = contentDir_.string();
    for (std::size_t start = 0;;) {
        const std::size_t slash = relativeFile.find('/', start);
        // At the last name slash is npos, and substr cuts the oversized length at the end of the
        // string.
        const std::string_view step = std::string_view(relativeFile).substr(start, slash - start);
        if (step.empty() || step == "." || step == "..") return false;
        at.append("/").append(step);
        struct stat info {};
        // lstat describes a link itself rather than its target, so a link is neither a directory
        // nor a regular file below.
        if (::lstat(at.c_str(), &info) != 0) return false;
        if (slash == std::string::npos) return S_ISREG(info.st_mode);
        if (!S_ISDIR(info.st_mode)) return false;
        start = slash + 1;
    }
}

std::optional<std::string> Resources::FileProblem(const std::string& relativeFile) const {
    if (PlainFileOnPlainWay(relativeFile)) return std::nullopt;
    const std::string display = DisplayName(relativeFile);
    // HasFile follows links, so for a file that passes it the question of leaving the folder is
    // still open; a missing one is reported as missing first.
    if (!HasFile(relativeFile)) return "no file " + display;
    if (LeavesContentFolder(relativeFile)) return display + " is a symbolic link that leads out of the content folder";
    return std::nullopt;
}

bool Resources::HasFile(const std::string& relativeFile) const {
    // With an error_code the query gives false where it would otherwise throw, as for a folder
    // that may not be searched.
    std::error_code error;
    return !contentDir_.empty() && std::filesystem::is_regular_file(contentDir_ / relativeFile, error);
}

// The file open for reading, or nothing after an error line. The careful checks of the way run
// only when the one-step open beneath the content folder cannot take the file.
std::optional<OpenFile> Resources::OpenContentFile(std::string_view kind, std::string_view path,
                                                   const std::string& relativeFile) const {
    if (std::optional<OpenFile> file = folder_.OpenPlainFile(relativeFile)) return file;
    if (std::optional<std::string> problem = FileProblem(relativeFile)) {
        FailLoad(kind, path, *problem);
        return std::nullopt;
    }
    std::optional<OpenFile> file = OpenFile::Open(contentDir_ / relativeFile);
    if (!file) {
        // errno has to be read before the calls that write the error line, which could change it.
        // ENOENT gets no reason added, as "cannot be read" is then all there is to say.
        const std::string reason =
            errno == ENOENT ? "" : " (cannot open: " + std::system_category().message(errno) + ")";
        FailLoad(kind, path, DisplayName(relativeFile) + " cannot be read" + reason);
    }
    return file;
}

// Opening the file is how a plain way finds it; only where that fails is it looked for.
Resources::FoundFile Resources::OpenIfThere(std::string_view kind, std::string_view path,
                                            const std::string& relativeFile) const {
    // There are three results: an open file; nothing there, which lets the caller try another
    // form; or there without a file, when opening failed and the error line is already written.
    if (std::optional<OpenFile> file = folder_.OpenPlainFile(relativeFile)) return {true, std::move(file)};
    if (!HasFile(relativeFile)) return {};
    return {true, OpenContentFile(kind, path, relativeFile)};
}

// The file's text, or nothing after an error line.
std::optional<std::string> Resources::ReadTextFile(std::string_view kind, std::string_view path,
                                                   const std::string& relativeFile) const {
    const std::optional<OpenFile> file = OpenContentFile(kind, path, relativeFile);
    if (!file) return std::nullopt;
    BoundedRead read = ReadBoundedFile(*file, kMaxJsonBytes);
    if (read.problem) {
        FailLoad(kind, path, DisplayName(relativeFile) + " cannot be read (" + *read.problem + ")");
        return std::nullopt;
    }
    // A member of a local is not moved on return by itself; without std::move the whole text would
    // be copied.
    return std::move(read.text);
}

// The parsed text of the file, or nothing after an error line.
std::optional<json> Resources::ParseJsonFile(std::string_view kind, std::string_view path,
                                             const std::string& relativeFile, std::string_view text) const {
    JsonProblem problem;
    std::optional<json> document = ParseJson(text, problem);
    if (!document) {
        const std::string display = DisplayName(relativeFile);
        // Two lines come out: this one says where and what is wrong in the text, the next says
        // which load it stopped.
        Log::Error(display + ": " + (problem.pointer.empty() ? "" : problem.pointer + ": ") +
                   "invalid JSON: " + problem.message);
        FailLoad(kind, path, ErrorsIn(1, display));
    }
    return document;
}

std::optional<json> Resources::ReadJsonFile(std::string_view kind, std::string_view path,
                                            const std::string& relativeFile) const {
    const std::optional<std::string> text = ReadTextFile(kind, path, relativeFile);
    if (!text) return std::nullopt;
    return ParseJsonFile(kind, path, relativeFile, *text);
}

std::shared_ptr<JsonPrefab> Resources::LoadJsonPrefab(const std::string& path, bool scene) {
    const std::string_view kind = scene ? "scene" : "template";
    if (!IsResourcePath(path)) {
        FailLoad(kind, path, "not a resource path");
        return nullptr;
    }
    // The path Town gives Scenes/Town.json as a scene and Town.json as a template. The prefix is
    // added after the path check, so what was checked is just what the caller gave.
    const std::string relativeFile = (scene ? "Scenes/" + path : path) + ".json";
    const std::optional<std::string> text = ReadTextFile(kind, path, relativeFile);
    if (!text) return nullptr;
    const JsonPrefab::Kind prefabKind = scene ? JsonPrefab::Kind::Scene : JsonPrefab::Kind::Template;
    // A file with nothing wrong before its field pass is read straight into its plan; the document
    // of any other says what is wrong.
    std::optional<std::vector<JsonPrefab::ObjectPlan>> plan = QuickReadPrefabPlan(*text, prefabKind);
    std::optional<json> document;
    if (!plan) {
        document = ParseJsonFile(kind, path, relativeFile, *text);
        if (!document) return nullptr;
    }
    auto prefab = std::make_shared<JsonPrefab>(path, prefabKind);
    // LoadPrefab finds the template here while it is being checked, so one that names itself,
    // directly or through others, gets this same unfinished object back instead of loading its
    // file again without end.
    if (!scene) checking_[path] = prefab;
    // Everything added to provisional_ from this place on passed during this check. If A names B
    // and B names A, B passes first, with A still unfinished, and is stored and listed; should A
    // then fail, B is dropped with it and loads afresh when next asked for.
    const std::size_t firstProvisional = provisional_.size();
    const int errors = plan ? prefab->Check(*this, DisplayName(relativeFile), std::move(*plan))
                            : prefab->Check(*this, DisplayName(relativeFile), std::move(*document));
    if (!scene) checking_.erase(path);
    if (errors > 0) {
        // Templates that passed while this one was being checked may have named it.
        for (std::size_t i = firstProvisional; i < provisional_.size(); ++i) prefabs_.erase(provisional_[i]);
        // Entries before the mark belong to checks further out, which are still to be decided.
        provisional_.resize(firstProvisional);
        FailLoad(kind, path, ErrorsIn(errors, DisplayName(relativeFile)));
        return nullptr;
    }
    if (scene) {
        scenes_[path] = prefab;
    } else {
        prefabs_[path] = prefab;
        // Another template is still being checked, so this one may rest on it and can yet be taken
        // back.
        if (!checking_.empty()) provisional_.push_back(path);
    }
    if (checking_.empty()) provisional_.clear();
    return prefab;
}

std::shared_ptr<const Prefab> Resources::LoadPrefab(std::string_view path) {
    const std::string key(path);
    if (auto it = prefabs_.find(key); it != prefabs_.end()) return it->second;
    if (auto it = checking_.find(key); it != checking_.end()) return it->second;
    return LoadJsonPrefab(key, false);
}

bool Resources::BuildScene(std::string_view name) {
    const std::string key(name);
    std::shared_ptr<JsonPrefab> scene;
    if (auto it = scenes_.find(key); it != scenes_.end())
        scene = it->second;
    else
        scene = LoadJsonPrefab(key, true);
    if (!scene) return false;
    // The scene is read and checked once and then kept; each call builds from that again.
    scene->BuildScene(engine_);
    return true;
}

std::shared_ptr<Material> Resources::LoadMaterial(std::string_view path) {
    const std::string key(path);
    if (auto it = materials_.find(key); it != materials_.end()) return it->second;
    if (!IsResourcePath(key)) {
        FailLoad("material", key, "not a resource path");
        return nullptr;
    }
    const std::string relativeFile = key + ".json";
    std::optional<json> document = ReadJsonFile("material", key, relativeFile);
    if (!document) return nullptr;
    auto material = std::make_shared<Material>();
    material->name = BaseName(key);
    LoadContext ctx(*this, DisplayName(relativeFile));
    ReadObjectKeys(*document, "an object {\"color\": ..., \"mainTexture\": ...}", ctx,
                   [&](const std::string& name, const json& value) {
                       if (name == "color") {
                           ReadField(value, material->color, ctx);
                           return true;
                       }
                       if (name == "mainTexture") {
                           ReadField(value, material->mainTexture, ctx);
                           return true;
                       }
                       return false;
                   });
    // Keys left out are no error, so {} gives a material with the defaults of the class.
    if (ctx.errorCount() > 0) {
        FailLoad("material", key, ErrorsIn(ctx.errorCount(), ctx.file()));
        return nullptr;
    }
    return materials_[key] = material;
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
    const std::string key(path);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    if (!IsResourcePath(key)) {
        FailLoad("texture", key, "not a resource path");
        return nullptr;
    }
    const std::string relativeFile = key + ".png";
    const std::optional<OpenFile> file = OpenContentFile("texture", key, relativeFile);
    if (!file) return nullptr;
    return ReadTexture(key, *file);
}

std::shared_ptr<Texture2D> Resources::ReadTexture(const std::string& key, const OpenFile& file) {
    // Asked again because LoadSprite comes here directly with a file it has opened; a texture
    // loaded before is shared, not made twice.
    if (auto it = textures_.find(key); it != textures_.end()) return it->second;
    const std::string relativeFile = key + ".png";
    std::string problem;
    std::optional<ImageSize> size = ReadPngSize(file, problem);
    if (!size) {
        FailLoad("texture", key, DisplayName(relativeFile) + " " + problem);
        return nullptr;
    }
    // Only the name, file and size are filled in; no pixels are put into the texture here.
    auto texture = std::make_shared<Texture2D>();
    texture->name = BaseName(key);
    texture->file = relativeFile;
    texture->width = size->width;
    texture->height = size->height;
    return textures_[key] = texture;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
    const std::string key(path);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
    if (!IsResourcePath(key)) {
        FailLoad("sprite", key, "not a resource path");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = BaseName(key);
    // A picture of its own where there is one.
    if (const FoundFile picture = OpenIfThere("texture", key, key + ".png"); picture.there) {
        // A picture that is there but cannot be opened or read ends the load. The .json form is
        // not tried in its place, so a broken picture is not hidden by it.
        sprite->texture = picture.file ? ReadTexture(key, *picture.file) : nullptr;
        if (!sprite->texture) return nullptr;
        return sprites_[key] = sprite;
    }
    const std::string relativeFile = key + ".json";
    // Asked here so that the error names both files that would have done.
    if (!HasFile(relativeFile)) {
        FailLoad("sprite", key, "no file " + DisplayName(key + ".png") + " or " + DisplayName(relativeFile));
        return nullptr;
    }
    std::optional<json> document = ReadJsonFile("sprite", key, relativeFile);
    if (!document) return nullptr;
    LoadContext ctx(*this, DisplayName(relativeFile));
    ReadObjectKeys(*document, "an object {\"texture\": ...}", ctx, [&](const std::string& name, const json& value) {
        if (name != "texture") return false;
        ReadField(value, sprite->texture, ctx);
        return true;
    });
    // Added only when nothing else was wrong, so that a texture whose value was refused is not
    // also called missing.
    if (ctx.errorCount() == 0 && !sprite->texture) ctx.Fail("missing \"texture\"");
    if (ctx.errorCount() > 0) {
        FailLoad("sprite", key, ErrorsIn(ctx.errorCount(), ctx.file()));
        return nullptr;
    }
    return sprites_[key] = sprite;
}

std::shared_ptr<Mesh> Resources::LoadMesh(std::string_view path) {
    const std::string key(path);
    if (auto it = meshes_.find(key); it != meshes_.end()) return it->second;
    // Built-in meshes are made in code, without a file: Builtin/Cube asks for Cube. They are
    // cached under the full path, so later calls share one mesh.
    if (key.starts_with(kBuiltinPrefix)) {
        auto mesh = MakeBuiltinMesh(std::string_view(key).substr(kBuiltinPrefix.size()));
        if (!mesh) {
            FailLoad("mesh", key, "no such built-in mesh (Builtin/Cube, Builtin/Quad, Builtin/Sphere)");
            return nullptr;
        }
        return meshes_[key] = mesh;
    }
    if (!IsResourcePath(key)) {
        FailLoad("mesh", key, "not a resource path");
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = BaseName(key);
    // The tools' binary form where there is one, else the JSON form.
    const std::string binaryFile = key + std::string(kMeshFileExtension);
    const FoundFile binary = OpenIfThere("mesh", key, binaryFile);
    // The binary form decides alone once it is there: if it cannot be opened, decoded or passed as
    // whole, the load fails even with a JSON file beside it.
    const bool read =
        binary.there ? binary.file && ReadBinaryMesh(key, binaryFile, *binary.file, *mesh) : ReadJsonMesh(key, *mesh);
    if (!read) return nullptr;
    // This has to wait until the mesh is known to be whole: the normals come from the triangles,
    // whose indices must name vertices.
    if (mesh->normals.empty()) mesh->RecalculateNormals();
    return meshes_[key] = mesh;
}

bool Resources::ReadBinaryMesh(const std::string& key, const std::string& relativeFile, const OpenFile& file,
                               Mesh& mesh) {
    const BoundedRead read = ReadBoundedFile(file, kMaxMeshBytes);
    // One optional carries either failure, to read or to decode, and is empty only when both went
    // well.
    const std::optional<std::string> problem =
        read.problem ? std::optional("cannot be read (" + *read.problem + ")") : DecodeMeshFile(read.text, mesh);
    if (problem) {
        FailLoad("mesh", key, DisplayName(relativeFile) + " " + *problem);
        return false;
    }
    LoadContext ctx(*this, DisplayName(relativeFile));
    // The binary form goes through the same check as the JSON form, with a fresh context that
    // counts from zero.
    return MeshIsWhole(key, mesh, ctx);
}

bool Resources::ReadJsonMesh(const std::string& key, Mesh& mesh) {
    const std::string relativeFile = key + ".json";
    if (!HasFile(relativeFile)) {
        FailLoad("mesh", key,
                 "no file " + DisplayName(key + std::string(kMeshFileExtension)) + " or " + DisplayName(relativeFile));
        return false;
    }
    const std::optional<json> document = ReadJsonFile("mesh", key, relativeFile);
    if (!document) return false;
    LoadContext ctx(*this, DisplayName(relativeFile));
    ReadMeshDocument(*document, mesh, ctx);
    if (ctx.errorCount() == 0 && document->is_object()) {
        // The document is asked, not the mesh: "vertices": [] counts as given though its list is
        // empty.
        if (!document->contains("vertices")) ctx.Fail("missing \"vertices\"");
        if (!document->contains("triangles")) ctx.Fail("missing \"triangles\"");
    }
    return MeshIsWhole(key, mesh, ctx);
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path) {
    const std::string key(path);
    if (auto it = audioClips_.find(key); it != audioClips_.end()) return it->second;
    if (!IsResourcePath(key)) {
        FailLoad("audio clip", key, "not a resource path");
        return nullptr;
    }
    const std::string relativeFile = key + ".wav";
    const std::optional<OpenFile> file = OpenContentFile("audio clip", key, relativeFile);
    if (!file) return nullptr;
    std::string problem;
    std::optional<float> length = ReadWavLength(*file, problem);
    if (!length) {
        FailLoad("audio clip", key, DisplayName(relativeFile) + " " + problem);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = BaseName(key);
    clip->file = relativeFile;
    clip->length = *length;
    return audioClips_[key] = clip;
}

std::shared_ptr<const AnimationClip> Resources::LoadAnimationClip(std::string_view path) {
    const std::string key(path);
    if (auto it = animationClips_.find(key); it != animationClips_.end()) return it->second;
    if (!IsResourcePath(key)) {
        FailLoad("animation clip", key, "not a resource path");
        return nullptr;
    }
    const std::string relativeFile = key + ".json";
    const std::optional<std::string> text = ReadTextFile("animation clip", key, relativeFile);
    if (!text) return nullptr;
    // Clips are long lists of keys: those in the plain form skip the document.
    auto clip = std::make_shared<AnimationClip>();
    if (!QuickReadAnimationClip(*text, *clip)) {
        const std::optional<json> document = ParseJsonFile("animation clip", key, relativeFile, *text);
        if (!document) return nullptr;
        LoadContext ctx(*this, DisplayName(relativeFile));
        // The general reader makes a new clip, so nothing the quick reader had put into the first
        // one is carried over.
        clip = ReadAnimationClip(*document, ctx);
        if (!clip) {
            FailLoad("animation clip", key, ErrorsIn(ctx.errorCount(), ctx.file()));
            return nullptr;
        }
    }
    // The name is set last because clip may have been replaced above.
    clip->name = BaseName(key);
    return animationClips_[key] = clip;
}

}  // namespace engine
