// Sprites, sheets and pictures: both sheet formats with rotated and trimmed
// frames (checked by the pixels they draw), flipping, missing pictures, the
// texture cache and the search roots.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "CountingRenderer.h"
#include "HeadlessScreen.h"
#include "RecordingObserver.h"
#include "engine/Canvas.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

namespace eng {
namespace {

using test::Rgba;

// A 4 x 2 picture (rows from the top), every pixel its own opaque colour.
Rgba pictureColour(int col, int row) {
    // Red and blue change with the column and green with the row, so a mirrored, turned or shifted
    // picture cannot pass for the right one. Column 3, row 1 gives 190, 130, 80. The sums fit a
    // byte for the 4 x 2 picture, but from column 5 on red would overflow (40 + 250 = 290).
    return {uint8_t(40 + col * 50), uint8_t(30 + row * 100), uint8_t(200 - col * 40), 255};
}
constexpr int kPicW = 4, kPicH = 2;

// The sheet's texture, 16 x 16: the picture upright at (0,0), turned clockwise
// at (8,0) (so 2 wide and 4 tall), and a 2 x 2 trimmed patch at (0,8).
std::vector<uint8_t> sheetPixels() {
    // Everything not put below stays zero, so a frame that reads beside its own texels shows up as
    // a wrong or missing colour.
    std::vector<uint8_t> px(16 * 16 * 4, 0);
    auto put = [&px](int x, int y, Rgba c) {
        uint8_t* p = &px[(size_t(y) * 16 + x) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    };
    for (int r = 0; r < kPicH; ++r) {
        for (int c = 0; c < kPicW; ++c) {
            put(c, r, pictureColour(c, r));
            // A clockwise turn makes the picture's row pick the texture column, counted from the
            // right, and its column pick the texture row. The top-left pixel (0,0) lands at (9,0),
            // the bottom-left (0,1) at (8,0) and the top-right (3,0) at (9,3).
            put(8 + (kPicH - 1 - r), c, pictureColour(c, r));
        }
    }
    for (int y = 8; y < 10; ++y)
        for (int x = 0; x < 2; ++x) put(x, y, {255, 255, 0, 255});
    return px;
}

// The turned frame gives its size as 4 x 2, as it is before turning, although it covers 2 x 4
// texels of the sheet. The offset counts up while sourceColorRect counts down: the trimmed rect
// {3,3},{2,2} has its centre at (4,4), one right of and one below the centre (3,3) of the 6 x 6
// source, hence {1,-1}.
const char* kFormat2 = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>f2/upright.png</key><dict>
    <key>frame</key><string>{{0,0},{4,2}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{0,0},{4,2}}</string>
    <key>sourceSize</key><string>{4,2}</string>
  </dict>
  <key>f2/turned.png</key><dict>
    <key>frame</key><string>{{8,0},{4,2}}</string>
    <key>offset</key><string>{0,0}</string>
    <key>rotated</key><true/>
    <key>sourceColorRect</key><string>{{0,0},{4,2}}</string>
    <key>sourceSize</key><string>{4,2}</string>
  </dict>
  <key>f2/trimmed.png</key><dict>
    <key>frame</key><string>{{0,8},{2,2}}</string>
    <key>offset</key><string>{1,-1}</string>
    <key>rotated</key><false/>
    <key>sourceColorRect</key><string>{{3,3},{2,2}}</string>
    <key>sourceSize</key><string>{6,6}</string>
  </dict>
</dict>
<key>metadata</key><dict>
  <key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.png</string>
  <key>size</key><string>{16,16}</string>
</dict>
</dict></plist>)";

// The same three frames under the other format's keys. The names start with f3/ instead of f2/, so
// both sheets can be in the frame cache together and a test can compare them.
const char* kFormat3 = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>f3/upright.png</key><dict>
    <key>textureRect</key><string>{{0,0},{4,2}}</string>
    <key>spriteOffset</key><string>{0,0}</string>
    <key>textureRotated</key><false/>
    <key>spriteSize</key><string>{4,2}</string>
    <key>spriteSourceSize</key><string>{4,2}</string>
  </dict>
  <key>f3/turned.png</key><dict>
    <key>textureRect</key><string>{{8,0},{4,2}}</string>
    <key>spriteOffset</key><string>{0,0}</string>
    <key>textureRotated</key><true/>
    <key>spriteSize</key><string>{4,2}</string>
    <key>spriteSourceSize</key><string>{4,2}</string>
  </dict>
  <key>f3/trimmed.png</key><dict>
    <key>textureRect</key><string>{{0,8},{2,2}}</string>
    <key>spriteOffset</key><string>{1,-1}</string>
    <key>textureRotated</key><false/>
    <key>spriteSize</key><string>{2,2}</string>
    <key>spriteSourceSize</key><string>{6,6}</string>
  </dict>
</dict>
<key>metadata</key><dict>
  <key>format</key><integer>3</integer>
  <key>textureFileName</key><string>sheet.png</string>
</dict>
</dict></plist>)";

// The directory is made once for the suite and the sheets are added before each test. Files a test
// writes stay there for the tests after it, so each test needs file names of its own; the texture
// cache also remembers names, failed ones included.
class SpriteTest : public test::HeadlessScreenTest {
protected:
    static void SetUpTestSuite() {
        test::HeadlessScreenTest::SetUpTestSuite();
        dir_ = std::make_unique<test::TempDir>("ovf-sprites");
        std::filesystem::create_directories(dir_->file("sheets"));
        ASSERT_TRUE(test::writePng(dir_->file("sheets/sheet.png"), 16, 16, sheetPixels()));
        // Each stream is a temporary that closes at the end of its statement, so the file is
        // complete before anything reads it.
        std::ofstream(dir_->file("sheets/format2.plist")) << kFormat2;
        std::ofstream(dir_->file("sheets/format3.plist")) << kFormat3;
        std::ofstream(dir_->file("sheets/broken.png")) << "not a picture";
        FileUtils::getInstance().setSearchRoots({dir_->path()});
    }
    static void TearDownTestSuite() {
        // The search roots and both caches are singletons that outlive the suite. They are emptied
        // here, before the directory object and the base class's screen go, so that no later suite
        // finds these pictures or roots.
        FileUtils::getInstance().setSearchRoots({});
        SpriteFrameCache::getInstance().removeAll();
        TextureCache::getInstance().removeAll();
        dir_.reset();
        test::HeadlessScreenTest::TearDownTestSuite();
    }
    void SetUp() override {
        test::HeadlessScreenTest::SetUp();
        ASSERT_TRUE(
            SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/format2.plist"));
        ASSERT_TRUE(
            SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/format3.plist"));
    }

    // Draws the sprite 11 times enlarged with its bottom-left at (100, 100) and
    // reads back the colour at the centre of each of its picture's pixels (an odd
    // factor puts a screen pixel's centre on each texel's centre, where
    // filtering gives the texel's own colour).
    std::vector<Rgba> drawnPixels(Sprite& s, int cols, int rows) {
        auto canvas = Canvas::create(640, 960);
        // The anchor, position and scale set here stay on the caller's sprite after the call. The
        // flipping test relies on that when it checks the bounding box.
        s.setAnchorPoint({0, 0});
        s.setPosition(100, 100);
        s.setScale(11.f);
        canvas->drawNode(s);
        std::vector<uint8_t> px;
        EXPECT_TRUE(canvas->readPixels(px));
        std::vector<Rgba> out;
        // Picture rows count from the top but scene y counts up, and the pixels read back start
        // with the top row of 960. With two rows, row 0 and column 1 are read at x = 100 + 11 + 5
        // = 116 and y = 959 - (100 + 11 + 5) = 843.
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                out.push_back(test::pixelAt(px, 640, 100 + c * 11 + 5,
                                            959 - (100 + (rows - 1 - r) * 11 + 5)));
        return out;
    }

    // Static because the suite's set-up and tear-down are static; it is null outside the span
    // between them.
    static inline std::unique_ptr<test::TempDir> dir_;
};

TEST_F(SpriteTest, BothSheetFormatsDrawUprightAndTurnedFramesTheSame) {
    // Filled row by row from the top, the same order in which drawnPixels returns its colours, so
    // that whole vectors can be compared.
    std::vector<Rgba> want;
    for (int r = 0; r < kPicH; ++r)
        for (int c = 0; c < kPicW; ++c) want.push_back(pictureColour(c, r));
    for (const char* name :
         {"f2/upright.png", "f2/turned.png", "f3/upright.png", "f3/turned.png"}) {
        auto s = Sprite::createWithSpriteFrameName(name);
        EXPECT_EQ(s->getPicture(), name);
        EXPECT_EQ(s->getContentSize(), Size(kPicW, kPicH)) << name;
        EXPECT_EQ(drawnPixels(*s, kPicW, kPicH), want) << name;
    }
    auto turned = SpriteFrameCache::getInstance().getSpriteFrameByName("f3/turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->rotated);
    // The rect keeps the size before turning, 4 x 2; code that reads texels has to swap width and
    // height when rotated is set.
    EXPECT_EQ(turned->rect, Rect(8, 0, 4, 2));
}

TEST_F(SpriteTest, TrimmedFramesKeepTheirOriginalSizeAndSitAtTheirOffset) {
    for (const char* name : {"f2/trimmed.png", "f3/trimmed.png"}) {
        auto s = Sprite::createWithSpriteFrameName(name);
        EXPECT_EQ(s->getContentSize(), Size(6, 6)) << name;
        // Vertex 0 is the bottom-left corner and vertex 3 the top-right one. With the identity
        // transform they are in the sprite's own units, where the full 6 x 6 box starts at (0,0).
        Vertex quad[4];
        s->quadVertices(Affine::identity(), quad);
        // (6 - 2) / 2 + 1 = 3 across, (6 - 2) / 2 - 1 = 1 up.
        EXPECT_EQ(quad[0].pos, Vec2(3, 1)) << name;
        EXPECT_EQ(quad[3].pos, Vec2(5, 3)) << name;
        const auto px = drawnPixels(*s, 6, 6);
        // Rows from the top: the patch covers rows 3-4 (y 1 to 3) and columns 3-4.
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c) {
                // Rows count down while y counts up: y from 1 to 3 in a box 6 high is rows 6 - 3 =
                // 3 to 6 - 1 - 1 = 4.
                const bool inPatch = (r == 3 || r == 4) && (c == 3 || c == 4);
                const Rgba want = inPatch ? Rgba{255, 255, 0, 255} : Rgba{};
                EXPECT_EQ(px[r * 6 + c], want) << name << " row " << r << " col " << c;
            }
        }
    }
}

TEST_F(SpriteTest, FlippingMirrorsThePictureNotTheBox) {
    // The turned frame is the harder one to flip: its picture's x runs along the texture's y, so a
    // flip applied to the texture's axes would mirror the wrong way.
    auto s = Sprite::createWithSpriteFrameName("f2/turned.png");
    s->setFlipX(true);
    const auto flippedX = drawnPixels(*s, kPicW, kPicH);
    // Taken back before the vertical flip, as both together would give a half turn.
    s->setFlipX(false);
    s->setFlipY(true);
    const auto flippedY = drawnPixels(*s, kPicW, kPicH);
    for (int r = 0; r < kPicH; ++r) {
        for (int c = 0; c < kPicW; ++c) {
            EXPECT_EQ(flippedX[r * kPicW + c], pictureColour(kPicW - 1 - c, r));
            EXPECT_EQ(flippedY[r * kPicW + c], pictureColour(c, kPicH - 1 - r));
        }
    }
    // The corner and the factor 11 are left over from drawnPixels: 4 * 11 = 44 wide and 2 * 11 =
    // 22 high.
    EXPECT_EQ(s->boundingBox(), Rect(100, 100, 44, 22));
}

TEST_F(SpriteTest, PicturesChangeAtRuntimeAndKeepTheNameAsGiven) {
    auto s = Sprite::create("sheets/sheet.png");
    EXPECT_EQ(s->getPicture(), "sheets/sheet.png");
    EXPECT_EQ(s->getContentSize(), Size(16, 16));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setSpriteFrame("f3/trimmed.png");
    EXPECT_EQ(s->getPicture(), "f3/trimmed.png");
    EXPECT_EQ(s->getContentSize(), Size(6, 6));
    // The frame is handed back as an object, without its name, so the name that getPicture gives
    // afterwards has to come from the frame. Setting the whole sheet in between makes sure the
    // last two checks see a real change.
    auto frame = s->getSpriteFrame();
    s->setTexture("sheets/sheet.png");
    s->setSpriteFrame(frame);
    EXPECT_EQ(s->getPicture(), "f3/trimmed.png");
    EXPECT_EQ(s->getContentSize(), Size(6, 6));
}

TEST_F(SpriteTest, MissingOrBrokenPicturesGiveEmptySpritesAndOneLogLine) {
    test::RecordingObserver observer;
    struct Case {
        const char* name;
        // Deferred, so that the sprite is made after the log has been cleared and its one line is
        // counted for the right case.
        std::function<std::shared_ptr<Sprite>()> make;
        const char* picture;
    };
    const Case cases[] = {
        {"missing file", [] { return Sprite::create("nowhere/none.png"); }, "nowhere/none.png"},
        {"broken file", [] { return Sprite::create("sheets/broken.png"); }, "sheets/broken.png"},
        {"unknown frame", [] { return Sprite::createWithSpriteFrameName("no-such-frame"); },
         "no-such-frame"},
    };
    for (const auto& c : cases) {
        observer.logs.clear();
        auto s = c.make();
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(s->getContentSize(), Size(0, 0)) << c.name;
        EXPECT_EQ(s->getPicture(), c.picture) << c.name;
        EXPECT_EQ(observer.logs.size(), 1u) << c.name;
        // A new renderer for each case starts its count afresh; an empty sprite must be visited
        // without trouble and draw nothing.
        test::CountingRenderer r;
        s->visit(r, Affine::identity());
        EXPECT_EQ(r.drawCallCount(), 0) << c.name;
    }
    observer.logs.clear();
    Sprite::create("nowhere/none.png");  // the cache remembers the failure
    EXPECT_TRUE(observer.logs.empty());
    EXPECT_FALSE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/none.plist"));
}

// A 64 x 64 JPEG of one colour, as a file's bytes.
std::vector<uint8_t> jpegBytes() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 120, 40, 255));
    // A memory stream cannot grow its buffer, so this has to be large enough beforehand. The raw
    // pixels are 64 * 64 * 4 = 16 KiB, and one flat colour packs to far less.
    std::vector<uint8_t> bytes(64 * 1024);
    SDL_RWops* rw = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    // The 0 leaves the stream open, because its position afterwards is the length of the file and
    // has to be read before closing. Closing a memory stream does not free the vector's bytes.
    IMG_SaveJPG_RW(surface, rw, 0, 90);
    bytes.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(surface);
    return bytes;
}

