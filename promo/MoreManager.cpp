/*
 * Creates the single MoreManager on first use and keeps it.
 */
#include "promo/MoreManager.h"

MoreManager* MoreManager::getInstance()
{
    static engine::RefPtr<MoreManager> instance(new MoreManager());
    return instance.get();
}
