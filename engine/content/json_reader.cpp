#include "engine/content/json_reader.h"

#include <algorithm>
#include <vector>

#include "engine/content/quick_json.h"

namespace engine {
namespace {

using nlohmann::json;

// nlohmann prefixes its messages with "[json.exception.parse_error.101] ", which says nothing to a reader.
std::string WithoutExceptionId(std::string_view message) {
    const std::size_t end = message.find("] ");
    return std::string(end == std::string_view::npos ? message : message.substr(end + 2));
}

// Builds the document from the parser's events (which come without recursion), knowing at each
// moment where it is, so that a problem can name its place and nesting can be capped.
class DocumentBuilder final : public json::json_sax_t {
public:
    explicit DocumentBuilder(JsonProblem& problem) : problem_(problem) {}

    json& document() { return document_; }

    bool null() override { return Place(nullptr); }
    bool boolean(bool value) override { return Place(value); }
    bool number_integer(number_integer_t value) override { return Place(value); }
    bool number_unsigned(number_unsigned_t value) override { return Place(value); }
    bool number_float(number_float_t value, const string_t&) override { return Place(value); }
    bool string(string_t& value) override { return Place(std::move(value)); }
    bool binary(binary_t& value) override { return Place(json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool key(string_t& name) override {
        Frame& top = frames_.back();
        top.key = std::move(name);
        top.keyPending = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const json::exception& error) override {
        Fail(WithoutExceptionId(error.what()));
        return false;
    }

private:
    struct Frame {
        json* value;
        std::size_t count = 0;  // elements placed so far, in an array
        std::string key;        // the last key read, in an object
        bool keyPending = false;
    };

    // Where the next value goes, and the value put there.
    json* Put(json value) {
        if (frames_.empty()) {
            document_ = std::move(value);
            return &document_;
        }
        Frame& top = frames_.back();
        if (top.value->is_array()) {
            ++top.count;
            top.value->push_back(std::move(value));
            return &top.value->back();
        }
        top.keyPending = false;
        json& slot = (*top.value)[top.key];
        slot = std::move(value);
        return &slot;
    }

    bool Place(json value) {
        Put(std::move(value));
        return true;
    }

    bool Open(json container) {
        if (frames_.size() >= kMaxJsonDepth) {
            Fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            return false;
        }
        frames_.push_back(Frame{Put(std::move(container)), 0, {}, false});
        return true;
    }

    bool Close() {
        frames_.pop_back();
        return true;
    }

    // The pointer of the value being read: each container's current element, and in the
    // innermost one the element that is coming.
    std::string Pointer() const {
        std::string pointer;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            const bool innermost = i + 1 == frames_.size();
            if (frame.value->is_array()) {
                pointer += '/';
                pointer += std::to_string(innermost ? frame.count : frame.count - 1);
            } else if (!innermost || frame.keyPending) {
                AppendPointerSegment(pointer, frame.key);
            }
        }
        return pointer;
    }

    void Fail(std::string message) {
        problem_.pointer = Pointer();
        problem_.message = std::move(message);
    }

    JsonProblem& problem_;
    json document_;
    std::vector<Frame> frames_;
};

}  // namespace

std::optional<json> ParseJson(std::string_view text, JsonProblem& problem) {
    if (text.size() > kMaxJsonBytes) {
        problem = {"", "larger than " + std::to_string(kMaxJsonBytes >> 20) + " MiB"};
        return std::nullopt;
    }
    // Well-formed content takes the quick way; the careful parser reads the rest and names the fault.
    if (std::optional<json> quick = QuickParseJson(text, kMaxJsonDepth)) return quick;
    DocumentBuilder builder(problem);
    if (!json::sax_parse(text, &builder)) return std::nullopt;
    return std::move(builder.document());
}

void AppendPointerSegment(std::string& pointer, std::string_view key) {
    pointer += '/';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key[i] != '~' && key[i] != '/') continue;
        pointer.append(key.data() + plain, i - plain);
        pointer += key[i] == '~' ? "~0" : "~1";
        plain = i + 1;
    }
    pointer.append(key.data() + plain, key.size() - plain);
}

std::string Describe(const JsonProblem& problem) {
    return problem.pointer.empty() ? problem.message : problem.pointer + ": " + problem.message;
}

}  // namespace engine
