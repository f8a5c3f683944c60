/*
 * Turns columns, piles and slots into screen points, builds tables to order and reports where the
 * model and the pictures part. Points come from the scene's idxToPos, so input follows the current
 * column spacing. The two checks return text: tableMismatch compares the table with its pictures,
 * and differsFromDeal compares it with the retry copy. The helpers reach the scene through game(),
 * so a game must be open before they are called, and the checks expect the cards to be at rest.
 */
#pragma once
// The Klondike screen on the headless clock, with input aimed through the scene's own layout and
// checks that the table and its pictures agree.
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CardTableFixture.h"
#include "games/SolitaireGameScene.h"

// Apart from openKlondike and picturesDisagree, the helpers are static and look the scene up anew
// on each call, so they go on working after a test destroys the scene and opens another.
class SolitaireSceneTest : public CardTableTest<SolitaireGameScene> {
protected:
    // Launches (unless running) and opens the Klondike screen in the given play state.
    void openKlondike(_nowPlayGameKind state = eNowPlay_SolitaireClassic, bool alreadyLaunched = false)
    {
        openGame(state, alreadyLaunched);
    }

    // The reference points into the open scene. Do not keep it across destroyInstance.
    static PosInfo_Solitaire& table() { return *game()->m_pPosInfo; }

    std::string picturesDisagree() const override { return tableMismatch(); }

    // The row need not hold a card: row 0 of an empty column gives the place where a card would be
    // dropped.
    static engine::Vec2 cellPoint(int column, int row)
    {
        return game()->idxToPos(SolitaireGameScene::fieldIndex(column, row));
    }
    static float cardHeight() { return game()->m_pImgInfo[0][0]->m_pSprite->getContentSize().height; }
    // A point on the strip of a field card that the card below leaves uncovered.
    static engine::Vec2 grabPoint(int column, int row)
    {
        // Half the height less 4 puts the point 4 points under the card's top edge. The card below
        // starts one gap lower, so it does not cover this point.
        return cellPoint(column, row) + engine::Vec2(0, cardHeight() / 2 - 4);
    }
    static engine::Vec2 stockPoint() { return game()->idxToPos(SolitaireGameScene::kStockPos); }
    // The fan shows up to three cards: one card is in slot 0, two put the top in slot 1, three or
    // more put it in slot 2. The waste must not be empty, since a count of 0 would give the index
    // before the first slot.
    static engine::Vec2 wasteTopPoint()
    {
        const int count = static_cast<int>(table().m_aEnDeck.size());
        return game()->idxToPos(SolitaireGameScene::kWasteSlot + std::min(count, 3) - 1);
    }
    static engine::Vec2 homePoint(int pile) { return game()->idxToPos(SolitaireGameScene::homeIndex(pile, 0)); }

    static int columnCount(int column) { return SolitaireRules::columnCount(table(), column); }

    // Drags so that the lead picture lands centred on `destination`.
    static void dragCard(engine::Vec2 grab, engine::Vec2 cardCentre, engine::Vec2 destination)
    {
        drag(grab, destination + (grab - cardCentre), 12);
    }
    static void dragFieldToColumn(int column, int row, int target)
    {
        const int count = columnCount(target);
        // A filled column is aimed at through its last card, the one a run must fit.
        const engine::Vec2 onto = count > 0 ? cellPoint(target, count - 1) : cellPoint(target, 0);
        dragCard(grabPoint(column, row), cellPoint(column, row), onto);
    }

