#pragma once
// A message from the language tables with ok, close and ok, or yes and no; for the questions it
// also carries out the answer on the running game.
#include "app/GameEnums.h"
#include "engine/Menu.h"
#include "engine/Scene.h"

enum noticeType {
    eNotice_Ok = 0,
    eNotice_Close = 1,
    eNotice_YesNo = 2,
};

class NoticeLayer : public engine::Layer {
public:
    // Where the pause popup puts its confirmation on the game scene.
    static constexpr int kConfirmTag = 215;
    static constexpr int kConfirmZOrder = 500;
    enum ButtonId { kOk = 0, kClose = 1, kYes = 2, kNo = 3 };

    static engine::RefPtr<NoticeLayer> createWithNotice(noticeType type, _nationWord word);
    // The bridge's invitation notice, on the running scene.
    static void showInvitation();

    void ButtonCallback(engine::MenuItem* item);
    _nationWord nationWord() const { return m_nationWord; }
    const char* typeName() const override { return "NoticeLayer"; }

private:
    NoticeLayer(noticeType type, _nationWord word);
    void initWithNotice(noticeType type);
    // Sends 81 unless the answer already did, resumes a paused game and goes.
    void close(bool resume, bool sendClosed);
    // Asks for a full-screen advertisement when due; the seconds to give it before leaving.
    float requestAdvertisement(bool due);
    void afterWait(float seconds, std::function<void()> action);
    void answer(int id);

    _nationWord m_nationWord;
    bool m_bAnswered = false;
};

// Leaving a game: the two-player race goes back to the main menu, the others to their sub-menu.
void leaveRunningGame();
