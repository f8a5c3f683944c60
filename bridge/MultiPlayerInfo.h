#pragma once
// One player of a two-player race: display name and country code as the HUD shows them.
#include <string>
#include <string_view>

#include "engine/Ref.h"

class MultiPlayerInfo : public engine::Ref {
public:
    // Both fields start empty.
    static engine::RefPtr<MultiPlayerInfo> create();
    static engine::RefPtr<MultiPlayerInfo> createWithPlayer(std::string_view name, std::string_view nation);

    // Setters apply the bridge's text checks, so a peer's text never reaches a label or a path raw.
    void setName(std::string_view name);
    void setNation(std::string_view nation);
    const std::string& getName() const { return m_pName; }
    const std::string& getNation() const { return m_pNation; }

    std::string m_pNation;
    std::string m_pName;
};
