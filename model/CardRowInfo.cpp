/*
 * Manages an ordered list of Spider cards, either as copies or as shared objects. Lookups and
 * removal dereference the stored entries, so the list relies on holding no null pointers.
 */
#include "model/CardRowInfo.h"

#include <algorithm>

engine::RefPtr<CardRowInfo> CardRowInfo::create()
{
    return engine::RefPtr<CardRowInfo>(new CardRowInfo());
}

void CardRowInfo::addCardInfo(const CardInfo_Spider* card)
{
    // A null `card` still adds an entry, an empty card, so the count grows by one.
    auto copy = CardInfo_Spider::create();
    copy->setCardInfo(card);
    m_pCards.push_back(copy);
}

void CardRowInfo::insertCardInfo(const engine::RefPtr<CardInfo_Spider>& card, int index)
{
    if (card == nullptr) {
        return;
    }
    // In a row of 3 cards, index -2 becomes 0 (the front) and index 9 becomes 3 (the end).
    const int place = std::clamp(index, 0, count());
    m_pCards.insert(m_pCards.begin() + place, card);
}

void CardRowInfo::removeCardInfo(const CardInfo_Spider* card)
{
    const auto found = std::find_if(
        m_pCards.begin(), m_pCards.end(), [card](const auto& held) { return held->isEqualCardInfo(card); });
    if (found != m_pCards.end()) {
        m_pCards.erase(found);
    }
}

CardInfo_Spider* CardRowInfo::getCardInfo(int index) const
{
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    // The row keeps ownership; the plain pointer is good only while something still holds the
    // card.
    return m_pCards[static_cast<std::size_t>(index)].get();
}

CardInfo_Spider* CardRowInfo::lastCardInfo() const
{
    return m_pCards.empty() ? nullptr : m_pCards.back().get();
}

void CardRowInfo::removeAllCardInfo()
{
    m_pCards.clear();
    m_laidOutCount = 0;
    m_bFolded = false;
}

void CardRowInfo::setCardRowInfo(const CardRowInfo* other)
{
    // Clearing first would destroy the source when a row is copied onto itself.
    if (other == this) {
        return;
    }
    m_pCards.clear();
    if (other == nullptr) {
        return;
    }
    for (const auto& card : other->m_pCards) {
        addCardInfo(card.get());
    }
}
