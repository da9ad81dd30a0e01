// The art manifest and the SVG files it names: every sprite the game asks for must exist, be
// an SVG the platform can rasterise on its own (viewBox, no bitmaps, no outside references, no
// font-dependent text), and no picture may sit in the folder unlisted.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The PANTHEON_CONTENT_DIR environment variable names the content root. Without it the path is
// relative, so the tests then have to run from the folder that holds content.
fs::path ArtDir() {
    const char* dir = std::getenv("PANTHEON_CONTENT_DIR");
    return fs::path(dir ? dir : "content") / "art";
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which CheckSvg then refuses with "no root element".
std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One start tag or self-closing tag. ParseXml stores these as a flat list in document order, so
// the root comes first and the nesting is not kept.
struct Element {
    std::string name;
    std::map<std::string, std::string> attrs;
};

// A small XML reader: enough to prove the file is well formed and to see its elements.
// Returns an error text, or nothing when the document is fine.
std::optional<std::string> ParseXml(const std::string& s, std::vector<Element>& out) {
    // Names of the elements still open, innermost last. While it is empty the reader stands
    // outside the root, where only whitespace, comments and declarations may appear.
    std::vector<std::string> open;
    size_t i = 0;
    bool sawRoot = false;
    // The cast matters because isalnum is undefined for negative values, and a plain char holding
    // a UTF-8 byte can be negative.
    auto isName = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' || c == '.';
    };
    while (i < s.size()) {
        // Text inside an element is stepped over one character at a time and not examined. Before
        // or after the root anything but whitespace is an error, and that includes a byte order
        // mark.
        if (s[i] != '<') {
            if (open.empty() && !std::isspace(static_cast<unsigned char>(s[i])))
                return "text outside the root element";
            ++i;
            continue;
        }
        // Must be tried before the "<!" test below, which would otherwise refuse every comment.
        // The search starts after the opening four characters, so the dashes of "<!-->" cannot
        // close the comment they open.
        if (s.compare(i, 4, "<!--") == 0) {
            auto e = s.find("-->", i + 4);
            if (e == std::string::npos) return "unclosed comment";
            i = e + 3;
            continue;
        }
        if (s.compare(i, 2, "<?") == 0) {
            auto e = s.find("?>", i + 2);
            if (e == std::string::npos) return "unclosed declaration";
            i = e + 2;
            continue;
        }
        if (s.compare(i, 2, "<!") == 0) return "doctype or CDATA sections are not used in art files";
        // For "</g>" at position 0 the name scan starts at 2 and stops at 3, giving "g". Spaces
        // may follow the name, but nothing else may stand before the closing bracket.
        if (s.compare(i, 2, "</") == 0) {
            size_t j = i + 2;
            while (j < s.size() && isName(s[j]))
                ++j;
            std::string name = s.substr(i + 2, j - i - 2);
            while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j])))
                ++j;
            if (j >= s.size() || s[j] != '>') return "bad end tag </" + name;
            // Only the innermost open element may be closed. In "<g><defs></g>" the last open name
            // is "defs", so the "g" end tag is refused. The empty test comes first because back()
            // needs an element.
            if (open.empty() || open.back() != name) return "end tag </" + name + "> does not match";
            open.pop_back();
            i = j + 1;
            continue;
        }
        size_t j = i + 1;
        while (j < s.size() && isName(s[j]))
            ++j;
        Element el{s.substr(i + 1, j - i - 1), {}};
        if (el.name.empty()) return "empty tag name";
        // An empty stack after a root has been seen means that root is already closed, so any
        // further element is a second root, even a self-closing one.
        if (open.empty() && sawRoot) return "second root element <" + el.name + ">";
        bool selfClosing = false;
        // Reads one attribute per round until the tag ends. Each round first skips whitespace and
        // then checks for the end of the text, so the character tests below have a character to
        // look at.
        for (;;) {
            while (j < s.size() && std::isspace(static_cast<unsigned char>(s[j])))
                ++j;
            if (j >= s.size()) return "unclosed tag <" + el.name;
            if (s[j] == '>') {
                ++j;
                break;
            }
            // Has to come before the attribute scan: a slash is not a name character, so "/>"
            // would otherwise be reported as a bad attribute.
            if (s.compare(j, 2, "/>") == 0) {
                selfClosing = true;
                j += 2;
                break;
            }
            size_t k = j;
            while (k < s.size() && isName(s[k]))
                ++k;
            if (k == j) return "bad attribute in <" + el.name + ">";
            std::string an = s.substr(j, k - j);
            // The equals sign must follow the name directly and the quote must follow the equals
            // sign. This reader accepts no spaces between them.
            if (k >= s.size() || s[k] != '=') return "attribute " + an + " without a value";
            ++k;
            if (k >= s.size() || (s[k] != '"' && s[k] != '\'')) return "unquoted attribute " + an;
            char q = s[k];
            // The value ends at the next quote of the kind that opened it, so the other kind may
            // appear inside. Entities are left undecoded.
            auto e = s.find(q, k + 1);
            if (e == std::string::npos) return "unterminated attribute " + an;
            // emplace does not overwrite an existing key and returns false for it, which is how a
            // repeated attribute is noticed.
            if (!el.attrs.emplace(an, s.substr(k + 1, e - k - 1)).second) return "duplicate attribute " + an;
            j = e + 1;
        }
        sawRoot = true;
        // A self-closing element never goes on the stack, since no end tag will come for it. The
        // name is copied here before the next line moves the element away.
        if (!selfClosing) open.push_back(el.name);
        out.push_back(std::move(el));
        i = j;
    }
    // Reached only when the whole text has been read. These two checks ensure that success means
    // every element was closed and at least one was stored.
    if (!open.empty()) return "unclosed element <" + open.back() + ">";
    if (!sawRoot) return "no root element";
    return std::nullopt;
}

