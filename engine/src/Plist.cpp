/*
 * Turns XML property-list text into a tree of PlistValue objects, and splits brace-style number
 * text into floats. load() passes a file's bytes to parse(), which takes the first element under
 * the root and gives it to parseNode(); parseDict() and parseNode() then call each other down the
 * tree. A failure at any depth fills the error string and returns false all the way up, so a
 * caller gets a whole tree or nothing. Readers query the finished tree by key or type and supply
 * the default used when the type does not fit.
 */
#include "Plist.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace eng {

namespace {

// dict() and array() return references, so they need an object that outlives the call when the
// value is of another type.
const PlistValue::Dict kEmptyDict;
const PlistValue::Array kEmptyArray;

// Declared early because parseDict() and parseNode() are mutually recursive.
bool parseNode(const pugi::xml_node& node, PlistValue& out, std::string& error, int depth);

// Expects key and value elements in strict alternation. Two keys in a row, a value with no key, or
// a key at the end each fail the whole dictionary, and `out` is assigned only on success. An empty
// <dict> gives an empty Dict value.
bool parseDict(const pugi::xml_node& node, PlistValue& out, std::string& error, int depth) {
    PlistValue::Dict dict;
    std::string key;
    // Kept apart from `key` because an empty <key> is accepted: the text alone can't tell "no key
    // yet" from a key that is "".
    bool haveKey = false;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Text and other non-element nodes between the entries don't count as keys or values.
        if (child.type() != pugi::node_element) continue;
        if (std::string(child.name()) == "key") {
            if (haveKey) {
                error = "key '" + key + "' has no value";
                return false;
            }
            key = child.text().as_string();
            haveKey = true;
            continue;
        }
        if (!haveKey) {
            error = std::string("value <") + child.name() + "> without a key";
            return false;
        }
        PlistValue value;
        if (!parseNode(child, value, error, depth + 1)) return false;
        dict[key] = std::move(value);  // a repeated key keeps the last value
        haveKey = false;
    }
    // The loop reports a missing value only when another key follows, so a trailing key has to be
    // caught here.
    if (haveKey) {
        error = "key '" + key + "' has no value";
        return false;
    }
    out = PlistValue::makeDict(std::move(dict));
    return true;
}

// Picks the value's type from the element name. The root comes in at depth 0 and each container
// passes depth + 1, so 65 nested levels are read and the next one is refused, which bounds the
// recursion on the stack.
bool parseNode(const pugi::xml_node& node, PlistValue& out, std::string& error, int depth) {
    // Description files are shallow; a very deep one is broken or hostile.
    if (depth > 64) {
        error = "nesting too deep";
        return false;
    }
    const std::string name = node.name();
    if (name == "dict") return parseDict(node, out, error, depth);
    if (name == "array") {
        PlistValue::Array items;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue value;
            // One bad item rejects the whole array; skipping it would shift the indexes of the
            // items after it.
            if (!parseNode(child, value, error, depth + 1)) return false;
            items.push_back(std::move(value));
        }
        out = PlistValue::makeArray(std::move(items));
        return true;
    }
    if (name == "string") {
        out = PlistValue::makeString(node.text().as_string());
        return true;
    }
    if (name == "real" || name == "integer") {
        const std::string text = node.text().as_string();
        char* end = nullptr;
        // strtod stops at the first character that doesn't fit, so "12px" reads as 12; text with
        // no leading number leaves `end` at the start and is refused below.
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end == text.c_str()) {
            error = "<" + name + "> '" + text + "' is not a number";
            return false;
        }
        if (name == "real") {
            out = PlistValue::makeReal(v);
            return true;
        }
        // Converting a value outside long long's range is undefined; refuse it.
        if (!(v >= -9.2e18 && v <= 9.2e18)) {
            // The range test is negated so that NaN, which fails both comparisons, ends up here as
            // well.
            error = "<integer> '" + text + "' is out of range";
            return false;
        }
        // The cast drops the fraction toward zero: "3.7" becomes 3 and "-3.7" becomes -3.
        out = PlistValue::makeInteger((long long)v);
        return true;
    }
    if (name == "true" || name == "false") {
        out = PlistValue::makeBool(name == "true");
        return true;
    }
    if (name == "data") {
        out = PlistValue::makeData(node.text().as_string());
        return true;
    }
    if (name == "date") {
        // The date is kept as unparsed text under Type::String, so later code can't tell it from a
        // <string>.
        out = PlistValue::makeString(node.text().as_string());
        return true;
    }
    // An unfamiliar element fails the parse instead of being skipped, since inside a dictionary
    // its key would be left without a value.
    error = "unknown element <" + name + ">";
    return false;
}

}  // namespace