void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
    // Binary mode keeps bytes that look like line ends from being translated on some platforms.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(SpriteTest, AJpegCutShortWillNotLoadLikeAnyBrokenPicture) {
    const std::vector<uint8_t> whole = jpegBytes();
    ASSERT_GT(whole.size(), 200u);
    std::vector<uint8_t> padded = whole;
    padded.insert(padded.end(), 100, 0);  // some writers pad after the end marker
    writeBytes(dir_->file("sheets/whole.jpg"), whole);
    writeBytes(dir_->file("sheets/padded.jpg"), padded);
    // A JPEG ends in a two-byte end marker, so losing 40 bytes takes that and the last of the
    // picture data but leaves the header whole.
    writeBytes(dir_->file("sheets/cut.jpg"), {whole.begin(), whole.end() - 40});

    EXPECT_NE(TextureCache::getInstance().addImage("sheets/whole.jpg"), nullptr);
    // The padded file must load, so a check for a complete file cannot insist that the end marker
    // is the very last thing in it.
    EXPECT_NE(TextureCache::getInstance().addImage("sheets/padded.jpg"), nullptr);
    test::RecordingObserver observer;
    // The decoder would fill what is missing with grey and say nothing.
    auto cut = Sprite::create("sheets/cut.jpg");
    EXPECT_EQ(cut->getContentSize(), Size(0, 0));
    ASSERT_EQ(observer.logs.size(), 1u);
    EXPECT_NE(observer.logs[0].find("sheets/cut.jpg"), std::string::npos) << observer.logs[0];
    test::CountingRenderer r;
    cut->visit(r, Affine::identity());
    EXPECT_EQ(r.drawCallCount(), 0);
}

