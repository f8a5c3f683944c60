/*
 * Shows two scrolling texts, each with a check button below it, and moves on to the intro once
 * both are ticked. A button flips the flag it was given the address of, shows or hides its mark
 * and has checkBothAgreed look at both flags. When both are set, the consent is saved and the
 * scene replaced 0.1 s later. Releasing the Back key ends the application instead, also after 0.1
 * s.
 */
#include "menus/AgreeLayer.h"

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/Plist.h"
#include "engine/Scale9Sprite.h"
#include "engine/ScrollView.h"
#include "menus/IntroScene.h"

namespace {
constexpr const char* kAgreedKey = "AgreeLayer::agreed";
constexpr engine::Color3B kCheckPressedTint{207, 202, 95};
const engine::Rect kPopupCapInsets(18, 18, 12, 12);
} // namespace

AgreeLayer::AgreeLayer()
    : engine::LayerColor({40, 40, 40, 255}, engine::Director::instance().getVisibleSize())
{
    engine::Director& director = engine::Director::instance();
    m_visibleSize = director.getVisibleSize();
    m_visibleOrigin = director.getVisibleOrigin();
    const float centreY = m_visibleOrigin.y + m_visibleSize.height / 2;

    // Heights are relative to the screen's centre. The upper panel is 320 high around +230, so it
    // spans +70 to +390. Its 280 high text view starts at +90 and ends at +370, which leaves a
    // border of 20 above and below. The lower panel lies 400 further down with the same borders.
    addTextPanel(centreY + 230, centreY + 90, 0, 10);
    addTextPanel(centreY - 170, centreY - 310, 11, 14);
    // The mark sits 4 higher than its button in both calls.
    addCheckButton(centreY + 40, centreY + 44, &m_bTermsAgreed, m_pTermsMark);
    addCheckButton(centreY - 360, centreY - 356, &m_bPrivacyAgreed, m_pPrivacyMark);

    m_keyListener = engine::KeyListener::create();
    m_keyListener->onKeyReleased = [this](engine::KeyEvent& event) {
        if (event.keyCode() == engine::kKeyCodeBack) {
            quitApplication();
        }
    };
    director.eventDispatcher().addKeyListenerWithSceneGraphPriority(m_keyListener, this);
}

engine::RefPtr<AgreeLayer> AgreeLayer::create()
{
    return engine::RefPtr<AgreeLayer>(new AgreeLayer());
}

engine::RefPtr<engine::Scene> AgreeLayer::createScene()
{
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

// Shows the texts firstKey to lastKey, both included, in one scrolling column. Without the panel
// picture the text is still shown.
void AgreeLayer::addTextPanel(float panelCentreY, float scrollBottomY, int firstKey, int lastKey)
{
    const float centreX = m_visibleOrigin.x + m_visibleSize.width / 2;
    if (auto panel = engine::Scale9Sprite::create("global/global_popup_bg.webp", kPopupCapInsets)) {
        panel->setContentSize({480, 320});
        panel->setPosition(centreX, panelCentreY);
        addChild(panel);
    }
    const auto texts = engine::readPlistFile(engine::Files::instance().fullPathForAsset("intro/agree_k.xml"));
    engine::RefPtr<engine::Node> container = engine::Node::create();
    std::vector<engine::RefPtr<engine::Label>> labels;
    // Positions count upwards from the bottom, so the full height must be known before a label can
    // be placed. With labels 60 and 40 high the sum is 100: the first has its top edge at 100, the
    // second at 40.
    float height = 0;
    for (int key = firstKey; key <= lastKey; ++key) {
        std::string text;
        if (texts) {
            // A missing file or key gives an empty text, so the other labels still appear.
            text = engine::plistString(*texts, "agree_cotent_" + std::to_string(key)).value_or("");
        }
        // The width of 456 wraps the lines, and the height of 0 leaves the label to grow with its
        // text. That is why its size is read back afterwards.
        auto label = engine::Label::createWithSystemFont(text, "Arial", 22, {456, 0});
        label->setColor(engine::kColorBlack);
        label->setAnchorPoint({0, 1});
        height += label->getContentSize().height;
        labels.push_back(label);
    }
    // Key first at the top, the labels stacked without gaps.
    float top = height;
    for (const auto& label : labels) {
        label->setPosition(7, top);
        top -= label->getContentSize().height;
        container->addChild(label);
    }
    auto scrollView = engine::ScrollView::create({470, 280}, container);
    scrollView->setDirection(engine::ScrollDirection::Vertical);
    scrollView->setBounceable(true);
    // The container is never lower than the 280 high view, even when the texts are shorter.
    scrollView->setContainerSize({470, std::max(280.0f, height)});
    // Start at the first text.
    scrollView->setContentOffset(scrollView->minContainerOffset());
    scrollView->setPosition(m_visibleOrigin.x + 2, scrollBottomY);
    addChild(scrollView);
}

// The button's callback keeps flag and writes through it on each press, so flag must live as long
// as the button. Both callers pass members of this layer, which also owns the menu.
void AgreeLayer::addCheckButton(float buttonY, float markY, bool* flag, engine::RefPtr<engine::Sprite>& mark)
{
    const float centreX = m_visibleOrigin.x + m_visibleSize.width / 2;
    mark = engine::Sprite::create("intro/notice_check_01.webp");
    auto normal = engine::Sprite::create("intro/notice_check_00.webp");
    auto pressed = engine::Sprite::create("intro/notice_check_00.webp");
    if (!normal || !pressed) {
        return;
    }
    pressed->setColor(kCheckPressedTint);
    engine::Sprite* markPicture = mark.get();
    auto button = engine::MenuItemSprite::create(normal, pressed, [this, flag, markPicture](engine::MenuItem*) {
        hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
        *flag = !*flag;
        // The picture may have failed to load. The flag works without it.
        if (markPicture) {
            markPicture->setVisible(*flag);
        }
        checkBothAgreed();
    });
    button->setPosition(centreX, buttonY);
    auto menu = engine::Menu::createWithItems({button});
    menu->setPosition(0, 0);
    addChild(menu);
    if (mark) {
        mark->setVisible(false);
        mark->setPosition(centreX - 120, markY);
        addChild(mark, 1);
    }
}

void AgreeLayer::checkBothAgreed()
{
    // The isScheduled test keeps further presses within the 0.1 s from scheduling the change of
    // scene again.
    if (!m_bTermsAgreed || !m_bPrivacyAgreed || isScheduled(kAgreedKey)) {
        return;
    }
    scheduleOnce(
        kAgreedKey,
        [](float) {
            hGameControl::shareInstance()->etcGameData_Save(eSaveKind_Agree, 1);
            engine::Director::instance().replaceScene(IntroScene::scene());
        },
        0.1f);
}

void AgreeLayer::quitApplication()
{
    engine::Director& director = engine::Director::instance();
    // The listener goes first, so another release of the Back key during the 0.1 s wait does not
    // start the ending twice.
    director.eventDispatcher().removeKeyListener(m_keyListener.get());
    engine::audioEngine().stopMusic();
    engine::audioEngine().stopAllEffects();
    scheduleOnce(
        "AgreeLayer::quit", [](float) { engine::Director::instance().end(); }, 0.1f);
}
