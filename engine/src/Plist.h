#pragma once
// A small reader for XML property lists (the particle and sprite-sheet
// description files). Values keep their type; lookups on the wrong type give
// the caller's default, so a damaged file reads as "key missing".

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class PlistValue {
public:
    enum class Type { None, String, Real, Integer, Bool, Dict, Array, Data };
    using Dict = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    static PlistValue makeString(std::string s);
    static PlistValue makeReal(double v);
    static PlistValue makeInteger(long long v);
    static PlistValue makeBool(bool b);
    static PlistValue makeDict(Dict d);
    static PlistValue makeArray(Array a);
    // <data>: the base64 text as written.
    static PlistValue makeData(std::string base64);

    Type type() const { return type_; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }

    // Numbers read from reals, integers, bools and numeric strings.
    double asNumber(double fallback = 0.0) const;
    bool asBool(bool fallback = false) const;
    // Strings (and data as its text); numbers are not turned into text.
    std::string asString(const std::string& fallback = "") const;

    // Dictionary access; nullptr when this is not a dict or the key is absent.
    const PlistValue* find(const std::string& key) const;
    double number(const std::string& key, double fallback = 0.0) const;
    bool boolean(const std::string& key, bool fallback = false) const;
    std::string string(const std::string& key, const std::string& fallback = "") const;
    bool has(const std::string& key) const { return find(key) != nullptr; }

    // Empty for non-dicts / non-arrays.
    const Dict& dict() const;
    const Array& array() const;

private:
    Type type_ = Type::None;
    std::string text_;
    double number_ = 0.0;
    bool bool_ = false;
    std::shared_ptr<Dict> dict_;
    std::shared_ptr<Array> array_;
};

namespace plist {

// The root value of the XML text; nullopt (with `error` set) when it is not a plist.
std::optional<PlistValue> parse(const std::string& xml, std::string* error = nullptr);
// Reads and parses a file by full path; logs and returns nullopt on failure.
std::optional<PlistValue> load(const std::string& fullPath);

// "{x,y}" and "{{x,y},{w,h}}" as sheets write them. false when malformed.
bool parsePair(const std::string& text, float& a, float& b);
bool parseRect(const std::string& text, float& x, float& y, float& w, float& h);

}  // namespace plist

}  // namespace eng