// A 2 x 2 palette picture with a transparency chunk, as a PNG quantiser writes it.
std::vector<uint8_t> palettePngBytes() {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A PNG chunk is the data's length, a four-letter type, the data and a checksum, with numbers
    // stored high byte first. The checksum covers type and data but not the length, hence the
    // separate typed vector.
    auto chunk = [&](const char* type, std::vector<uint8_t> data) {
        const uint32_t n = uint32_t(data.size());
        for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(n >> shift));
        std::vector<uint8_t> typed(type, type + 4);
        typed.insert(typed.end(), data.begin(), data.end());
        out.insert(out.end(), typed.begin(), typed.end());
        const uLong crc = crc32(0, typed.data(), uInt(typed.size()));
        for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(crc >> shift));
    };
    chunk("IHDR", {0, 0, 0, 2, 0, 0, 0, 2, 8, 3, 0, 0, 0});
    chunk("PLTE", {255, 0, 0, 0, 0, 255, 0, 255, 0, 9, 9, 9, 40, 40, 40, 80, 80, 80});
    chunk("tRNS", {255, 128, 255, 255, 255, 0});
    // Each row starts with a filter byte, 0 for none, followed by one palette index per pixel: 0
    // and 1, then 2 and 3.
    const uint8_t rows[] = {0, 0, 1, 0, 2, 3};
    std::vector<uint8_t> packed(64);
    // Goes in as the room available and comes back as the bytes used; the vector is then cut to
    // it, so that the chunk's length is right.
    uLongf packedSize = uLongf(packed.size());
    compress(packed.data(), &packedSize, rows, sizeof rows);
    packed.resize(packedSize);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

