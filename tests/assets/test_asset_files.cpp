// Every file the game reads from assets/ is there, decodes with the libraries the game uses, and has
// the size the layouts were drawn for; the stage tables read back through the game's own reader.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Plist.h"
#include "engine/Texture.h"
#include "engine/sdl/SoundFiles.h"
#include "engine/sdl/TextureUpload.h"
#include "persist/StageTableFormat.h"

namespace {

const std::string kAssets = ORVANTA_TEST_ASSETS;

std::string assetPath(const std::string& name)
{
    return kAssets + "/" + name;
}

std::string readText(const std::string& path)
{
    // Binary mode keeps the line ends as stored, which the check on the final newline relies on. A
    // file that can't be opened gives an empty string, so callers must test for that.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name is relative to the assets folder and serves for both picture sets, since the 1x set
// repeats the same names.
struct Picture {
    std::string name;
    int width = 0; // pixels; 0 where no layout depends on the size
    int height = 0;
};

// Sizes in pixels: two per point of the 480 x 800 design screen.
std::vector<Picture> pictures()
{
    // This list drives both the size test and the 1x comparison. A picture added to the 1x folder
    // must be named here too, or the comparison reports it as having no 2x picture.
    std::vector<Picture> list = {
        {"card/card.webp", 128, 180},
        {"game/game_bg_emptycell.webp", 128, 180},
        {"game/game_bg_emptycell_ace.webp"},
        {"game/game_bg_emptycell_refresh.webp"},
        {"game/game_bg_lvset.webp", 600, 180},
        {"game/game_btn_autocomplete.webp"},
        {"game/game_btn_hint.webp", 176, 100},
        {"game/game_btn_item.webp", 176, 100},
        {"game/game_btn_pause.webp", 80, 80},
        {"game/game_btn_undo.webp", 176, 100},
        {"game/game_img_colon.webp", 24, 56},
        {"game/game_img_comma.webp", 20, 56},
        {"game/game_img_disstar1.webp"},
        {"game/game_img_disstar2.webp"},
        {"game/game_img_disstar3.webp"},
        {"game/game_img_enstar1.webp"},
        {"game/game_img_enstar2.webp"},
        {"game/game_img_enstar3.webp"},
        {"game/game_img_gauge.webp"},
        {"game/game_img_gaugebg.webp", 544, 32},
        {"game/game_img_getcondition.webp"},
        {"game/game_img_hintbg.webp"},
        {"game/game_img_itemcooltime.webp"},
        {"game/game_img_itemget.webp"},
        {"game/game_img_lineup.webp"},
        {"game/game_img_loading.webp"},
        {"game/game_img_multigauge.webp"},
        {"game/game_img_multigaugebg.webp"},
        {"game/game_img_shineeffect.webp"},
        {"game/game_img_star.webp", 120, 120},
        {"game/game_img_topbarbg.webp", 960, 104},
        {"game/game_text_back.webp"},
        {"game/game_text_free.webp"},
        {"game/game_text_move.webp"},
        {"game/game_text_stage.webp"},
        {"game/game_text_time.webp"},
        {"game/gamepause_btn_menu.webp", 440, 112},
        {"game/gamepause_btn_newgame.webp", 440, 112},
        {"game/gamepause_btn_retry.webp", 440, 112},
        {"game/gamepause_btn_stageselect.webp", 440, 112},
        {"global/cross_close.webp"},
        {"global/global_bg_freecell.webp", 960, 1600},
        {"global/global_bg_solitaire.webp", 960, 1600},
        {"global/global_bg_spider.webp", 960, 1600},
        {"global/global_btn_back.webp"},
        {"global/global_btn_close.webp"},
        {"global/global_btn_smallno.webp", 260, 112},
        {"global/global_btn_smallok.webp", 260, 112},
        {"global/global_btn_smallyes.webp", 260, 112},
        {"global/global_popup_bg.webp", 96, 96},
        {"global/global_text_whitenum.webp", 480, 56},
        {"intro/intro_img_ci.png"},
        {"intro/notice_check_00.webp"},
        {"intro/notice_check_01.webp"},
        {"menu/mainmenu_btn_achieve.webp"},
        {"menu/mainmenu_btn_facebook.webp"},
        {"menu/mainmenu_btn_freecell.webp", 280, 320},
        {"menu/mainmenu_btn_leader.webp"},
        {"menu/mainmenu_btn_moregame.png"},
        {"menu/mainmenu_btn_multi.webp"},
        {"menu/mainmenu_btn_option.webp"},
        {"menu/mainmenu_btn_review.webp"},
        {"menu/mainmenu_btn_solitaire.webp", 280, 320},
        {"menu/mainmenu_btn_spider.webp", 280, 320},
        {"menu/mainmenu_img_bottom.webp"},
        {"menu/mainmenu_img_sidebarbg.webp"},
        {"menu/mainmenu_img_title.webp"},
        {"menu/mainmenu_img_titlekr.webp"},
        {"menu/mainmenu_sidebar_control.webp"},
        {"menu/mainmenu_sidebar_share.webp"},
        {"menu/mainmenu_sidebar_signin.png"},
        {"menu/mainmenu_sidebar_signout.png"},
        {"menu/mainmenu_slidebar_achieve_0.webp"},
        {"menu/mainmenu_slidebar_friends_0.webp"},
        {"menu/mainmenu_slidebar_invite_0.webp"},
        {"menu/mainmenu_slidebar_leader_0.webp"},
        {"menu/mainmenu_slidebar_multi_0.webp"},
        {"menu/mainmeu_btn_youtube_480x800.webp"},
        {"menu/option_btn_homeleft.webp"},
        {"menu/option_btn_homeright.webp"},
        {"menu/option_btn_info.webp"},
        {"menu/option_btn_pushoff.png"},
        {"menu/option_btn_pushon.png"},
        {"menu/option_btn_review.webp"},
        {"menu/option_btn_soundoff.webp"},
        {"menu/option_btn_soundon.webp"},
        {"menu/submenu_btn_classic.webp"},
        {"menu/submenu_btn_stage.webp"},
        {"more/ani/moregame.png"},
        {"more/more_480x800.webp"},
        {"result/result_btn_menu.webp", 240, 104},
        {"result/result_btn_newgame.webp", 240, 104},
        {"result/result_btn_next.webp", 240, 104},
        {"result/result_btn_retry.webp", 240, 104},
        {"result/result_btn_share.png"},
        {"result/result_img_classicbg.webp"},
        {"result/result_img_multibg.webp"},
        {"result/result_img_new.webp"},
        {"result/result_img_stagebg.webp"},
        {"result/result_text_draw.webp"},
        {"result/result_text_lose.webp"},
        {"result/result_text_result.webp"},
        {"result/result_text_win.webp"},
        {"stageselect/stageselect_img_clearlevel.webp"},
        {"stageselect/stageselect_img_horizontalline.webp"},
        {"stageselect/stageselect_img_itemplus.webp"},
        {"stageselect/stageselect_img_lock.webp"},
        {"stageselect/stageselect_img_nextlevel.webp"},
        {"stageselect/stageselect_img_numslash.webp"},
        {"stageselect/stageselect_img_panel.webp"},
        {"stageselect/stageselect_img_verticalityline.webp"},
        {"stageselect/stageselect_text_freecell.webp"},
        {"stageselect/stageselect_text_solitaire.webp"},
        {"stageselect/stageselect_text_spider.webp"},
        {"effect/stardust.png"},
    };
    // Adds 4 * 13 = 52 card faces, card_0_0 to card_3_12, and one empty cell for each suit. Suits
    // and numbers both count from 0 in the file names.
    for (int suit = 0; suit < 4; ++suit) {
        for (int number = 0; number < 13; ++number) {
            list.push_back({"card/card_" + std::to_string(suit) + "_" + std::to_string(number) + ".webp", 128, 180});
        }
        list.push_back({"game/game_bg_emptycell_" + std::to_string(suit) + ".webp"});
    }
    for (int level = 0; level < 3; ++level) {
        list.push_back({"game/game_text_lv" + std::to_string(level) + ".webp"});
    }
    // "none" is a picture like the others and must have the same 80 x 52 pixels.
    for (const char* code : {"kr", "us", "gb", "jp", "cn", "tw", "es", "mx", "ru", "pt", "br", "de", "fr", "it", "th",
             "id", "vn", "in", "tr", "none"}) {
        list.push_back({std::string("flag/") + code + ".webp", 80, 52});
    }
    return list;
}

// Starts SDL audio and the image decoders once for the whole group. The text and table tests
// further down need neither, so they are plain TESTs.
class AssetMedia : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Must come before SDL_Init, which reads the variable. The dummy driver lets the tests run
        // without a sound device, and the final 0 keeps a driver that is already set in the
        // environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        const int wanted = IMG_INIT_WEBP | IMG_INIT_PNG;
        // IMG_Init returns the decoders that are ready, possibly more than were asked for, so only
        // the two wanted bits are compared.
        ASSERT_EQ(IMG_Init(wanted) & wanted, wanted) << IMG_GetError();
    }

