/*
 * Looks up a word's text in the language that hNetworkMessage currently holds.
 */
#include "app/NationWords.h"
#include "app/hGameControl.h"
#include "bridge/hNetworkMessage.h"

const std::string& hGameControl::getNationWord(_nationWord word) const
{
    return nationWordText(word, hNetworkMessage::SharedInstance()->m_language);
}
