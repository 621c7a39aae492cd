#include "server/http/json_body.h"

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace fleet {

namespace {
// Texts of the floating numbers of every live body, by the address of their node. Bodies add
// their numbers once parsed (the tree no longer moves then) and remove them when they go.
struct NumberTexts {
    std::mutex mutex;
    std::unordered_map<const Json*, std::string> byNode;
};

NumberTexts& numberTexts() {
    static NumberTexts texts;
    return texts;
}

// Builds the tree like nlohmann's own DOM parser and notes where each floating number sits,
// with its text. Integers need no note: their value is exact.
class TextKeepingBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit TextKeepingBuilder(Json& root) : root_(root) {}

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(number_integer_t value) { return add(value); }
    bool number_unsigned(number_unsigned_t value) { return add(value); }
    bool number_float(number_float_t value, const string_t& text) {
        floats_.emplace_back(pointerOfNext(), text);
        return add(value);
    }
    bool string(string_t& value) { return add(std::move(value)); }
    bool binary(binary_t& value) { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t /*size*/) {
        open(Json::object());
        return true;
    }
    bool key(string_t& value) {
        key_ = std::move(value);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*size*/) {
        open(Json::array());
        return true;
    }
    bool end_array() { return close(); }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) {
        return false;
    }

    std::vector<std::pair<Json::json_pointer, std::string>> takeFloats() {
        return std::move(floats_);
    }

private:
    struct Level {
        Json* node;
        Json::json_pointer pointer;
    };

    Json::json_pointer pointerOfNext() const {
        if (stack_.empty()) {
            return Json::json_pointer();
        }
        const Level& top = stack_.back();
        if (top.node->is_array()) {
            return top.pointer / top.node->size();
        }
        return top.pointer / key_;
    }

    Json* place(Json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *stack_.back().node;
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A repeated key keeps its first place and takes the last value, as nlohmann does.
        Json& slot = parent[key_];
        slot = std::move(value);
        return &slot;
    }

    bool add(Json value) {
        place(std::move(value));
        return true;
    }

    void open(Json container) {
        Json::json_pointer pointer = pointerOfNext();
        Json* node = place(std::move(container));
        stack_.push_back(Level{node, std::move(pointer)});
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Level> stack_;
    std::string key_;
    std::vector<std::pair<Json::json_pointer, std::string>> floats_;
};
}  // namespace

std::optional<std::string> numberText(const Json& value) {
    switch (value.type()) {
        case Json::value_t::number_integer:
            return std::to_string(value.get<Json::number_integer_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(value.get<Json::number_unsigned_t>());
        case Json::value_t::number_float: {
            auto& texts = numberTexts();
            std::lock_guard lock(texts.mutex);
            if (auto it = texts.byNode.find(&value); it != texts.byNode.end()) {
                return it->second;
            }
            return value.dump();
        }
        default:
            return std::nullopt;
    }
}

namespace http {

struct JsonBody::Parsed {
    Json value;
    std::vector<const Json*> noted;

    ~Parsed() {
        if (noted.empty()) {
            return;
        }
        auto& texts = numberTexts();
        std::lock_guard lock(texts.mutex);
        for (const Json* node : noted) {
            texts.byNode.erase(node);
        }
    }
};

std::optional<JsonBody> JsonBody::parse(std::string_view text) {
    auto parsed = std::make_unique<Parsed>();
    TextKeepingBuilder builder(parsed->value);
    if (!Json::sax_parse(text, &builder, Json::input_format_t::json, true)) {
        return std::nullopt;
    }
    auto floats = builder.takeFloats();
    if (!floats.empty()) {
        // The root lives on the heap with `Parsed`, and nothing moves once the tree is complete,
        // so the nodes' addresses are stable for the body's lifetime.
        auto& texts = numberTexts();
        std::lock_guard lock(texts.mutex);
        for (auto& [pointer, number] : floats) {
            // A repeated key may have replaced the number, or the object holding it.
            if (!parsed->value.contains(pointer)) {
                continue;
            }
            const Json* node = &parsed->value.at(pointer);
            if (!node->is_number_float()) {
                continue;
            }
            texts.byNode[node] = std::move(number);
            parsed->noted.push_back(node);
        }
    }
    return JsonBody(std::move(parsed));
}

JsonBody::JsonBody(std::unique_ptr<Parsed> parsed) : parsed_(std::move(parsed)) {}
JsonBody::JsonBody(JsonBody&&) noexcept = default;
JsonBody& JsonBody::operator=(JsonBody&&) noexcept = default;
JsonBody::~JsonBody() = default;

const Json& JsonBody::value() const {
    return parsed_->value;
}

}  // namespace http
}  // namespace fleet