TEST_F(SpriteTest, APngCutShortWillNotLoadAnywhereInIt) {
    const std::vector<uint8_t> whole = palettePngBytes();
    writeBytes(dir_->file("sheets/whole.png"), whole);
    std::vector<uint8_t> padded = whole;
    padded.insert(padded.end(), 16, 0);
    writeBytes(dir_->file("sheets/padded.png"), padded);
    EXPECT_NE(TextureCache::getInstance().addImage("sheets/whole.png"), nullptr);
    EXPECT_NE(TextureCache::getInstance().addImage("sheets/padded.png"), nullptr);
    // Cut in the transparency chunk (the decoder used to spin there for ever),
    // in the picture data, and just before the end chunk.
    const size_t tRNS = 8 + 25 + 30 + 4;
    // The offset is that of the chunk's type: 8 for the signature, 12 + 13 for the header chunk,
    // 12 + 18 for the palette and 4 for the length, 67 in all. Keeping 73 bytes leaves two of the
    // six data bytes, 79 stops inside the checksum, and taking off 12 removes exactly the empty
    // end chunk.
    for (size_t keep : {tRNS + 6, tRNS + 12, whole.size() - 20, whole.size() - 12}) {
        SCOPED_TRACE(keep);
        // The length makes each name new. The cache remembers a failed name, so a repeated one
        // would log nothing and fail the count below.
        const std::string name = "sheets/cut" + std::to_string(keep) + ".png";
        writeBytes(dir_->file(name), {whole.begin(), whole.begin() + long(keep)});
        test::RecordingObserver observer;
        auto cut = Sprite::create(name);
        EXPECT_EQ(cut->getContentSize(), Size(0, 0));
        ASSERT_EQ(observer.logs.size(), 1u);
        EXPECT_NE(observer.logs[0].find("PNG data ends early"), std::string::npos) << observer.logs[0];
    }
}

