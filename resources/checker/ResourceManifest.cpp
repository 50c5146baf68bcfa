/*
 * Reads the resource manifest, a text table with one resource per line in five columns: path,
 * kind, size, look and notes. The loader passes the file's whole text to the parser, which cuts
 * each line into columns and the look column into clauses, and checks them as it goes. The first
 * bad line ends the parse with a message and no manifest, so a caller never gets a partly read
 * one. Lookups afterwards walk the entries in file order.
 */
#include "resources/checker/ResourceManifest.h"

#include <fstream>
#include <set>
#include <sstream>

namespace res {

namespace {

// Text of nothing but blanks gives an empty string. The carriage return is in the set so that
// files with Windows line ends read the same.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Keeps empty parts and returns at least one part even for empty text: "a;;b" gives "a", "" and
// "b". Callers can therefore count columns, but have to skip empty clauses themselves.
std::vector<std::string> split(const std::string& s, const std::string& sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        parts.push_back(
            trim(s.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos) break;
        start = at + sep.size();
    }
    return parts;
}

// Takes text such as "640x960", with each side from 1 to 8192. w and h may already be changed when
// it returns false, so use them only on success.
bool parseSize(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        // stoi stops quietly at the first character that is no digit, so the count of characters
        // used is compared: "64ax32" stops after 2 while the x is at 3, and is refused.
        if (used != x) return false;
        std::string rest = text.substr(x + 1);
        h = std::stoi(rest, &used);
        if (used != rest.size()) return false;
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

std::optional<ResourceKind> parseKind(const std::string& text) {
    if (text == "picture") return ResourceKind::Picture;
    if (text == "sheet") return ResourceKind::Sheet;
    if (text == "particle") return ResourceKind::Particle;
    if (text == "sound") return ResourceKind::Sound;
    return std::nullopt;
}

// Accepts "name,WxH" with an optional third part that must be the word "rotated". As in parseSize,
// a false return can leave the frame half filled.
bool parseFrame(const std::string& value, SheetFrame& frame) {
    auto parts = split(value, ",");
    if (parts.size() < 2 || parts.size() > 3) return false;
    frame.name = parts[0];
    if (!parseSize(parts[1], frame.width, frame.height)) return false;
    if (parts.size() == 3) {
        if (parts[2] != "rotated") return false;
        frame.rotated = true;
    }
    return !frame.name.empty();
}

}  // namespace

// The reverse of parseKind: a new kind needs its word in both.
const char* kindName(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Picture:
            return "picture";
        case ResourceKind::Sheet:
            return "sheet";
        case ResourceKind::Particle:
            return "particle";
        case ResourceKind::Sound:
            return "sound";
    }
    return "?";
}

// When a key occurs more than once, the first clause wins. A key written without a value returns
// an empty string, not the fallback.
std::string ManifestEntry::lookValue(const std::string& key, const std::string& fallback) const {
    for (const auto& [k, v] : look)
        if (k == key) return v;
    return fallback;
}

bool ManifestEntry::hasLook(const std::string& key) const {
    for (const auto& clause : look)
        if (clause.first == key) return true;
    return false;
}

std::optional<ResourceManifest> ResourceManifest::parse(const std::string& text,
                                                        std::string* error) {
    ResourceManifest manifest;
    std::set<std::string> seen;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Reads lineNo by reference, so the message names the line being parsed. The caller may pass a
    // null error to go without the message.
    auto fail = [&](const std::string& what) {
        if (error) *error = "manifest line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so the numbers match those in an
        // editor.
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        auto cols = split(line, " | ");
        // The line was trimmed first, so one that ends in an empty notes column has lost the last
        // separator's space, splits into 4 parts and is refused.
        if (cols.size() != 5) return fail("expected 5 columns separated by \" | \"");
        ManifestEntry e;
        e.line = lineNo;
        e.path = cols[0];
        // The two dots are refused anywhere in the path, so a name like "a..b.png" fails as well.
        if (e.path.empty() || e.path[0] == '/' || e.path.find("..") != std::string::npos)
            return fail("a path must be relative and stay inside the resource root");
        if (!seen.insert(e.path).second) return fail("duplicate path " + e.path);
        auto kind = parseKind(cols[1]);
        if (!kind) return fail("unknown kind '" + cols[1] + "'");
        e.kind = *kind;
        bool sized = e.kind == ResourceKind::Picture || e.kind == ResourceKind::Sheet;
        // Pictures and sheets need a real size; particles and sounds must have a dash there, and
        // parseSize is not called for them.
        if (sized ? !parseSize(cols[2], e.width, e.height) : cols[2] != "-")
            return fail(sized ? "size must be WxH" : "size must be - for this kind");
        for (const auto& clause : split(cols[3], ";")) {
            if (clause.empty()) continue;
            size_t sp = clause.find(' ');
            // The first space parts key from value: "frame olive,64x32" gives "frame" and
            // "olive,64x32". Without a space the whole clause is the key and the value is empty.
            std::string key = clause.substr(0, sp);
            std::string value = sp == std::string::npos ? "" : trim(clause.substr(sp + 1));
            if (key == "frame") {
                SheetFrame frame;
                if (!parseFrame(value, frame))
                    return fail("malformed frame clause '" + clause + "'");
                // Frames go into their own list and not into look, so hasLook("frame") is false
                // even for a sheet.
                e.frames.push_back(frame);
            } else {
                e.look.emplace_back(key, value);
            }
        }
        if (e.kind == ResourceKind::Sheet && (e.frames.empty() || !e.hasLook("texture")))
            return fail("a sheet needs a texture and at least one frame");
        e.notes = cols[4];
        manifest.entries_.push_back(std::move(e));
    }
    return manifest;
}

std::optional<ResourceManifest> ResourceManifest::load(const std::string& file,
                                                       std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read manifest " + file;
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file adds nothing to the text and parses into a manifest without entries, which is
    // not an error.
    text << in.rdbuf();
    return parse(text.str(), error);
}

// The pointer leads into the manifest's own list, so it must not outlive the manifest. Null means
// the path is not listed.
const ManifestEntry* ResourceManifest::find(const std::string& path) const {
    for (const auto& e : entries_)
        if (e.path == path) return &e;
    return nullptr;
}

// In manifest order, with a name repeated if several frames carry it.
std::vector<std::string> ResourceManifest::frameNames() const {
    std::vector<std::string> names;
    for (const auto& e : entries_)
        for (const auto& f : e.frames) names.push_back(f.name);
    return names;
}

// Keeps the slash, so a file name can be appended directly: "a/b.png" gives "a/", and a path
// without a folder gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace res