    // Empty when the table and its pictures agree; otherwise what differs.
    static std::string tableMismatch()
    {
        std::ostringstream out;
        SolitaireGameScene& scene = *game();
        const PosInfo_Solitaire& posInfo = table();
        if (!posInfo.isDeckIntact() || posInfo.cardCount() != 52) {
            out << "deck not intact (" << posInfo.cardCount() << " cards); ";
        }
        const auto expectAt = [&](const CardInfo_Solitaire& card, int index, const char* where) {
            const ImgInfo_Solitaire* img = scene.imgOf(&card);
            const engine::Vec2 point = scene.idxToPos(index);
            const engine::Vec2 stands = img->m_pSprite->getPosition();
            // A picture at rest has the expected index, no move target (-1), the position that
            // index maps to and full scale. Position and scale are compared with a small tolerance
            // because they are floats.
            if (img->m_nCardPos != index || img->m_nMovePos != -1 || std::fabs(stands.x - point.x) > 0.01f
                || std::fabs(stands.y - point.y) > 0.01f || std::fabs(img->m_pSprite->getScale() - 1.0f) > 0.001f) {
                out << where << " card " << card.m_suit << "," << card.m_number << " picture at " << img->m_nCardPos
                    << " expected " << index << "; ";
            }
        };
        for (int pile = 0; pile < 4; ++pile) {
            for (int level = 0; level < 13 && posInfo.m_CHomeCell[pile][level]->isCardInfo(); ++level) {
                expectAt(*posInfo.m_CHomeCell[pile][level], SolitaireGameScene::homeIndex(pile, level), "home");
                if (!scene.imgOf(posInfo.m_CHomeCell[pile][level].get())->m_bFlip) {
                    out << "home card face down; ";
                }
            }
        }
        for (int column = 0; column < 7; ++column) {
            const int count = columnCount(column);
            for (int row = 0; row < count; ++row) {
                expectAt(*posInfo.m_CFieldCell[column][row], SolitaireGameScene::fieldIndex(column, row), "field");
            }
            // Rows above the last may be face up or down during play, so the last one alone has a
            // required face.
            if (count > 0 && !scene.imgOf(posInfo.m_CFieldCell[column][count - 1].get())->m_bFlip) {
                out << "last card of column " << column << " face down; ";
            }
        }
        for (const auto& card : posInfo.m_aDisDeck) {
            expectAt(*card, SolitaireGameScene::kStockPos, "stock");
            if (scene.imgOf(card.get())->m_bFlip) {
                out << "stock card face up; ";
            }
        }
        const int waste = static_cast<int>(posInfo.m_aEnDeck.size());
        for (int k = 0; k < waste; ++k) {
            const CardInfo_Solitaire& card = *posInfo.m_aEnDeck[static_cast<std::size_t>(k)];
            const int fromTop = waste - 1 - k;
            // Up to three waste cards fill the slots from the left in order. With five, cards 2, 3
            // and 4 take slots 0, 1 and 2, while cards 0 and 1 are checked only for still
            // belonging to the waste.
            if (waste < 4) {
                expectAt(card, SolitaireGameScene::kWasteSlot + k, "waste");
            } else if (fromTop < 3) {
                expectAt(card, SolitaireGameScene::kWasteSlot + 2 - fromTop, "waste");
            } else if (scene.imgOf(&card)->m_eCellType != eCellType_EnDeck) {
                out << "covered waste card off the waste; ";
            }
            // Cards under the fan are hidden; a continued game deals them face down.
            if (fromTop < 3 && !scene.imgOf(&card)->m_bFlip) {
                out << "waste card face down; ";
            }
        }
        return out.str();
    }

