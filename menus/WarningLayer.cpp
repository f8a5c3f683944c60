/*
 * Shows a short message over play and takes itself away again. Construction does all the work: it
 * plays a sound, adds the strip, looks the text up in a table by message number and starts the
 * timed sequence that ends in removal. The caller has only to add the layer to a scene.
 */
#include "menus/WarningLayer.h"

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "menus/PopupFrame.h"

namespace {
// The font size is set per message, next to the word it belongs to.
struct WarningText {
    _nationWord word;
    float fontSize;
};

// Indexed by _warningmsg.
constexpr WarningText kWarningTexts[] = {
    {eNationWord_NotHint, 21},
    {eNationWord_DontMove, 23},
    {eNationWord_NotSpaceCell, 18},
    {eNationWord_SpaceDeckNotMove, 18},
};
} // namespace

WarningLayer::WarningLayer(_warningmsg message)
{
    initWithWarningMsg(message);
}

engine::RefPtr<WarningLayer> WarningLayer::createWithWarningMsg(_warningmsg message)
{
    return engine::RefPtr<WarningLayer>(new WarningLayer(message));
}

void WarningLayer::initWithWarningMsg(_warningmsg message)
{
    hSound::sharedInstand()->Sound_Effect("sound/05.ogg");
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float w = screen.width;
    const float h = screen.height;
    auto strip = engine::LayerColor::create({0, 0, 0, 120}, w, 0.05f * h);
    // On a screen 1280 high the strip is placed at 300 and is 64 high, with the label's position
    // at 320.
    strip->setPosition(0, 0.5f * h - 340);
    addChild(strip);
    const int index = static_cast<int>(message);
    // The table has entries 0 to 3; any other number shows the strip without text instead of
    // reading outside the table.
    if (index >= 0 && index < static_cast<int>(std::size(kWarningTexts))) {
        const WarningText& entry = kWarningTexts[index];
        auto label = PopupFrame::text(
            hGameControl::shareInstance()->getNationWord(entry.word), entry.fontSize, engine::kColorWhite, w - 16);
        label->setPosition(0.5f * w, 0.5f * h - 320);
        addChild(label);
    }
    // The fade acts on this layer, and without cascading the strip and label would stay opaque
    // until removed.
    setCascadeOpacityEnabled(true);
    // Removal comes last, after 1.0 + 0.5 = 1.5 seconds.
    runAction(engine::Sequence::create({engine::DelayTime::create(kShownSeconds), engine::FadeOut::create(kFadeSeconds),
        engine::CallFunc::create([this] { removeFromParent(); })}));
}