PlistValue PlistValue::makeString(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.text_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeReal(double d) {
    PlistValue v;
    v.type_ = Type::Real;
    v.number_ = d;
    return v;
}

PlistValue PlistValue::makeInteger(long long i) {
    PlistValue v;
    v.type_ = Type::Integer;
    // Integers share number_ with reals, so asNumber() can treat both alike; beyond 2^53 a double
    // holds only the nearest representable value.
    v.number_ = double(i);
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}

PlistValue PlistValue::makeDict(Dict d) {
    PlistValue v;
    v.type_ = Type::Dict;
    // Copies of this value share one Dict through the pointer. find() and dict() dereference dict_
    // on the strength of type_ alone, so the two must be set together, and a moved-from value,
    // which keeps its type but loses the pointer, must not be read.
    v.dict_ = std::make_shared<Dict>(std::move(d));
    return v;
}

PlistValue PlistValue::makeArray(Array a) {
    PlistValue v;
    v.type_ = Type::Array;
    v.array_ = std::make_shared<Array>(std::move(a));
    return v;
}

PlistValue PlistValue::makeData(std::string base64) {
    PlistValue v;
    v.type_ = Type::Data;
    v.text_ = std::move(base64);
    return v;
}

// Strings are converted on each call, by their leading number: "2.5x" gives 2.5, while "" and
// "abc" give the fallback. Data, containers and empty values give the fallback too.
double PlistValue::asNumber(double fallback) const {
    switch (type_) {
        case Type::Real:
        case Type::Integer:
            return number_;
        case Type::Bool:
            return bool_ ? 1.0 : 0.0;
        case Type::String: {
            char* end = nullptr;
            const double v = std::strtod(text_.c_str(), &end);
            return end == text_.c_str() ? fallback : v;
        }
        default:
            return fallback;
    }
}

// Strings must match one of four exact spellings, so "TRUE", "yes" and "2" give the fallback,
// whereas any nonzero number is true.
bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Bool:
            return bool_;
        case Type::Real:
        case Type::Integer:
            return number_ != 0.0;
        case Type::String:
            if (text_ == "true" || text_ == "1") return true;
            if (text_ == "false" || text_ == "0") return false;
            return fallback;
        default:
            return fallback;
    }
}

std::string PlistValue::asString(const std::string& fallback) const {
    return (type_ == Type::String || type_ == Type::Data) ? text_ : fallback;
}

// The pointer leads into the shared Dict, so it stays valid only while some PlistValue still holds
// that Dict.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dict) return nullptr;
    auto it = dict_->find(key);
    return it == dict_->end() ? nullptr : &it->second;
}

// The fallback covers two cases, an absent key and a value that can't be read as a number; use
// has() to tell them apart.
double PlistValue::number(const std::string& key, double fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asNumber(fallback) : fallback;
}

bool PlistValue::boolean(const std::string& key, bool fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asBool(fallback) : fallback;
}

std::string PlistValue::string(const std::string& key, const std::string& fallback) const {
    const PlistValue* v = find(key);
    return v ? v->asString(fallback) : fallback;
}

const PlistValue::Dict& PlistValue::dict() const {
    return type_ == Type::Dict ? *dict_ : kEmptyDict;
}

const PlistValue::Array& PlistValue::array() const {
    return type_ == Type::Array ? *array_ : kEmptyArray;
}

namespace plist {

// `error` may be null and is written only on failure. The result holds its own copies of the text,
// so it doesn't depend on `doc`, which is destroyed on return.
std::optional<PlistValue> parse(const std::string& xml, std::string* error) {
    std::string err;
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        if (error) *error = std::string("bad XML: ") + result.description();
        return std::nullopt;
    }
    // The root value sits inside <plist>; a bare <dict> is accepted too.
    pugi::xml_node root = doc.child("plist");
    if (!root) root = doc;
    pugi::xml_node valueNode;
    // Only the first element counts as the root value; any later sibling is ignored.
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element) {
            valueNode = child;
            break;
        }
    }
    if (!valueNode) {
        if (error) *error = "no value in the property list";
        return std::nullopt;
    }
    PlistValue value;
    if (!parseNode(valueNode, value, err, 0)) {
        if (error) *error = err;
        return std::nullopt;
    }
    return value;
}

// An empty path, an unreadable file and malformed content all return nullopt; only the logged
// message tells them apart.
std::optional<PlistValue> load(const std::string& fullPath) {
    std::vector<uint8_t> bytes;
    if (fullPath.empty() || !FileUtils::getInstance().readFile(fullPath, bytes)) {
        logOnce("cannot read property list '%s'", fullPath.c_str());
        return std::nullopt;
    }
    std::string error;
    auto value = parse(std::string(bytes.begin(), bytes.end()), &error);
    if (!value) logOnce("property list '%s' will not load: %s", fullPath.c_str(), error.c_str());
    return value;
}

namespace {

// Reads numbers out of text such as "{{1,2},{3,4}}", ignoring braces and spaces.
bool readNumbers(const std::string& text, float* out, int count) {
    // Braces and commas are mere separators here, so nesting isn't checked: "{{1,2},{3,4}}" and "1
    // 2 3 4" give the same four numbers.
    const char* p = text.c_str();
    int n = 0;
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || std::isspace((unsigned char)*p)) {
            ++p;
            continue;
        }
        // Another number after `count` of them fails the call before anything is written past the
        // end of `out`.
        if (n == count) return false;
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p) return false;
        out[n++] = v;
        p = end;
    }
    // Too few numbers fail as well, and by then part of `out` may already be filled.
    return n == count;
}

}  // namespace

// Reads into a local array first, so `a` and `b` keep their old values when the text is malformed.
bool parsePair(const std::string& text, float& a, float& b) {
    float v[2];
    if (!readNumbers(text, v, 2)) return false;
    a = v[0];
    b = v[1];
    return true;
}

// Takes exactly four numbers in order: "{{1,2},{3,4}}" gives x 1, y 2, w 3, h 4. The outputs stay
// untouched on failure.
bool parseRect(const std::string& text, float& x, float& y, float& w, float& h) {
    float v[4];
    if (!readNumbers(text, v, 4)) return false;
    x = v[0];
    y = v[1];
    w = v[2];
    h = v[3];
    return true;
}

}  // namespace plist

}  // namespace eng