    static void TearDownTestSuite()
    {
        // Shut down in the reverse order of the start.
        IMG_Quit();
        SDL_Quit();
    }
};

// Reads a picture as 32-bit RGBA so pixels can be compared directly.
struct RgbaPicture {
    // Stays null when loading or converting fails. The reading methods below don't test for it, so
    // a test has to assert it first.
    SDL_Surface* surface = nullptr;
    explicit RgbaPicture(const std::string& name)
    {
        if (SDL_Surface* loaded = IMG_Load(assetPath(name).c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            // The conversion makes a new surface, so the loaded one is released whether or not the
            // conversion worked.
            SDL_FreeSurface(loaded);
        }
    }
    // SDL_FreeSurface accepts null, so a failed load needs no special case.
    ~RgbaPicture() { SDL_FreeSurface(surface); }
    // A copy would hold the same surface and free it a second time.
    RgbaPicture(const RgbaPicture&) = delete;
    RgbaPicture& operator=(const RgbaPicture&) = delete;
    // The pitch is the row length in bytes and may include padding, so the step from row to row is
    // pitch / 4 pixels rather than the width. Coordinates are not checked.
    Uint32 at(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x]; }
    // The bytes lie in memory as R, G, B, A; read as one number on a little-endian machine, alpha
    // is the top byte and red the lowest.
    Uint8 alpha(int x, int y) const { return static_cast<Uint8>(at(x, y) >> 24); }
    // R, G, B, A bytes, row after row.
    std::vector<std::uint8_t> bytes() const
    {
        // Only width * 4 bytes of each row are taken. Padding would shift the later rows and break
        // the size comparison with the halved picture.
        std::vector<std::uint8_t> rows;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row
                = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch;
            rows.insert(rows.end(), row, row + surface->w * 4);
        }
        return rows;
    }
};

