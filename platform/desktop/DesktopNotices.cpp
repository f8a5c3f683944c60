/*
 * Picks the fixed desktop wording for a bridge code and builds the rows of the about box. Nothing
 * is kept between calls or shown from here; the caller gets the text back.
 */
#include "platform/desktop/DesktopNotices.h"

std::optional<std::string> unavailableOnDesktopText(int code)
{
    switch (code) {
    case kCodeSocial:
        return "The social page is a phone feature; not on the desktop.";
    case kCodeVideos:
        return "The video channel is a phone feature; not on the desktop.";
    case kCodeMoreGames:
    case kCodePromotion:
        return "More games are a phone feature; not on the desktop.";
    case kCodeReview:
        return "Reviews go through the phone's store; not on the desktop.";
    default:
        // Share and information codes end here as well as the two invitation codes, which have
        // their text in raceNeedsText.
        return std::nullopt;
    }
}

std::string raceNeedsText(int code)
{
    // Any code other than kCodeInvitations gets the friends wording, so callers must pass only the
    // two invitation codes.
    const char* what = code == kCodeInvitations ? "Invitations" : "Inviting friends";
    return std::string(what) + " needs the two-player race, which needs a message broker to meet other players.";
}

std::vector<std::pair<std::string, std::string>> aboutRows(const std::string& version)
{
    // These twelve rows are over the ten that DesktopOverlay::showBoardPanel sets at full size, so
    // it draws them in its compact form.
    return {
        {"Version", version},
        {"Pictures and sounds", "made for Orvanta"},
        // The texts are drawn with the system's fonts; these are the ones setup installs.
        {"Noto fonts", "SIL Open Font 1.1"},
        {"DejaVu fonts", "Bitstream Vera"},
        {"TLWG Thai fonts", "GPL 2, font exception"},
        // What the game links, and the picture, sound and text libraries those bring.
        {"SDL2, SDL2_ttf", "zlib"},
        {"FreeType", "FreeType"},
        {"HarfBuzz, Fontconfig, pugixml", "MIT"},
        {"nlohmann/json", "MIT"},
        {"libpng, zlib", "libpng, zlib"},
        {"libwebp, Ogg, Vorbis", "BSD 3-clause"},
        {"ALSA, PulseAudio", "LGPL 2.1"},
    };
}