    // Empty when the table equals the dealt one kept for retry, faces included.
    static std::string differsFromDeal()
    {
        const PosInfo_Solitaire& dealt = *hGameControl::shareInstance()->m_pRetryClassic_Solitaire;
        const PosInfo_Solitaire& now = table();
        std::ostringstream out;
        for (int pile = 0; pile < 4; ++pile) {
            for (int level = 0; level < 13; ++level) {
                if (!now.m_CHomeCell[pile][level]->isEqualCardInfo(dealt.m_CHomeCell[pile][level].get())) {
                    out << "home " << pile << "," << level << "; ";
                }
            }
        }
        for (int column = 0; column < 7; ++column) {
            const int count = SolitaireRules::columnCount(dealt, column);
            for (int row = 0; row < 22; ++row) {
                if (!now.m_CFieldCell[column][row]->isEqualCardInfo(dealt.m_CFieldCell[column][row].get())) {
                    // The row < count test keeps empty cells out, as they have no card whose face
                    // could be compared.
                    out << "field " << column << "," << row << "; ";
                } else if (row < count
                    && game()->imgOf(now.m_CFieldCell[column][row].get())->m_bFlip != (row == count - 1)) {
                    out << "face of " << column << "," << row << "; ";
                }
            }
        }
        // The sizes are compared first, so the loop cannot run past the end of the second deck.
        const auto sameDeck = [](const auto& a, const auto& b) {
            if (a.size() != b.size()) {
                return false;
            }
            for (std::size_t k = 0; k < a.size(); ++k) {
                if (!a[k]->isEqualCardInfo(b[k].get())) {
                    return false;
                }
            }
            return true;
        };
        if (!sameDeck(now.m_aDisDeck, dealt.m_aDisDeck)) {
            out << "stock; ";
        }
        if (!sameDeck(now.m_aEnDeck, dealt.m_aEnDeck)) {
            out << "waste; ";
        }
        return out.str();
    }

public:
    using Card = std::pair<int, int>; // suit, number
    // A home count of 3 for pile 0 means suit 0, numbers 0 to 2. Columns list their cards from the
    // top row down and may be fewer than seven. The last waste card is the top one.
    struct Layout {
        std::array<int, 4> home{};
        std::vector<std::vector<Card>> columns;
        // Rows face down at the top of each column.
        std::array<int, 7> faceDown{};
        std::vector<Card> waste;
    };

protected:
    // Puts a table of the test's choosing on the screen at rest: the cards not named go to the
    // stock in order, and the undo list starts empty.
    static void arrange(const Layout& layout)
    {
        SolitaireGameScene& scene = *game();
        PosInfo_Solitaire& posInfo = table();
        posInfo.resetPosInfo();
        bool used[4][13] = {};
        // Marks the card as used so that it is left out of the stock. A card named twice fails the
        // test here, though the arranging goes on.
        const auto take = [&](Card card) {
            EXPECT_FALSE(used[card.first][card.second]) << "card " << card.first << "," << card.second << " twice";
            used[card.first][card.second] = true;
            return CardInfo_Solitaire::createWithCardInfo(card.first, card.second);
        };
        for (int pile = 0; pile < 4; ++pile) {
            for (int level = 0; level < layout.home[static_cast<std::size_t>(pile)]; ++level) {
                posInfo.m_CHomeCell[pile][level]->setInfo(take({pile, level}).get());
            }
        }
        for (std::size_t column = 0; column < layout.columns.size(); ++column) {
            for (std::size_t row = 0; row < layout.columns[column].size(); ++row) {
                posInfo.m_CFieldCell[column][row]->setInfo(take(layout.columns[column][row]).get());
            }
        }
        for (const Card& card : layout.waste) {
            posInfo.m_aEnDeck.push_back(take(card));
        }
        // The end of the stock is its top, so the highest unused number of the highest suit turns
        // over first.
        for (int suit = 0; suit < 4; ++suit) {
            for (int number = 0; number < 13; ++number) {
                if (!used[suit][number]) {
                    posInfo.m_aDisDeck.push_back(CardInfo_Solitaire::createWithCardInfo(suit, number));
                }
            }
        }
        const auto place = [&](const CardInfo_Solitaire& card, int index, bool face, int z) {
            ImgInfo_Solitaire* img = scene.imgOf(&card);
            // The reset comes first, so that the face, index and position set below are the ones
            // that remain.
            img->resetImgInfo(scene.idxToPos(-1));
            img->setFlipImg(face);
            img->m_nCardPos = index;
            img->m_eCellType = ImgInfo_Solitaire::cellTypeOf(index);
            img->m_pSprite->setLocalZOrder(z);
            img->m_pSprite->setPosition(scene.idxToPos(index));
        };
        for (int column = 0; column < 7; ++column) {
            const int gap = SolitaireRules::columnGap(columnCount(column));
            // The gap is kept in the table and in the scene, and both must be set alike.
            posInfo.m_nFieldGap[static_cast<std::size_t>(column)] = gap;
            scene.setSolitaireColumnGap(column, gap);
        }
        for (int pile = 0; pile < 4; ++pile) {
            for (int level = 0; level < 13 && posInfo.m_CHomeCell[pile][level]->isCardInfo(); ++level) {
                place(*posInfo.m_CHomeCell[pile][level], SolitaireGameScene::homeIndex(pile, level), true, level);
            }
        }
        for (int column = 0; column < 7; ++column) {
            for (int row = 0; row < columnCount(column); ++row) {
                place(*posInfo.m_CFieldCell[column][row], SolitaireGameScene::fieldIndex(column, row),
                    row >= layout.faceDown[static_cast<std::size_t>(column)], row);
            }
        }
        for (std::size_t k = 0; k < posInfo.m_aDisDeck.size(); ++k) {
            place(*posInfo.m_aDisDeck[k], SolitaireGameScene::kStockPos, false, static_cast<int>(k));
        }
        const int waste = static_cast<int>(posInfo.m_aEnDeck.size());
        for (int k = 0; k < waste; ++k) {
            const int fromTop = waste - 1 - k;
            // With five waste cards, k = 0 to 4 gives slots 0, 0, 0, 1 and 2: the covered cards
            // lie under the leftmost fanned one. The rising z order keeps the newest card in
            // front.
            const int slot = waste < 4 ? k : std::max(0, 2 - fromTop);
            place(*posInfo.m_aEnDeck[static_cast<std::size_t>(k)], SolitaireGameScene::kWasteSlot + slot, true, k + 1);
        }
        // Undo entries recorded before this point describe moves on the replaced table and could
        // not be applied to the new one.
        scene.m_pUndoList.clear();
        scene.m_bAutoHomeStop = false;
        scene.removeChildByTag(GameUI::kTagAutoCompletePrompt);
        scene.removeChildByTag(GameUI::kTagAutoCompleteButton);
        scene.m_gameOrder = eSolitaireOrder_Playing;
    }
};