// What makes an art file unusable for the platform; nothing when it is fine.
std::optional<std::string> CheckSvg(const std::string& text) {
    std::vector<Element> els;
    if (auto err = ParseXml(text, els)) return err;
    // front() is valid here because ParseXml reports an error when it finds no element.
    const Element& root = els.front();
    if (root.name != "svg") return "root element is <" + root.name + ">, not <svg>";
    // count is asked first because at() throws when the attribute is missing.
    if (root.attrs.count("xmlns") == 0 || root.attrs.at("xmlns") != "http://www.w3.org/2000/svg")
        return "missing SVG namespace";
    auto vb = root.attrs.find("viewBox");
    if (vb == root.attrs.end()) return "no viewBox";
    std::istringstream in(vb->second);
    double v[4];
    // The numbers must be separated by whitespace. "0 0 4" fails on the fourth read, and "0,0,4,4"
    // fails on the second because the stream stops at the comma.
    for (double& x : v)
        if (!(in >> x)) return "viewBox is not four numbers";
    std::string rest;
    // Anything left after the fourth number is an error, be it a fifth number or a unit such as
    // "px".
    if (in >> rest) return "viewBox is not four numbers";
    // Only width and height have to be positive; the origin in the first two numbers may be
    // negative. ViewBoxAspect relies on this when it divides by the height.
    if (v[2] <= 0 || v[3] <= 0) return "viewBox has no area";
    // Filled during the first pass and used in the second, so a shape may refer to a gradient that
    // is defined further down the file.
    std::set<std::string> ids;
    for (const Element& el : els) {
        // The platform's SVG reader skips these, so a picture relying on them draws wrong.
        static const std::set<std::string> banned = {"image",  "text",   "foreignObject", "script",
                                                     "style",  "use",    "clipPath",      "mask",
                                                     "filter", "pattern"};
        if (banned.count(el.name)) return "<" + el.name + "> is not allowed in art files";
        for (const auto& [k, val] : el.attrs) {
            if (k == "href" || k == "xlink:href") return "reference attribute " + k;
            // Applies to every attribute, not just fill. A value such as "url(#a)" passes this
            // step and has its target looked up in the second pass, while "url(other.svg#g)" is
            // refused here.
            if (val.find("data:") != std::string::npos) return "embedded data in " + k;
            if (val.find("url(") != std::string::npos && val.find("url(#") == std::string::npos)
                return "outside url() in " + k;
        }
        if (auto id = el.attrs.find("id"); id != el.attrs.end()) ids.insert(id->second);
        // The platform reads bounding-box gradient coordinates only as percentages: a bare 1
        // would mean one pixel, and the gradient would collapse to a flat colour.
        if ((el.name == "linearGradient" || el.name == "radialGradient") &&
            el.attrs.count("gradientUnits") == 0) {
            for (const char* c : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
                auto a = el.attrs.find(c);
                // Coordinates that are left out are accepted. Of those present "100%" passes and
                // "1" fails; the empty test protects back(), which is undefined on an empty
                // string.
                if (a != el.attrs.end() && (a->second.empty() || a->second.back() != '%'))
                    return std::string("gradient coordinate ") + c + " is not a percentage";
            }
        }
    }
    // Every url(#id) must point at an element of the same file.
    for (const Element& el : els)
        for (const auto& [k, val] : el.attrs)
            for (size_t p = val.find("url(#"); p != std::string::npos; p = val.find("url(#", p + 1)) {
                // In "url(#a)" the match is at 0 and the bracket at 6, so the id starts at 5 and
                // has length 6 - 0 - 5 = 1, giving "a". The id is compared exactly, spaces
                // included.
                auto e = val.find(')', p);
                if (e == std::string::npos) return "unterminated url() in " + k;
                std::string id = val.substr(p + 5, e - p - 5);
                if (ids.count(id) == 0) return "url(#" + id + ") names no element";
            }
    return std::nullopt;
}

