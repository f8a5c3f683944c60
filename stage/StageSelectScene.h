#pragma once
// The stage list of the current game: cards on a winding path, four to a row, the star panel in
// the top bar, and the back button.
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"

class StageSelectScene : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<StageSelectScene> create();
    ~StageSelectScene() override;

    void MenuCallback(engine::MenuItem* item);

    engine::Size tableCellSizeForIndex(engine::TableView* table, long index) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, long index) override;
    long numberOfCellsInTableView(engine::TableView* table) override;

    int startRow = 0;
    engine::RefPtr<engine::TableView> tableView;
    engine::RefPtr<engine::KeyListener> keyListener;

    const char* typeName() const override { return "StageSelectScene"; }

private:
    StageSelectScene();
    void addTopBar();
    void goBack();
    int stageCount() const;
};
