/*
 * Keeps a reader's place in one content file and finds that file's objects by path. Each step
 * pushes a segment and pops it when it dies, so the stack mirrors the nesting of the calls. Fail
 * counts the error and spells that stack out as a JSON pointer.
 */
#include "engine/content/load_context.h"

#include "engine/content/json_reader.h"
#include "engine/core/log.h"

namespace engine {

LoadContext::LoadContext(Resources& resources, std::string file) : resources_(resources), file_(std::move(file)) {}

bool LoadContext::Fail(std::string_view message) {
    ++errorCount_;
    const std::string at = pointer();
    Log::Error(file_ + ": " + (at.empty() ? "" : at + ": ") + std::string(message));
    return false;
}

std::string LoadContext::pointer() const {
    std::string joined;
    for (const Segment& segment : segments_) {
        if (segment.index == kNoIndex)
            AppendPointerSegment(joined, segment.key);
        else
            joined += "/" + std::to_string(segment.index);
    }
    return joined;
}

void LoadContext::AddNode(Node node) {
    // emplace leaves an existing entry alone, so a repeated path keeps its first index.
    nodeByPath_.emplace(node.path, nodes_.size());
    nodes_.push_back(std::move(node));
}

void LoadContext::ReserveNodes(std::size_t count) {
    nodes_.reserve(count);
    nodeByPath_.reserve(count);
}

const LoadContext::Node* LoadContext::FindNode(std::string_view path) const {
    if (path == ".") path = "";
    auto it = nodeByPath_.find(path);
    return it == nodeByPath_.end() ? nullptr : &nodes_[it->second];
}

}  // namespace engine