TEST_F(AssetMedia, EveryPictureDecodesAtItsLayoutSize)
{
    for (const Picture& picture : pictures()) {
        SCOPED_TRACE(picture.name);
        SDL_Surface* surface = IMG_Load(assetPath(picture.name).c_str());
        // An assertion rather than an expectation, because the next lines read through the
        // pointer.
        ASSERT_NE(surface, nullptr) << IMG_GetError();
        // two pixels per point: an odd size would put half a pixel on one side
        EXPECT_EQ(surface->w % 2, 0);
        EXPECT_EQ(surface->h % 2, 0);
        if (picture.width > 0) {
            EXPECT_EQ(surface->w, picture.width);
            EXPECT_EQ(surface->h, picture.height);
        }
        SDL_FreeSurface(surface);
    }
}

TEST_F(AssetMedia, The1xSetHoldsEveryPictureAtHalfItsSides)
{
    // A 1x window draws these instead of shrinking the 2x pictures: the same names, exactly half the
    // sides, and the same picture (the 2x one averaged by coverage, within a lossy file's noise).
    std::vector<std::string> twoX;
    for (const Picture& picture : pictures()) {
        twoX.push_back(picture.name);
    }
    for (const std::string& name : twoX) {
        SCOPED_TRACE(name);
        const RgbaPicture big(name);
        // The engine's own folder constant is used, so the test looks where the engine's name for
        // the 1x set points.
        const RgbaPicture small(std::string(engine::kHalfSizeFolder) + name);
        ASSERT_NE(big.surface, nullptr) << IMG_GetError();
        ASSERT_NE(small.surface, nullptr) << "no 1x picture: " << IMG_GetError();
        // Exact halves are required before any pixel is compared; the loop below walks both arrays
        // with one index.
        ASSERT_EQ(small.surface->w * 2, big.surface->w);
        ASSERT_EQ(small.surface->h * 2, big.surface->h);
        // The expected picture comes from the engine's own halving of the 2x one, not from a
        // stored copy, so a changed 2x picture needs its 1x partner made anew.
        const std::vector<std::uint8_t> expected
            = engine::sdl::halveStraightAlpha(big.surface->w, big.surface->h, big.bytes());
        const std::vector<std::uint8_t> shipped = small.bytes();
        ASSERT_EQ(expected.size(), shipped.size());
        // Colour counts only as far as it covers: under a clear pixel it is anything.
        double difference = 0;
        for (std::size_t pixel = 0; pixel < shipped.size(); pixel += 4) {
            // The larger alpha is the weight, so colour counts as soon as either picture shows it.
            // A colour step of 10 under alpha 128 adds 10 * 128 / 255, about 5.
            const int alpha = std::max(expected[pixel + 3], shipped[pixel + 3]);
            for (int channel = 0; channel < 3; ++channel) {
                difference += std::abs(expected[pixel + channel] - shipped[pixel + channel]) * alpha / 255.0;
            }
            // Alpha itself is compared at full weight, or a shape missing from one picture could
            // slip through.
            difference += std::abs(expected[pixel + 3] - shipped[pixel + 3]);
        }
        // The mean runs over all bytes, four to a pixel. In an opaque picture, one channel off by
        // 6 everywhere gives 6 / 4 = 1.5 and already fails.
        EXPECT_LT(difference / static_cast<double>(shipped.size()), 1.5) << "not the 2x picture halved";
    }

    // Nothing in the 1x set that the 2x set lacks.
    int shipped = 0;
    const std::filesystem::path oneX = std::filesystem::path(kAssets) / engine::kHalfSizeFolder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(oneX)) {
        if (entry.is_regular_file()) {
            // The generic form has forward slashes on each platform, as the names in the list do.
            const std::string name = std::filesystem::relative(entry.path(), oneX).generic_string();
            EXPECT_NE(std::find(twoX.begin(), twoX.end(), name), twoX.end()) << "1x/" << name << " has no 2x picture";
            ++shipped;
        }
    }
    // By now each listed name has loaded and extra files have been reported, so the count adds one
    // more thing: a name listed twice makes the list longer than the folder.
    EXPECT_EQ(shipped, static_cast<int>(twoX.size()));
}

