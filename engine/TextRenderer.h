#pragma once
// System-font text: fonts found through fontconfig, with fallbacks per script, measured and
// drawn at 2x density so label sizes are real.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Center, Bottom };

struct TextLayoutRequest {
    std::string text;
    std::string fontName = "Helvetica";
    float fontSize = 12; // points
    float wrapWidth = 0; // points; 0 means no wrapping
    float boxHeight = 0; // points; 0 means as tall as the text
    TextAlignment alignment = TextAlignment::Left;
    VerticalAlignment verticalAlignment = VerticalAlignment::Top;
};

struct RenderedText {
    int pixelWidth = 0;
    int pixelHeight = 0;
    std::vector<std::uint8_t> rgba; // white glyphs on transparent, straight alpha
    Size size; // points
};

// Lines after wrapping: what a label shows, used by the tests of the wrap rule.
std::vector<std::string> wrapTextLines(const TextLayoutRequest& request);
Size measureText(const TextLayoutRequest& request);
RenderedText renderText(const TextLayoutRequest& request);
// True when a real font was found (false means sizes are estimates).
bool textRendererHasFonts();

} // namespace engine
