#include "engine/content/load_context.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

// JSON pointer escaping: "~" is "~0" and "/" is "~1".
std::string EscapeSegment(std::string_view key) {
    if (std::none_of(key.begin(), key.end(), [](char c) { return c == '~' || c == '/'; })) return std::string(key);
    std::string escaped;
    for (char c : key) {
        if (c == '~')
            escaped += "~0";
        else if (c == '/')
            escaped += "~1";
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace

LoadContext::LoadContext(Resources& resources, std::string file) : resources_(resources), file_(std::move(file)) {}

bool LoadContext::Fail(std::string_view message) {
    ++errorCount_;
    const std::string at = pointer();
    Log::Error(file_ + ": " + (at.empty() ? "" : at + ": ") + std::string(message));
    return false;
}

std::string LoadContext::pointer() const {
    std::string joined;
    for (const auto& segment : segments_) joined += "/" + segment;
    return joined;
}

LoadContext::Step::Step(LoadContext& context, std::string segment) : context_(context) {
    context_.segments_.push_back(std::move(segment));
}

LoadContext::Step LoadContext::Enter(std::string_view key) { return Step(*this, EscapeSegment(key)); }

LoadContext::Step LoadContext::Enter(std::size_t index) { return Step(*this, std::to_string(index)); }

void LoadContext::AddNode(Node node) {
    nodeByPath_.emplace(node.path, nodes_.size());
    nodes_.push_back(std::move(node));
}

const LoadContext::Node* LoadContext::FindNode(std::string_view path) const {
    if (path == ".") path = "";
    auto it = nodeByPath_.find(std::string(path));
    return it == nodeByPath_.end() ? nullptr : &nodes_[it->second];
}

}  // namespace engine
