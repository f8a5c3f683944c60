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
        return std::nullopt;
    }
}

std::string raceNeedsText(int code)
{
    const char* what = code == kCodeInvitations ? "Invitations" : "Inviting friends";
    return std::string(what) + " needs the two-player race, which needs a message broker to meet other players.";
}

std::vector<std::pair<std::string, std::string>> aboutRows(const std::string& version)
{
    return {
        {"Version", version},
        // The texts are drawn with the fonts the system has; these are the ones setup installs.
        {"Noto Sans, Noto Sans CJK", "SIL Open Font 1.1"},
        {"DejaVu Sans", "Bitstream Vera"},
        {"TLWG Thai fonts", "GPL 2, font exception"},
        {"SDL2, SDL2_image", "zlib"},
        {"SDL2_mixer, SDL2_ttf", "zlib"},
        {"FreeType", "FreeType"},
        {"HarfBuzz", "MIT"},
        {"Fontconfig", "MIT"},
        {"libwebp, libogg, libvorbis", "BSD 3-clause"},
        {"libpng, zlib", "libpng, zlib"},
        {"pugixml, nlohmann/json", "MIT"},
    };
}
