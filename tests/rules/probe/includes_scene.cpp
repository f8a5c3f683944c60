// Must not build against the rules library's folders: a rule that reaches for a scene.
#include "games/SolitaireGameScene.h"
