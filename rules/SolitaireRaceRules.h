#pragma once
// What the Klondike table does with the front event of the two-player queue, as one pure step:
// the table reads the queue once per frame and acts on the answer.
struct SolitaireRaceStep {
    enum class Action {
        None, // nothing now; the event stays in the queue unless `pop` says otherwise
        StartRace, // the peer's start: the waiting panel goes, the deal flies, the clock follows
        ShowPlayers, // the peer's country arrived: the flags and names
        PeerCount, // the peer's cards not yet home (the event's value)
        PeerLeft, // the peer left during play: a won-by-leaving result and the notice
        MatchOver, // the match ended: the notice
    };
    Action action = Action::None;
    bool pop = false; // the event is taken off the queue
    bool clearQueue = false; // every waiting event goes
    bool lose = false; // PeerCount: the peer has brought every card home
    bool pause = false; // MatchOver: the table stops
    bool operator==(const SolitaireRaceStep&) const = default;
};

// `waitingForStart`: the table is in its ready phase; `resultShown`: in its result phase.
SolitaireRaceStep solitaireRaceStep(int event, int value, bool waitingForStart, bool resultShown);