TEST_F(AssetMedia, PopupFrameStretchesOnlyAlongItsFlatBands)
{
    // the stretchable centre is 12 x 12 points at (18, 18): pixels 36 to 59 at two per point
    const RgbaPicture frame("global/global_popup_bg.webp");
    ASSERT_NE(frame.surface, nullptr) << IMG_GetError();
    ASSERT_EQ(frame.surface->w, 96);
    ASSERT_EQ(frame.surface->h, 96);
    // Differences are counted instead of reported one by one, so a bad frame gives two numbers and
    // not up to 23 * 96 = 2208 messages for each direction.
    int unevenRows = 0;
    int unevenColumns = 0;
    // Row and column 36 are the reference, so the comparison starts at 37 and ends at 59, the last
    // pixel of the band.
    for (int band = 37; band < 60; ++band) {
        for (int along = 0; along < 96; ++along) {
            // a row inside the band must repeat the band's first row, or vertical stretching smears it
            unevenRows += frame.at(along, band) != frame.at(along, 36);
            // The same test turned on its side, for horizontal stretching: each column of the band
            // must repeat column 36.
            unevenColumns += frame.at(band, along) != frame.at(36, along);
        }
    }
    EXPECT_EQ(unevenRows, 0);
    EXPECT_EQ(unevenColumns, 0);
    EXPECT_EQ(frame.alpha(48, 48), 255); // the panel's middle is solid, texts sit on it
}

