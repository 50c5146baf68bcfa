/*
 * Feeds property-list text to a parser and checks both the values read back and the input it
 * refuses. Parsing gives a root that tests false on failure; values are then read by key, with a
 * fallback for a key that is absent or holds another kind. Pairs and rectangles stay plain strings
 * in the tree, and turning them into floats is a separate step that can fail on its own.
 */
#include <gtest/gtest.h>

#include "Plist.h"

namespace eng {
namespace {

TEST(Plist, ReadsEveryValueKindAndNesting) {
    const auto root = plist::parse(R"(<?xml version="1.0"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
  <key>name</key><string>star</string>
  <key>count</key><integer>42</integer>
  <key>scale</key><real>-0.25</real>
  <key>on</key><true/>
  <key>off</key><false/>
  <key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{1,2},{3,4}}</string></dict></dict>
  <key>list</key><array><integer>1</integer><string>two</string></array>
  <key>blob</key><data>aGk=</data>
</dict></plist>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->string("name"), "star");
    EXPECT_EQ(root->number("count"), 42.0);
    EXPECT_EQ(root->number("scale"), -0.25);
    EXPECT_TRUE(root->boolean("on"));
    // The fallback is true, so a false answer has to come from the stored element and not from a
    // failed lookup.
    EXPECT_FALSE(root->boolean("off", true));
    // Data elements come back as their base64 text, not decoded.
    EXPECT_EQ(root->string("blob"), "aGk=");
    const PlistValue* frame = root->find("frames")->find("a.png");
    ASSERT_TRUE(frame);
    float x, y, w, h;
    ASSERT_TRUE(plist::parseRect(frame->string("frame"), x, y, w, h));
    EXPECT_EQ((std::vector<float>{x, y, w, h}), (std::vector<float>{1, 2, 3, 4}));
    ASSERT_EQ(root->find("list")->array().size(), 2u);
    EXPECT_EQ(root->find("list")->array()[1].asString(), "two");
}

TEST(Plist, WrongTypesAndMissingKeysGiveTheFallback) {
    const auto root = plist::parse(
        "<plist><dict><key>s</key><string>abc</string><key>n</key><string>2.5</string>"
        "<key>d</key><dict/></dict></plist>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->number("s", 7.0), 7.0);
    EXPECT_EQ(root->number("n"), 2.5);  // numbers written as strings still read
    EXPECT_EQ(root->number("absent", 3.0), 3.0);
    EXPECT_EQ(root->string("d", "none"), "none");
    // Asking a string for a child gives null, and asking it for its dictionary gives an empty one.
    // The null still has to be checked before a further lookup.
    EXPECT_EQ(root->find("s")->find("x"), nullptr);
    EXPECT_TRUE(root->find("s")->dict().empty());
}

TEST(Plist, MalformedInputIsRefusedWithAReason) {
    for (const char* text : {
             "",
             "<plist><dict><key>a</key></dict></plist>",                  // key without value
             "<plist><dict><string>x</string></dict></plist>",            // value without key
             "<plist><dict><key>a</key><real>abc</real></dict></plist>",  // not a number
             "<plist><dict><key>a</key><thing/></dict></plist>",          // unknown element
             "<plist><dict><key>a</key><string>x</string></dict>",        // cut short
             "<plist><integer>8e86</integer></plist>",                    // beyond long long
             "<plist><integer>nan</integer></plist>",
         }) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(plist::parse(text, &error));
        EXPECT_FALSE(error.empty());
    }
    // Every array opened is closed again, so unlike the cut-short case above this text is
    // balanced; what it tries is the depth.
    std::string deep = "<plist>";
    for (int i = 0; i < 200; ++i) deep += "<array>";
    for (int i = 0; i < 200; ++i) deep += "</array>";
    EXPECT_FALSE(plist::parse(deep + "</plist>"));
}

TEST(Plist, PairsAndRectsFromSheetText) {
    float a, b, x, y, w, h;
    EXPECT_TRUE(plist::parsePair("{ -3.5, 4 }", a, b));
    EXPECT_EQ(a, -3.5f);
    EXPECT_EQ(b, 4.f);
    EXPECT_FALSE(plist::parsePair("{1}", a, b));
    EXPECT_FALSE(plist::parsePair("{1,2,3}", a, b));
    EXPECT_FALSE(plist::parsePair("{a,b}", a, b));
    // The second pair has one number, so the whole rectangle is refused although the first pair is
    // good.
    EXPECT_FALSE(plist::parseRect("{{1,2},{3}}", x, y, w, h));
}

}  // namespace
}  // namespace eng
