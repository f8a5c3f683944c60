#pragma once
// A picture about the item (one received, how to get more, the cool-down) with an ok button.
#include "engine/Menu.h"
#include "engine/Scene.h"

enum _itemHelpType {
    eItemHelp_Get = 0,
    eItemHelp_Condition = 1,
    eItemHelp_CoolTime = 2,
};

class itemHelpLayer : public engine::Layer {
public:
    static engine::RefPtr<itemHelpLayer> createWithItemHelp(_itemHelpType type);
    void ButtonCallback(engine::MenuItem* item);
    _itemHelpType helpType() const { return m_type; }
    const char* typeName() const override { return "itemHelpLayer"; }

private:
    explicit itemHelpLayer(_itemHelpType type);
    void initWithItemHelp();
    _itemHelpType m_type;
};
