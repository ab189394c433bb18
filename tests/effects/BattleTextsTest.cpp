// The battle's rising texts: three layers read from the battle description,
// the field layer following the battle's time while the others follow the
// frames, texts for a missing layer dropped; in a battle, the money of a wave called early
// rises on the second field layer.
#include "effects/BattleTexts.h"

#include "support/game/BattleTestSupport.h"
#include "support/xml/XMLTestSupport.h"

#include "effects/FloatingTexts.h"

#include <gtest/gtest.h>

namespace
{

const char* const kLayers = "<floating speed='10' speed_alpha='0.5' string_before='+'/>"
                            "<floating2 speed='10' speed_alpha='0.5'/>"
                            "<floating3 speed='10' speed_alpha='0.5' offset_pos='0 -40'/>";

size_t countOf(const cBattleTexts& texts, cBattleTexts::eLayer layer)
{
    const cFloatingTexts* floating = texts.get(layer);
    return floating != nullptr ? floating->getTexts().size() : 0;
}

} // namespace

TEST(BattleTexts, TheFieldLayerFollowsTheBattlesTimeAndTheOthersTheFrames)
{
    auto description = xmltest::parseText(std::string("<game>") + kLayers + "</game>");
    cBattleTexts texts(description.get());
    ASSERT_NE(texts.get(cBattleTexts::kScreen), nullptr);
    EXPECT_EQ(texts.get(cBattleTexts::kScreen)->getOffset(), Engine::cVector2(0.0f, -40.0f));
    texts.addNumber(cBattleTexts::kField, 5, {100.0f, 100.0f});
    texts.addNumber(cBattleTexts::kSecondField, 7, {100.0f, 100.0f});
    texts.addText(cBattleTexts::kScreen, u"x2", {100.0f, 100.0f});
    EXPECT_EQ(texts.get(cBattleTexts::kField)->getTexts()[0].text, u"+5");

    // 1.5 s with no battle time: the field's text waits, the others fade out.
    texts.update(0.0f, 1.5f);
    EXPECT_EQ(countOf(texts, cBattleTexts::kField), 1u);
    EXPECT_FLOAT_EQ(texts.get(cBattleTexts::kField)->getTexts()[0].alpha, 1.0f);
    EXPECT_EQ(countOf(texts, cBattleTexts::kSecondField), 1u);
    EXPECT_EQ(countOf(texts, cBattleTexts::kScreen), 1u);
    texts.update(0.0f, 0.6f);
    EXPECT_EQ(countOf(texts, cBattleTexts::kSecondField), 0u);
    EXPECT_EQ(countOf(texts, cBattleTexts::kScreen), 0u);
    // Running at double speed: two seconds of the battle in one frame.
    texts.update(2.0f, 1.0f);
    EXPECT_EQ(countOf(texts, cBattleTexts::kField), 0u);
}

TEST(BattleTexts, AMissingLayerDropsItsTexts)
{
    auto description = xmltest::parseText("<game><floating/></game>");
    cBattleTexts texts(description.get());
    EXPECT_NE(texts.get(cBattleTexts::kField), nullptr);
    EXPECT_EQ(texts.get(cBattleTexts::kSecondField), nullptr);
    texts.addNumber(cBattleTexts::kSecondField, 3, {});
    texts.addText(cBattleTexts::kScreen, u"lost", {});
    texts.update(0.1f, 0.1f);
    texts.drawField();
    texts.drawScreen();
    cBattleTexts none(nullptr);
    for (const auto layer :
         {cBattleTexts::kField, cBattleTexts::kSecondField, cBattleTexts::kScreen})
        EXPECT_EQ(none.get(layer), nullptr);
}

TEST(BattleTexts, AWaveCalledEarlyShowsItsMoneyOnTheSecondFieldLayer)
{
    battletest::cBattleWorld battle;
    std::string game = battletest::cBattleWorld::gameText();
    game.replace(game.rfind("</game>"), 7, std::string(kLayers) + "</game>");
    battle.files.writeData("game/game.xml", game);
    battle.start();
    cBattleTexts* texts = battle.game->getBattleTexts();
    ASSERT_NE(texts, nullptr);
    battle.game->setPaused(false);
    const int money = g_gameState->getGameMoney();
    battle.game->invokeNextWave();
    const int paid = g_gameState->getGameMoney() - money;
    ASSERT_GT(paid, 0);
    ASSERT_EQ(countOf(*texts, cBattleTexts::kSecondField), 1u);
    EXPECT_EQ(texts->get(cBattleTexts::kSecondField)->getTexts()[0].text, Engine::toWString(paid));
    EXPECT_EQ(countOf(*texts, cBattleTexts::kField), 0u);
    battle.stop();
}
