// Every library of the web build links into one program and does its job there: a library that
// builds but was configured wrong (no Ogg in libsndfile, no HarfBuzz in SDL_ttf, a runtime the
// toolchain lacks) fails here rather than in the game. Runs under Node.js with the host's files:
//   libraries_check FONT.ttf VOICE.ogg
#include <SDL.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <fmt/format.h>
#include <sndfile.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <spng.h>
#include <utf8proc.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <CLI/CLI.hpp>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"

namespace {

using webcheck::check;

// Goes from the library's start to visible pixels, so a missing shaper, an unreadable font and an
// empty rendering each fail under a name of their own.
void checkText(const char* fontPath) {
    check(TTF_Init() == 0, "SDL_ttf starts");
    int major = 0, minor = 0, patch = 0;
    // SDL_ttf reports version 0.0.0 when it was built without HarfBuzz, so a major number above 0
    // proves that it is there.
    TTF_GetHarfBuzzVersion(&major, &minor, &patch);
    check(major > 0, "SDL_ttf shapes with HarfBuzz");
    TTF_Font* font = TTF_OpenFont(fontPath, 32);
    check(font != nullptr, "the game's font opens");
    if (!font) return;
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Ñandú", SDL_Color{255, 255, 255, 255});
    check(text && text->w > 0 && text->h > 0, "text renders");
    if (text) {
        const auto* pixels = static_cast<const std::uint32_t*>(text->pixels);
        bool inked = false;
        // Blended text is 32-bit ARGB with alpha in the top byte: 0x80FFFFFF shifted by 24 gives
        // 0x80, while the transparent background gives 0. One pixel with alpha is enough, so the
        // loop stops there.
        for (int i = 0; i < text->w * text->h && !inked; ++i) inked = (pixels[i] >> 24) != 0;
        check(inked, "the rendered text has ink");
        SDL_FreeSurface(text);
    }
    TTF_CloseFont(font);
    TTF_Quit();
}

void checkSound(const char* oggPath) {
    SF_INFO info{};
    SNDFILE* file = sf_open(oggPath, SFM_READ, &info);
    check(file != nullptr, "libsndfile opens an Ogg Vorbis voice");
    if (!file) return;
    // The format field joins container and codec, so comparing the whole value rejects an Ogg file
    // that holds another codec.
    check(info.format == (SF_FORMAT_OGG | SF_FORMAT_VORBIS), "the voice reads as Ogg Vorbis");
    // A frame is one sample for each channel, so 1000 stereo frames need 2000 floats. The read
    // below counts in frames, not in samples.
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read = sf_readf_float(file, samples.data(), info.frames);
    check(info.frames > 0 && read == info.frames, "every frame of the voice decodes");
    bool loud = false;
    // Decoded floats run from about -1 to 1, so this asks for a single sample beyond 5% of full
    // scale, in either direction.
    for (float s : samples) loud = loud || s > 0.05f || s < -0.05f;
    check(loud, "the decoded voice is not silence");
    sf_close(file);
}

void checkPng() {
    constexpr std::uint32_t size = 4;
    std::array<std::uint8_t, size * size * 4> image{};
    // Fills the 64 bytes with differing values that wrap at 256: byte 36 is 252 and byte 37 is 259
    // - 256 = 3. Swapped channels or rows would therefore show in the comparison.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7);

    spng_ctx* encoder = spng_ctx_new(SPNG_CTX_ENCODER);
    // Without this option the encoder keeps no buffer of its own for spng_get_png_buffer to hand
    // over.
    spng_set_option(encoder, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{size, size, 8, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 0, 0, 0};
    spng_set_ihdr(encoder, &header);
    check(spng_encode_image(encoder, image.data(), image.size(), SPNG_FMT_PNG,
                            SPNG_ENCODE_FINALIZE) == 0,
          "libspng encodes");
    std::size_t length = 0;
    int error = 0;
    // The buffer now belongs to the caller and outlives the encoder. The decoder reads from it in
    // place, so it is freed only after the decoder.
    void* png = spng_get_png_buffer(encoder, &length, &error);
    spng_ctx_free(encoder);

    spng_ctx* decoder = spng_ctx_new(0);
    spng_set_png_buffer(decoder, png, length);
    std::array<std::uint8_t, size * size * 4> decoded{};
    check(spng_decode_image(decoder, decoded.data(), decoded.size(), SPNG_FMT_RGBA8, 0) == 0,
          "libspng decodes (zlib inflates)");
    check(decoded == image, "a PNG round trip keeps every pixel");
    spng_ctx_free(decoder);
    std::free(png);
}

void checkPhysics() {
    b2World world(b2Vec2(0.f, -10.f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.f, 10.f);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.f);
    // Sixty steps make one second. Free fall under gravity 10 covers about 5 units, from height 10
    // to about 4.9, so the limit of 6 leaves room for the error of stepping.
    for (int i = 0; i < 60; ++i) world.Step(1.f / 60.f, 8, 3);
    check(body->GetPosition().y < 6.f, "a Box2D body falls");
}

void checkUnicode() {
    utf8proc_uint8_t* stripped = nullptr;
    // The length of 0 is ignored because NULLTERM makes the function read up to the closing zero.
    // STRIPMARK drops the combining marks, so Ñ becomes N. The result is allocated with malloc,
    // hence the free below.
    utf8proc_map(
        reinterpret_cast<const utf8proc_uint8_t*>("Ñandú"), 0, &stripped,
        static_cast<utf8proc_option_t>(UTF8PROC_NULLTERM | UTF8PROC_COMPOSE | UTF8PROC_STRIPMARK));
    check(stripped && std::string(reinterpret_cast<char*>(stripped)) == "Nandu",
          "utf8proc strips accents");
    std::free(stripped);
}

void checkTables() {
    pugi::xml_document xml;
    check(xml.load_string("<text key='hub'>Hola</text>") &&
              std::string(xml.child("text").child_value()) == "Hola",
          "pugixml parses");
    const auto json = nlohmann::json::parse(R"({"screens": [1, 2, 3]})");
    check(json.at("screens").size() == 3, "nlohmann-json parses");
    // Emscripten leaves exception catching off unless the build asks for it; in such a build the
    // throw would end the program instead of setting this flag.
    bool thrown = false;
    try {
        (void)nlohmann::json::parse("{broken");
    } catch (const nlohmann::json::parse_error&) {
        thrown = true;
    }
    check(thrown, "a parse error is caught as an exception");
}

void checkLogAndFormat() {
    check(fmt::format("{:03}|{:.1f}", 7, 0.5) == "007|0.5", "fmt formats");
    std::ostringstream out;
    auto logger = std::make_shared<spdlog::logger>(
        "check", std::make_shared<spdlog::sinks::ostream_sink_st>(out));
    // Only the message itself is written, without the default time and level, so the output can be
    // compared exactly.
    logger->set_pattern("%v");
    logger->info("screen {} ready", 3);
    logger->flush();
    check(out.str() == "screen 3 ready\n", "spdlog logs through fmt");
    // The root of 9 + 16 is exactly 5 in floating point, so plain equality holds.
    check(glm::length(glm::vec2(3.f, 4.f)) == 5.f, "glm computes");
}

void checkCommandLine() {
    CLI::App app;
    int screen = 0;
    app.add_option("--screen", screen);
    const char* argv[] = {"bramblecove", "--screen", "4"};
    // The first argument is taken as the program's name. A parse error throws, so a failure here
    // would not reach the check.
    app.parse(3, const_cast<char**>(argv));
    check(screen == 4, "CLI11 parses");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::printf("usage: libraries_check FONT.ttf VOICE.ogg\n");
        // A wrong call exits with 2, which sets it apart from the 1 that report returns for failed
        // checks.
        return 2;
    }
    SDL_version linked;
    // Asks the library that is really linked, whereas the SDL version macros would only tell which
    // headers were compiled against.
    SDL_GetVersion(&linked);
    check(linked.major == 2 && linked.minor == 26, "SDL 2.26 is linked");
    checkText(argv[1]);
    checkSound(argv[2]);
    checkPng();
    checkPhysics();
    checkUnicode();
    checkTables();
    checkLogAndFormat();
    checkCommandLine();
    return webcheck::report("libraries");
}
