/*
 * Creates reference-counted records of one stage result, storing star count and time as given,
 * with no range check.
 */
#include "model/StageClearInfo.h"

engine::RefPtr<StageClearInfo> StageClearInfo::createStageClearInfo(int stars, int time)
{
    engine::RefPtr<StageClearInfo> info(new StageClearInfo());
    if (!info->initStageClearInfo(stars, time)) {
        return nullptr;
    }
    return info;
}

bool StageClearInfo::initStageClearInfo(int stars, int time)
{
    m_starCount = stars;
    m_clearTime = time;
    return true;
}
