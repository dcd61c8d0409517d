#pragma once
// What a field reader needs while it reads one content file: where it is (the file and a JSON
// pointer into it, for error lines), the resources that assets come from, and the file's objects
// that references name by path.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Resources;

class LoadContext {
public:
    // One object of the file. While a file is validated there is no game object yet and the
    // components are scratch instances; while it is built they are the real ones.
    struct Node {
        // From the file's root: "" for a template's root, "Canvas/Menu". Kept as it is, not copied:
        // the plan it comes from outlives the context.
        std::string_view path;
        GameObject* object = nullptr;
        std::vector<std::shared_ptr<Component>> components;
    };

    // `file` is the file as error lines name it ("content/Levels/Level3.json").
    LoadContext(Resources& resources, std::string file);

    [[nodiscard]] Resources& resources() const { return resources_; }
    [[nodiscard]] const std::string& file() const { return file_; }

    // Logs "file: /json/pointer: message" as an error and returns false.
    bool Fail(std::string_view message);
    [[nodiscard]] int errorCount() const { return errorCount_; }
    // The JSON pointer of the value being read ("" at the top), spelled out only when asked for.
    [[nodiscard]] std::string pointer() const;

    // Goes one step down into a key or an index for as long as it lives.
    class Step {
    public:
        ~Step() { context_.segments_.pop_back(); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        friend class LoadContext;
        Step(LoadContext& context, std::string_view key, std::size_t index) : context_(context) {
            context_.segments_.push_back({key, index});
        }
        LoadContext& context_;
    };
    // The key is kept as it is, not copied: it must outlive the step, as the keys of the document
    // being read and the names of fields do.
    [[nodiscard]] Step Enter(std::string_view key) { return Step(*this, key, kNoIndex); }
    [[nodiscard]] Step Enter(std::size_t index) { return Step(*this, {}, index); }

    // The file's objects, in hierarchy order. A path names the first object that has it.
    void AddNode(Node node);
    // Room for as many nodes as the file has objects, made at once.
    void ReserveNodes(std::size_t count);
    [[nodiscard]] Node& node(std::size_t index) { return nodes_[index]; }
    [[nodiscard]] std::size_t nodeCount() const { return nodes_.size(); }
    // The object at a path ("." is the template's root too), or null.
    [[nodiscard]] const Node* FindNode(std::string_view path) const;

private:
    Resources& resources_;
    std::string file_;
    struct Segment {
        std::string_view key;  // when the index is kNoIndex
        std::size_t index;
    };
    static constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);
    std::vector<Segment> segments_;
    int errorCount_ = 0;
    std::vector<Node> nodes_;
    std::unordered_map<std::string_view, std::size_t> nodeByPath_;
};

}  // namespace engine