TEST_F(AssetMedia, PanelBordersAreAsWideOnTheRightAsOnTheLeft)
{
    // A heavier outer column on one side shows as a thin line along that edge of every panel.
    for (const char* name : {"global/global_popup_bg.webp", "result/result_img_classicbg.webp",
             "result/result_img_stagebg.webp", "result/result_img_multibg.webp", "game/game_img_itemget.webp"}) {
        SCOPED_TRACE(name);
        const RgbaPicture panel(name);
        ASSERT_NE(panel.surface, nullptr) << IMG_GetError();
        const int width = panel.surface->w;
        const int height = panel.surface->h;
        // Three heights inside the panel, so a border that is uneven along only part of its side
        // has more than one chance to show.
        for (const int row : {height / 4, height / 2, 3 * height / 4}) {
            for (int x = 0; x < 12; ++x) {
                const int left = panel.alpha(x, row);
                // The mirrored pixel: in a panel 96 wide, column 0 is held against column 95 and
                // column 11 against column 84.
                const int right = panel.alpha(width - 1 - x, row);
                // Up to 8 of 255 levels may differ, which leaves room for small differences in the
                // edge pixels.
                EXPECT_LE(std::abs(left - right), 8) << "row " << row << ", column " << x << " from the edge";
            }
        }
    }
}

