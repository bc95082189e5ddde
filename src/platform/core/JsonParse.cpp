#include "platform/core/JsonParse.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

using nlohmann::json;

namespace {

// Builds the document like nlohmann's own DOM parser and keeps the path of the value being read.
class PathTrackingParser : public nlohmann::detail::json_sax_dom_parser<json> {
    using Base = nlohmann::detail::json_sax_dom_parser<json>;

public:
    explicit PathTrackingParser(json& root) : Base(root, /*allow_exceptions=*/false) {}

    bool null() { return element() && Base::null(); }
    bool boolean(bool v) { return element() && Base::boolean(v); }
    bool number_integer(number_integer_t v) { return element() && Base::number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return element() && Base::number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) {
        return element() && Base::number_float(v, s);
    }
    bool string(string_t& v) { return element() && Base::string(v); }
    bool binary(binary_t& v) { return element() && Base::binary(v); }
    bool start_object(std::size_t n) {
        element();
        frames_.push_back({false, 0, {}});
        return Base::start_object(n);
    }
    bool key(string_t& k) {
        frames_.back().key = k;
        return Base::key(k);
    }
    bool end_object() {
        frames_.pop_back();
        return Base::end_object();
    }
    bool start_array(std::size_t n) {
        element();
        frames_.push_back({true, 0, {}});
        return Base::start_array(n);
    }
    bool end_array() {
        frames_.pop_back();
        return Base::end_array();
    }
    // `position` is just past the last byte read; an out-of-range number is reported at its
    // first digit (its token is plain ASCII, so its length is its length in the text).
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception&) {
        failed_ = true;
        outOfRange_ = std::is_same_v<Exception, nlohmann::detail::out_of_range>;
        position_ =
            outOfRange_ ? position - std::min(token.size(), position) : position - (position > 0);
        return false;
    }

    bool failed() const { return failed_; }
    bool outOfRange() const { return outOfRange_; }
    std::size_t offset() const { return position_; }

    // The innermost array's index is that of the element that failed when it is on top (the
    // element never started), and that of the element being read when it is not.
    std::string path() const {
        std::string out;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const Frame& f = frames_[i];
            if (f.array) {
                const bool top = i + 1 == frames_.size();
                out += "[" + std::to_string(top ? f.count : f.count - 1) + "]";
            } else if (!f.key.empty() || i + 1 < frames_.size()) {
                out += (out.empty() ? "" : ".") + f.key;
            }
        }
        return out;
    }

private:
    struct Frame {
        bool array;
        std::size_t count;  // elements started, for an array
        std::string key;    // the last key read, for an object
    };
    bool element() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().count;
        return true;
    }

    std::vector<Frame> frames_;
    bool failed_ = false;
    bool outOfRange_ = false;
    std::size_t position_ = 0;
};

// 1-based line and column of the byte at `offset`.
std::string lineAndColumn(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const std::size_t line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lineStart = before.rfind('\n') + 1;  // npos + 1 == 0
    return "line " + std::to_string(line) + ", column " +
           std::to_string(before.size() - lineStart + 1);
}

}  // namespace

json parseJson(std::string_view text) {
    json root;
    PathTrackingParser parser(root);
    json::sax_parse(text, &parser);
    if (parser.failed()) {
        throw JsonParseError(parser.path(), std::string(parser.outOfRange() ? "number out of range"
                                                                            : "invalid JSON") +
                                                " at " + lineAndColumn(text, parser.offset()));
    }
    return root;
}