// The viewBox width over height of a file that passed CheckSvg.
double ViewBoxAspect(const std::string& text) {
    // Searches the raw text instead of parsing again; 9 is the length of the marker up to and
    // including its opening quote. A viewBox of "0 0 64 32" gives 2.
    std::istringstream in(text.substr(text.find("viewBox=\"") + 9));
    double x, y, w, h;
    in >> x >> y >> w >> h;
    return w / h;
}

// A missing file gives a null value and broken JSON gives a discarded one, without an exception.
// Neither is an object, so the is_object assertion in each test catches both cases.
json LoadManifest() {
    std::ifstream in(ArtDir() / "manifest.json");
    if (!in) return json();
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

} // namespace

// Runs CheckSvg over small documents kept in the code, so the rules are proved without touching
// the art folder.
TEST(ArtSvgCheck, RejectsWhatThePlatformCannotDraw) {
    // Opens a valid root and leaves it open, so each case built on it has to add its own end tag
    // unless the missing tag is the point.
    const std::string head = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)svg";
    struct Case {
        const char* what;
        std::string text;
        bool ok;
    };
    // The raw strings use the delimiter svg because the art text itself contains a bracket
    // followed by a quote, as in url(#a)", which would end a plain raw string early.
    const std::vector<Case> cases = {
        {"plain shapes",
         head + R"svg(<g transform="translate(1 1)"><rect x="0" y="0" width="2" height="2"/></g></svg>)svg",
         true},
        {"local gradient",
         head +
             R"svg(<defs><linearGradient id="a" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0"/></linearGradient></defs>)svg" +
             R"svg(<circle r="3" fill="url(#a)"/></svg>)svg",
         true},
        {"gradient in fractions",
         head +
             R"svg(<defs><linearGradient id="a" x1="0" y1="0" x2="0" y2="1"><stop offset="0"/></linearGradient></defs>)svg" +
             R"svg(<circle r="3" fill="url(#a)"/></svg>)svg",
         false},
        {"gradient in user space",
         head +
             R"svg(<defs><radialGradient id="a" gradientUnits="userSpaceOnUse" cx="5" cy="5" r="5"><stop offset="0"/></radialGradient></defs>)svg" +
             R"svg(<circle r="3" fill="url(#a)"/></svg>)svg",
         true},
        {"gradient that is not there", head + R"svg(<circle r="3" fill="url(#b)"/></svg>)svg", false},
        {"unclosed group", head + "<g><rect width=\"1\" height=\"1\"/></svg>", false},
        {"crossed tags", head + "<g><defs></g></defs></svg>", false},
        {"no viewBox", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)svg", false},
        {"viewBox of three numbers", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4"/>)svg",
         false},
        {"flat viewBox", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 0"/>)svg", false},
        {"no namespace", R"svg(<svg viewBox="0 0 4 4"/>)svg", false},
        {"embedded bitmap", head + R"svg(<image width="4" height="4"/></svg>)svg", false},
        {"font text", head + "<text>hi</text></svg>", false},
        {"outside reference", head + R"svg(<use href="other.svg#x"/></svg>)svg", false},
        {"copy of a shape", head + R"svg(<defs><circle id="c" r="1"/></defs><use href="#c"/></svg>)svg",
         false},
        {"clip path", head + R"svg(<clipPath id="k"><rect width="1" height="1"/></clipPath></svg>)svg",
         false},
        {"outside url", head + R"svg(<rect width="1" height="1" fill="url(other.svg#g)"/></svg>)svg", false},
        {"unquoted attribute", head + "<rect width=1 height=\"1\"/></svg>", false},
        {"duplicate attribute", head + R"svg(<rect width="1" width="2"/></svg>)svg", false},
        {"two roots", head + "</svg>" + head + "</svg>", false},
        {"root is not svg", R"svg(<g xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 4"/>)svg", false},
    };
    for (const Case& c : cases) {
        auto err = CheckSvg(c.text);
        // Compares only whether the text was accepted, not which rule refused it. The reason is
        // added to the message, so a valid case that gets refused shows why.
        EXPECT_EQ(!err.has_value(), c.ok) << c.what << (err ? ": " + *err : std::string());
    }
}

// Assertions guard whatever the following lines read and end the test at the first failure.
// Expectations only record a problem, so the remaining sprites are still checked.
TEST(ArtManifest, EveryEntryNamesAUsableSvg) {
    json m = LoadManifest();
    ASSERT_TRUE(m.is_object()) << "manifest.json is missing or not valid JSON in " << ArtDir();
    ASSERT_TRUE(m.contains("sprites") && m["sprites"].is_object());
    ASSERT_FALSE(m["sprites"].empty());
    for (const auto& [name, e] : m["sprites"].items()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(e.is_object());
        ASSERT_TRUE(e.contains("file") && e["file"].is_string());
        const std::string file = e["file"];
        EXPECT_EQ(file, name + ".svg") << "a sprite's file carries its name";
        // Checked before reading, because ReadText would turn a missing file into empty text and a
        // misleading XML error.
        ASSERT_TRUE(fs::is_regular_file(ArtDir() / file)) << file << " does not exist";
        auto err = CheckSvg(ReadText(ArtDir() / file));
        EXPECT_FALSE(err.has_value()) << file << ": " << err.value_or("");
        ASSERT_TRUE(e.contains("space") && e["space"].is_string());
        EXPECT_TRUE(e["space"] == "world" || e["space"] == "ui") << e["space"];
        ASSERT_TRUE(e.contains("size") && e["size"].is_array() && e["size"].size() == 2);
        for (const auto& v : e["size"])
            EXPECT_TRUE(v.is_number() && v.get<double>() > 0) << v;
        // The picture is scaled to its size: a size of another shape would squash it.
        if (!err && e["size"][0].is_number() && e["size"][1].is_number() && e["size"][1].get<double>() > 0) {
            const double ratio = e["size"][0].get<double>() / e["size"][1].get<double>();
            // Compares the two shapes relative to each other with one percent of tolerance. A size
            // of 2 by 1 with a viewBox of 100 by 50 gives 2 / 2 = 1 and passes; with 100 by 51 it
            // gives 1.02 and fails.
            EXPECT_NEAR(ratio / ViewBoxAspect(ReadText(ArtDir() / file)), 1.0, 0.01)
                << "size and viewBox differ in shape";
        }
        ASSERT_TRUE(e.contains("pivot") && e["pivot"].is_array() && e["pivot"].size() == 2);
        // The pivot is a fraction of the picture on each axis, with both ends allowed, so it does
        // not change with the size.
        for (const auto& v : e["pivot"])
            EXPECT_TRUE(v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1) << v;
    }
}

TEST(ArtManifest, EveryArtFileIsListed) {
    json m = LoadManifest();
    ASSERT_TRUE(m.is_object() && m.contains("sprites"));
    std::set<std::string> listed;
    // Gathers the file field, not the sprite name. An entry without that field adds an empty
    // string, which matches no file.
    for (const auto& [name, e] : m["sprites"].items())
        listed.insert(e.value("file", ""));
    // Besides the pictures the folder holds only its manifest and its two notes.
    const std::set<std::string> notes = {"manifest.json", "README.md", "palette.md"};
    // The iterator does not descend into subfolders. A subfolder is itself an entry that neither
    // set names, so it fails the check too.
    for (const auto& entry : fs::directory_iterator(ArtDir())) {
        const std::string f = entry.path().filename().string();
        if (notes.count(f)) continue;
        EXPECT_TRUE(listed.count(f)) << f << " is in content/art but not in the manifest";
    }
}

TEST(ArtManifest, LookTablesNameListedSprites) {
    json m = LoadManifest();
    ASSERT_TRUE(m.is_object() && m.contains("sprites"));
    const json& sprites = m["sprites"];
    // The type is tested first because get throws on a value that is not a string. Null therefore
    // counts as unknown, which the lookups below use for missing keys.
    auto known = [&](const json& n) { return n.is_string() && sprites.contains(n.get<std::string>()); };

    // The inline text icons the game's strings ask for: the coin and the buff mark.
    ASSERT_TRUE(m.contains("inlineSprites"));
    // These two must exist: a missing key yields null and fails. The loop after it checks whatever
    // else the table holds.
    for (const char* idx : {"9", "17"}) {
        EXPECT_TRUE(known(m["inlineSprites"].value(idx, json()))) << idx;
    }
    for (const auto& [idx, n] : m["inlineSprites"].items()) {
        EXPECT_TRUE(known(n)) << idx;
    }

    // Both sides, every class, a body list of at least one part.
    ASSERT_TRUE(m.contains("unitBodies"));
    for (const char* side : {"player", "enemy"})
        for (const char* cls : {"tank", "archer", "healer"}) {
            SCOPED_TRACE(std::string(side) + " " + cls);
            // Indexing this non-const json adds a null for a missing side or class, so a gap in
            // the table ends in the assertion below.
            const json& parts = m["unitBodies"][side][cls];
            ASSERT_TRUE(parts.is_array() && !parts.empty());
            for (const auto& n : parts) {
                EXPECT_TRUE(known(n)) << n;
            }
        }

    // One upgrade look per god type, every list non-empty and of listed sprites.
    ASSERT_TRUE(m.contains("unitUpgrades") && m["unitUpgrades"].is_array());
    std::set<int> gods;
    for (const auto& rec : m["unitUpgrades"]) {
        // A record without a god reads as -1, which the comparison of the whole set at the end
        // refuses.
        const int god = rec.value("myGod", -1);
        SCOPED_TRACE("god " + std::to_string(god));
        EXPECT_TRUE(gods.insert(god).second) << "two looks for one god";
        for (const char* list : {"myHelmets", "myTankWeapons", "myArcherWeapons", "myHealerWeapons"}) {
            ASSERT_TRUE(rec.contains(list) && rec[list].is_array() && !rec[list].empty()) << list;
            for (const auto& n : rec[list])
                EXPECT_TRUE(known(n)) << list << " " << n;
        }
        // Armour is a single name per class where the helmets and weapons are lists. A missing one
        // becomes null and fails.
        for (const char* one : {"myTankArmour", "myArcherArmour", "myHealerArmour"})
            EXPECT_TRUE(known(rec.value(one, json()))) << one;
    }
    // An exact match, so a god without a look fails just as a look for an unknown god does.
    EXPECT_EQ(gods, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));

    // Lists the scene picks from. Those read by position must have one entry per value: god
    // type (0 to 6), god type - 1, reward kind, bottom bar button, god card kind. Size 0: any
    // non-empty list. Null marks a god with no entry.
    const std::vector<std::pair<const char*, size_t>> tables = {
        {"godBodies", 7},     {"godHeads", 7},    {"cardBackgrounds", 7}, {"meteorites", 7},
        {"infoBarTops", 6},   {"rewardIcons", 8}, {"bottomBarIcons", 5},  {"godCardBackgrounds", 2},
        {"islandGrounds", 0}, {"flagIcons", 0},   {"robotFlagIcons", 0},  {"levelBackgrounds", 0},
    };
    for (const auto& [table, size] : tables) {
        SCOPED_TRACE(table);
        ASSERT_TRUE(m.contains(table) && m[table].is_array() && !m[table].empty());
        // A table read by god type - 1 covers types 1 to 6 at indexes 0 to 5, hence the 6 for
        // infoBarTops, while one read by god type itself needs 7.
        if (size != 0) {
            EXPECT_EQ(m[table].size(), size);
        }
        // Null is accepted in these tables so that the entries after it keep their positions.
        for (const auto& n : m[table]) {
            EXPECT_TRUE(n.is_null() || known(n)) << n;
        }
    }
    EXPECT_TRUE(known(m.value("startIslandGround", json())));
}
