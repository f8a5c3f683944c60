/*
 * A full-screen layer whose two flags decide when the player may go on. The constructor is
 * private, so a layer is made through create, or through createScene when it should come in a
 * scene of its own.
 */
#pragma once
// The consent screen: terms of use and privacy notice, each with a check button.
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

class AgreeLayer : public engine::LayerColor {
public:
    static engine::RefPtr<engine::Scene> createScene();
    static engine::RefPtr<AgreeLayer> create();

    bool termsAgreed() const { return m_bTermsAgreed; }
    bool privacyAgreed() const { return m_bPrivacyAgreed; }
    const char* typeName() const override { return "AgreeLayer"; }

private:
    AgreeLayer();
    void addTextPanel(float panelCentreY, float scrollBottomY, int firstKey, int lastKey);
    void addCheckButton(float buttonY, float markY, bool* flag, engine::RefPtr<engine::Sprite>& mark);
    void checkBothAgreed();
    void quitApplication();

    engine::Size m_visibleSize;
    engine::Vec2 m_visibleOrigin;
    // The check buttons hold the addresses of these two flags and flip them directly.
    bool m_bTermsAgreed = false;
    bool m_bPrivacyAgreed = false;
    engine::RefPtr<engine::Sprite> m_pTermsMark;
    engine::RefPtr<engine::Sprite> m_pPrivacyMark;
    // Kept so that quitApplication can unregister it.
    engine::RefPtr<engine::KeyListener> m_keyListener;
};