TEST_F(SpriteTest, ASheetThatWillNotLoadAndItsFramesAreNamedOnceHoweverOftenAskedFor) {
    std::ofstream(dir_->file("sheets/notxml.plist")) << "<plist><dict><key>frames";
    test::RecordingObserver observer;
    // Nine requests, three of each kind, may log three lines in all, in the order of the first
    // round. The return value must stay false on the silent repeats too.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(
            SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/gone-sheet.plist"));
        EXPECT_FALSE(
            SpriteFrameCache::getInstance().addSpriteFramesWithFile("sheets/notxml.plist"));
        auto s = Sprite::createWithSpriteFrameName("gone-sheet/frame0001.png");
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
    }
    ASSERT_EQ(observer.logs.size(), 3u);
    EXPECT_NE(observer.logs[0].find("sheets/gone-sheet.plist"), std::string::npos);
    EXPECT_NE(observer.logs[1].find("sheets/notxml.plist"), std::string::npos);
    EXPECT_NE(observer.logs[2].find("gone-sheet/frame0001.png"), std::string::npos);
}

TEST_F(SpriteTest, UntexturedSpritesTakeTheirSizeFromTheTextureRect) {
    auto marker = Sprite::createEmpty();
    marker->setTextureRect({0, 0, 50, 30});
    marker->setPosition(100, 100);
    EXPECT_EQ(marker->getContentSize(), Size(50, 30));
    // The default anchor is the middle: 100 - 50 / 2 = 75 and 100 - 30 / 2 = 85.
    EXPECT_EQ(marker->boundingBox(), Rect(75, 85, 50, 30));
    EXPECT_EQ(marker->getPicture(), "");
}