TEST_F(AssetMedia, EveryDigitStaysInsideItsCell)
{
    const RgbaPicture strip("global/global_text_whitenum.webp");
    ASSERT_NE(strip.surface, nullptr) << IMG_GetError();
    // Ten cells of 48 pixels fill the 480-pixel strip. The stage list cuts it with the same
    // 24-point cell width.
    const int cellWidth = 48; // 24 points
    for (int digit = 0; digit < 10; ++digit) {
        SCOPED_TRACE(digit);
        int inked = 0;
        // Starting values outside the cell, so the first inked pixel replaces both.
        int left = cellWidth;
        int right = -1;
        for (int x = 0; x < cellWidth; ++x) {
            for (int y = 0; y < strip.surface->h; ++y) {
                // Alpha of 8 or less is taken as empty, so a faint trace does not widen the glyph.
                if (strip.alpha(digit * cellWidth + x, y) > 8) {
                    ++inked;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        // This is the one check that catches an empty cell: with left still 48 and right still -1,
        // the two edge checks and the centring check would all pass.
        EXPECT_GT(inked, 150); // a glyph is there
        EXPECT_GE(left, 1); // and does not bleed into the neighbouring cells,
        EXPECT_LE(right, cellWidth - 2);
        // A centred glyph has left + right = 47, for example 10 and 37. Shifting it by one pixel
        // changes the sum by 2, so 8 allows 4 pixels, or 2 points.
        EXPECT_LE(std::abs((left + right) - (cellWidth - 1)), 8); // roughly centred in its cell
    }
}

TEST_F(AssetMedia, CardCornersTellRankAndSuitInTheTopStrip)
{
    // FreeCell stacks cards 17.5 points apart at 0.85 scale, so rank and suit must both sit in the
    // top 17 points (34 pixels) and be drawn in the suit's colour: spades and clubs black, hearts
    // and diamonds red.
    const int strip = 34;
    for (int suit = 0; suit < 4; ++suit) {
        // In the file names suits 1 and 2 are the red ones, 0 and 3 the black ones.
        const bool red = suit == 1 || suit == 2;
        for (int number = 0; number < 13; ++number) {
            const std::string name = "card/card_" + std::to_string(suit) + "_" + std::to_string(number) + ".webp";
            SCOPED_TRACE(name);
            const RgbaPicture card(name);
            ASSERT_NE(card.surface, nullptr) << IMG_GetError();
            int rankInk = 0;
            int suitInk = 0;
            int wrongInk = 0;
            for (int y = 0; y < strip; ++y) {
                for (int x = 0; x < card.surface->w; ++x) {
                    const Uint32 pixel = card.at(x, y);
                    // Red is in the lowest byte, the order in which RgbaPicture stores a pixel.
                    const int r = pixel & 0xff, g = (pixel >> 8) & 0xff, b = (pixel >> 16) & 0xff;
                    const bool isRed = r > 150 && g < 90 && b < 90;
                    // Black also needs a high alpha, since clear pixels are often stored as zeros
                    // and would otherwise count as ink.
                    const bool isBlack = r < 80 && g < 80 && b < 80 && card.alpha(x, y) > 200;
                    // On a red card a black pixel has isRed false, fails this test and lands in
                    // wrongInk; on a black card a red one does. White and in-between shades are
                    // neither and count nowhere. The left half of the strip is credited to the
                    // rank, the right half to the suit.
                    if (isRed == red && (isRed || isBlack)) {
                        (x < card.surface->w / 2 ? rankInk : suitInk) += 1;
                    } else if (isRed || isBlack) {
                        ++wrongInk;
                    }
                }
            }
            EXPECT_GT(rankInk, 60);
            EXPECT_GT(suitInk, 60);
            // A few stray pixels are allowed, since a blended edge can fall inside the other
            // colour's range.
            EXPECT_LT(wrongInk, 10);
        }
    }
}

TEST_F(AssetMedia, EverySoundLoadsAndFitsItsMoment)
{
    // The flag chooses the loader as well as the limits: music is read as a stream, an effect is
    // loaded whole.
    struct Sound {
        const char* name;
        bool music;
    };
    const Sound sounds[] = {{"sound/01.ogg", true}, {"sound/02.ogg", true}, {"sound/03.ogg", false},
        {"sound/04.ogg", false}, {"sound/05.ogg", false}, {"sound/06.ogg", false}, {"sound/07.ogg", false},
        {"sound/08.ogg", false}, {"sound/09.ogg", false}, {"sound/10.ogg", false}, {"sound/11.ogg", false},
        {"sound/12.ogg", false}, {"sound/13.wav", false}, {"sound/14.ogg", false}};
    // Decoded the way the game plays them, at the game's mixing rate.
    constexpr int kRate = 44100;
    for (const Sound& sound : sounds) {
        SCOPED_TRACE(sound.name);
        if (sound.music) {
            ASSERT_TRUE(engine::sdl::isPlayableMusic(assetPath(sound.name)));
            auto music = engine::sdl::openMusic(assetPath(sound.name), kRate, false);
            ASSERT_NE(music, nullptr);
            // Room for 4096 frames of two samples each; read is asked for frames, not samples.
            std::vector<std::int16_t> piece(4096 * 2);
            std::size_t frames = 0;
            // got starts at 1 only to enter the loop, which ends when a read brings nothing. The
            // cap of 60 seconds stops a stream that would not end, and that length then fails the
            // 40-second limit instead of hanging the test.
            for (std::size_t got = 1; got > 0 && frames < 60u * kRate;) {
                got = music->read(piece.data(), 4096);
                frames += got;
            }
            const double seconds = static_cast<double>(frames) / kRate;
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 40.0);
        } else {
            auto clip = engine::sdl::loadSoundClip(assetPath(sound.name), kRate);
            ASSERT_NE(clip, nullptr);
            const double seconds = static_cast<double>(clip->frames()) / kRate;
            // A clip that loads but holds next to nothing, under 441 frames at this rate, fails
            // here.
            EXPECT_GT(seconds, 0.01);
            EXPECT_LE(seconds, 2.0); // an effect must never drag past its moment
        }
    }
}

TEST_F(AssetMedia, StarDustNamesEveryNumberAndAShippedTexture)
{
    const auto particles = engine::readPlistFile(assetPath("effect/stardust.plist"));
    ASSERT_TRUE(particles.has_value());
    // Values are read as strings, so a missing key and a value that is not a number are two
    // separate failures.
    for (const char* key : {"maxParticles", "duration", "angle", "angleVariance", "speed", "speedVariance",
             "particleLifespan", "particleLifespanVariance", "startParticleSize", "finishParticleSize", "startColorRed",
             "startColorGreen", "startColorBlue", "startColorAlpha", "finishColorRed", "finishColorGreen",
             "finishColorBlue", "finishColorAlpha", "emitterType", "gravityx", "gravityy", "sourcePositionVariancex",
             "sourcePositionVariancey"}) {
        SCOPED_TRACE(key);
        const auto text = engine::plistString(*particles, key);
        ASSERT_TRUE(text.has_value());
        char* end = nullptr;
        // strtod leaves end at the first character it can't use, so "12px" stops at the p and
        // fails. An empty string leaves end on the terminator, which is why emptiness is tested as
        // well.
        std::strtod(text->c_str(), &end);
        EXPECT_TRUE(!text->empty() && *end == '\0') << "not a number: " << *text;
    }
    // Both keys were asserted present in the loop above, so they can be dereferenced. With either
    // at zero there would be no particles to see.
    EXPECT_GT(std::stod(*engine::plistString(*particles, "maxParticles")), 0.0);
    EXPECT_GT(std::stod(*engine::plistString(*particles, "particleLifespan")), 0.0);

    // The texture's name is resolved from the assets folder, not from the folder of the plist.
    const auto texture = engine::plistString(*particles, "textureFileName");
    ASSERT_TRUE(texture.has_value());
    SDL_Surface* surface = IMG_Load(assetPath(*texture).c_str());
    // The test goes on after a failure here, and freeing a null surface does nothing.
    EXPECT_NE(surface, nullptr) << *texture << ": " << IMG_GetError();
    SDL_FreeSurface(surface);
}

TEST(AssetTexts, ConsentTextsFillEveryKey)
{
    const auto consent = engine::readPlistFile(assetPath("intro/agree_k.xml"));
    ASSERT_TRUE(consent.has_value());
    // Fifteen keys, 0 to 14. A gap in the numbering ends the test at the missing key, which the
    // trace names.
    for (int i = 0; i <= 14; ++i) {
        const std::string key = "agree_cotent_" + std::to_string(i);
        SCOPED_TRACE(key);
        const auto text = engine::plistString(*consent, key);
        ASSERT_TRUE(text.has_value());
        // size() counts bytes, so text in a multi-byte encoding reaches 60 with fewer characters.
        EXPECT_GT(text->size(), 60u); // a heading alone is not a consent text
    }
}

// ---- stage tables ----

using persist::StageLine;

// Adds count fields starting at first, each passed through value, which by default leaves it as it
// is. The fields are not range-checked, so the line's length must be known beforehand.
int sum(
    const StageLine& line, int first, int count, const std::function<int(int)>& value = [](int v) { return v; })
{
    int total = 0;
    for (int i = first; i < first + count; ++i) {
        total += value(line[i]);
    }
    return total;
}

// Each check returns an empty string for a sound line, else what is wrong with it.
std::string checkKlondike(const StageLine& line)
{
    // Fields 0 to 3 are the cards already home in each suit, 4 to 10 the seven columns, and 11 to
    // 13 the two margins with the limit last.
    for (int suit = 0; suit < 4; ++suit) {
        if (line[suit] < 0 || line[suit] > 13)
            return "home count outside 0..13";
    }
    // Only the last two digits of a column field are cards here, so 302 counts as 2. The plain
    // deal of 1 to 7 gives 28 cards and leaves 24 for the stock.
    const int dealt = sum(line, 0, 4) + sum(line, 4, 7, [](int v) { return v % 100; });
    // One card of the 52 has to remain: 51 dealt passes, 52 is refused.
    if (dealt > 51)
        return "no card left for the stock";
    // The fields rise towards the limit in this table. The FreeCell and Spider tables hold the
    // limit first and fall.
    if (!(0 < line[11] && line[11] < line[12] && line[12] < line[13]))
        return "margins not below the limit";
    return {};
}

std::string checkFreecell(const StageLine& line)
{
    // Starts from a full pack and takes away what is already home; the columns may deal no more
    // than what is left.
    int pack = 52;
    for (int suit = 0; suit < 4; ++suit) {
        if (line[8 + suit] < -1 || line[8 + suit] > 12)
            return "home rank outside -1..12";
        // A home rank counts from 0 and names the top card, so rank r takes r + 1 cards: -1 takes
        // none, 12 the whole suit.
        pack -= line[8 + suit] + 1;
    }
    // Fewer cards than the pack holds are accepted, only more are a fault.
    if (sum(line, 0, 8) > pack)
        return "deals more cards than its pack holds";
    for (int column = 0; column < 8; ++column) {
        if (line[column] < 0 || line[column] > 19)
            return "column outside the 19 rows";
    }
    if (!(0 < line[14] && line[14] < line[13] && line[13] < line[12]))
        return "margins not below the limit";
    return {};
}

std::string checkSpider(const StageLine& line)
{
    const int level = line[0];
    if (level < 1 || level > 3)
        return "suit level outside 1..3";
    // Levels 1, 2 and 3 play with 1, 2 and 4 suits.
    const int suitsInPlay = level == 1 ? 1 : level == 2 ? 2 : 4;
    int runs = 0;
    // Each decimal digit is the suit of one completed run, read from the right: 12 is a run of
    // suit 2 and one of suit 1, so runs becomes 2. A plain 0 skips the loop and means no runs,
    // while a 0 inside a longer number is refused.
    for (int digits = line[1]; digits > 0; digits /= 10, ++runs) {
        if (digits % 10 < 1 || digits % 10 > suitsInPlay)
            return "completed run of a suit not in play";
    }
    // Fields 3 to 12 are the ten columns. This comes before the total because a line can add up to
    // 104 and still have an empty column.
    for (int column = 3; column < 13; ++column) {
        if (line[column] < 1)
            return "an empty column blocks the stock";
    }
    // Two packs: 13 cards for each completed run, 10 for each deal left in the stock, one to a
    // column, and the columns themselves. With no runs, 5 deals and 54 cards in the columns that
    // is 0 + 50 + 54 = 104.
    if (13 * runs + 10 * line[2] + sum(line, 3, 10) != 104)
        return "cards do not add up to 104";
    if (!(0 < line[15] && line[15] < line[14] && line[14] < line[13]))
        return "margins not below the limit";
    return {};
}

TEST(StageTables, EveryStageReadsBackAndDealsAWholeGame)
{
    struct Table {
        const char* name;
        // One more than the highest index the table's check reads: 14 for FreeCell, 13 for
        // Klondike and 15 for Spider.
        std::size_t fields;
        std::string (*check)(const StageLine&);
    };
    const Table tables[] = {{"stageinfotxt/stagedata0.txt", 15, checkFreecell},
        {"stageinfotxt/stagedata1.txt", 14, checkKlondike}, {"stageinfotxt/stagedata2.txt", 16, checkSpider}};
    for (const Table& table : tables) {
        SCOPED_TRACE(table.name);
        const std::string text = readText(assetPath(table.name));
        // Stops here for a missing file as well, since back() on an empty string is undefined.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n'); // the reader drops a last line that lacks one when it is short
        const std::vector<StageLine> stages = persist::parseStageTable(text);
        ASSERT_EQ(stages.size(), 100u);
        for (std::size_t i = 0; i < stages.size(); ++i) {
            // Numbered from 1 like the stages in the game, so a failure names the stage a player
            // would see.
            SCOPED_TRACE("stage " + std::to_string(i + 1));
            // The checks index the line without testing its length, so a short line must end the
            // test before it reaches them.
            ASSERT_EQ(stages[i].size(), table.fields);
            // Comparing with the empty string, rather than testing for it, puts the fault's text
            // into the failure message.
            EXPECT_EQ(table.check(stages[i]), "");
        }
    }
}

TEST(StageTables, ChecksCatchBrokenLines)
{
    // the checks above must reject what the game cannot deal, or passing them means nothing
    struct Case {
        std::string (*check)(const StageLine&);
        StageLine line;
        std::string fault;
    };
    // A check returns the first fault it meets, so the expected texts also fix the order of its
    // tests. The fourth line has a run of suit 2 at level 1 and also 13 + 50 + 54 = 117 cards, and
    // the run is what must be reported.
    const Case cases[] = {
        {checkKlondike, {13, 13, 13, 12, 1, 0, 0, 0, 0, 0, 0, 10, 20, 30}, "no card left for the stock"},
        {checkKlondike, {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 30, 20, 60}, "margins not below the limit"},
        {checkFreecell, {7, 7, 7, 7, 7, 7, 6, 6, 0, -1, -1, -1, 100, 50, 20}, "deals more cards than its pack holds"},
        {checkSpider, {1, 2, 5, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 300, 200, 100}, "completed run of a suit not in play"},
        {checkSpider, {1, 0, 5, 6, 6, 6, 6, 5, 5, 5, 5, 5, 4, 300, 200, 100}, "cards do not add up to 104"},
        {checkSpider, {2, 0, 5, 7, 7, 7, 7, 6, 6, 6, 6, 2, 0, 300, 200, 100}, "an empty column blocks the stock"},
    };
    for (const Case& broken : cases) {
        EXPECT_EQ(broken.check(broken.line), broken.fault);
    }
    // The other direction: a check that refused all lines would pass the loop above, so sound
    // Klondike and Spider lines must come back without a fault.
    EXPECT_EQ(checkKlondike({0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 20, 40, 60}), "");
    EXPECT_EQ(checkSpider({1, 0, 5, 6, 6, 6, 6, 5, 5, 5, 5, 5, 5, 300, 200, 100}), "");
}

} // namespace
