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
// with its text. Integers need no note: their value is exact. A place is noted as its container
// and its key or index, each container once, so the notes grow with the body and not with its
// depth; the depth itself stops at kMaxJsonDepth before anything deeper is built.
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
        floats_.push_back(Note{placeOfNext(), text});
        return add(value);
    }
    bool string(string_t& value) { return add(std::move(value)); }
    bool binary(binary_t& value) { return add(Json::binary(std::move(value))); }

    bool start_object(std::size_t /*size*/) { return open(Json::object()); }
    bool key(string_t& value) {
        key_ = std::move(value);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*size*/) { return open(Json::array()); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) {
        return false;
    }

    bool tooDeep() const { return tooDeep_; }

    // Gives each noted number's node in the finished tree, in the order they were read (a later
    // one for the same node wins, as the later value did), skipping those a repeated key replaced.
    template <typename Visit>
    void eachFloat(Visit&& visit) {
        std::vector<const Json*> containers(places_.size(), nullptr);
        for (std::size_t i = 0; i < places_.size(); ++i) {
            const Place& place = places_[i];
            const Json* parent = place.container == kRoot ? nullptr : containers[place.container];
            containers[i] = place.container == kRoot ? &root_ : find(parent, place);
        }
        for (auto& note : floats_) {
            const Place& place = note.place;
            const Json* node =
                place.container == kRoot ? &root_ : find(containers[place.container], place);
            if (node != nullptr && node->is_number_float()) {
                visit(node, std::move(note.text));
            }
        }
    }

private:
    static constexpr std::size_t kRoot = static_cast<std::size_t>(-1);

    // Where a value sits: in which container (an index into places_, or kRoot for the root
    // itself) under which key or at which index.
    struct Place {
        std::size_t container = kRoot;
        std::string key;
        std::size_t index = 0;
    };
    struct Note {
        Place place;
        std::string text;
    };
    struct Level {
        Json* node;
        std::size_t place;  // index into places_
    };

    static const Json* find(const Json* parent, const Place& place) {
        if (parent == nullptr) {
            return nullptr;
        }
        if (parent->is_array()) {
            return place.index < parent->size() ? &(*parent)[place.index] : nullptr;
        }
        if (parent->is_object()) {
            auto it = parent->find(place.key);
            return it == parent->end() ? nullptr : &*it;
        }
        return nullptr;
    }

    Place placeOfNext() const {
        Place place;
        if (stack_.empty()) {
            return place;
        }
        const Level& top = stack_.back();
        place.container = top.place;
        if (top.node->is_array()) {
            place.index = top.node->size();
        } else {
            place.key = key_;
        }
        return place;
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

    bool open(Json container) {
        if (stack_.size() >= http::kMaxJsonDepth) {
            tooDeep_ = true;
            return false;
        }
        places_.push_back(placeOfNext());
        Json* node = place(std::move(container));
        stack_.push_back(Level{node, places_.size() - 1});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Level> stack_;
    std::string key_;
    std::vector<Place> places_;
    std::vector<Note> floats_;
    bool tooDeep_ = false;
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

JsonBody::Parse JsonBody::read(std::string_view text) {
    auto parsed = std::make_unique<Parsed>();
    TextKeepingBuilder builder(parsed->value);
    if (!Json::sax_parse(text, &builder, Json::input_format_t::json, true)) {
        return Parse{std::nullopt, builder.tooDeep()};
    }
    // The root lives on the heap with `Parsed`, and nothing moves once the tree is complete, so
    // the nodes' addresses are stable for the body's lifetime.
    std::vector<std::pair<const Json*, std::string>> found;
    builder.eachFloat(
        [&](const Json* node, std::string number) { found.emplace_back(node, std::move(number)); });
    if (!found.empty()) {
        auto& texts = numberTexts();
        std::lock_guard lock(texts.mutex);
        for (auto& [node, number] : found) {
            auto [it, fresh] = texts.byNode.insert_or_assign(node, std::move(number));
            if (fresh) {
                parsed->noted.push_back(node);
            }
        }
    }
    return Parse{JsonBody(std::move(parsed)), false};
}

std::optional<JsonBody> JsonBody::parse(std::string_view text) {
    return std::move(read(text).body);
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