TEST_F(SpriteTest, PicturesLoadPremultipliedOnceFromTheFirstRootThatHasThem) {
    test::TempDir art("ovf-art");
    std::filesystem::create_directories(art.file("sheets"));
    // Same path under two roots; the earlier root wins.
    ASSERT_TRUE(test::writePng(art.file("sheets/dup.png"), 1, 1, {200, 100, 50, 128}));
    ASSERT_TRUE(test::writePng(dir_->file("sheets/dup.png"), 2, 2, std::vector<uint8_t>(16, 255)));
    FileUtils::getInstance().setSearchRoots({art.path(), dir_->path()});
    auto tex = TextureCache::getInstance().addImage("sheets/dup.png");
    // Put back before the first check on the texture, since a failing ASSERT returns at once and
    // would leave the extra root set for later tests.
    FileUtils::getInstance().setSearchRoots({dir_->path()});
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 1);
    // Colour times alpha: 200 * 128 / 255 is about 100, 100 gives 50 and 50 gives 25.
    EXPECT_TRUE(test::near(test::pixelAt(tex->pixels(), 1, 0, 0), {100, 50, 25, 128}));
    // Only the 2 x 2 file can be found under the roots now set, so getting the same texture shows
    // that the cache answered by name without looking at the disk.
    EXPECT_EQ(TextureCache::getInstance().addImage("sheets/dup.png"), tex);
    EXPECT_EQ(tex->path(), "sheets/dup.png");
}

}  // namespace
}  // namespace eng
