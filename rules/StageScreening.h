#pragma once
// The one way every game screens a stage deal: draw it again while the solver cannot show a win,
// up to a bound, so a stage (and its retry, which replays the same deal) is never hopeless.
namespace StageScreening {

constexpr int kMaxDraws = 6;

// Calls `draw` for a new deal until `wins` accepts it; the deal of the last draw stands untested,
// so the work is bounded. Returns the draws used.
template <typename Draw, typename Wins> int drawUntilWon(Draw&& draw, Wins&& wins, int maxDraws = kMaxDraws)
{
    for (int used = 1;; ++used) {
        draw();
        if (used >= maxDraws || wins()) {
            return used;
        }
    }
}

} // namespace StageScreening
