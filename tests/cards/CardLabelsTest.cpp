/*
 * Measures the text of real cards, god cards and the god info bar with the font, and fails when a
 * label does not fit its band at the smallest readable size. Each test fills an object from the
 * scene or a template with shipped content and passes its labels to ExpectFits, which reports the
 * misfit with the card's name. A last test feeds in a name that is too long, to prove that the
 * measurement can fail.
 */
#include "CardFixtures.h"
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/cards/Card.h"
#include "game/cards/CardCatalogue.h"
#include "game/cards/CardElement.h"
#include "game/cards/CardLooks.h"
#include "game/cards/CardOffer.h"
#include "game/cards/GodInfoBar.h"
#include "game/data/ContentFolder.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameScenes.h"
#include "ui/LabelFit.h"

#include <gtest/gtest.h>

using namespace cards_test;

namespace {

// The game scene with the shipped content, and the font's measurement of its labels.
class CardLabelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterGameScenes(engine_);
        engine_.LoadSceneNow(kMainSceneIndex);
        engine_.RunFrames(2);
        // Registering the catalogue also returns the library, whose records the tests walk
        // through.
        library_ = CardCatalogue::Register(engine_.resources(), DefaultContentDir());
    }
    engine::GameObject& Make(const char* templateName) {
        const auto* tmpl = engine_.resources().FindTemplate(templateName);
        EXPECT_TRUE(tmpl) << templateName;
        return engine_.Instantiate(*tmpl);
    }
    void ExpectFits(const engine::Text* label, const std::string& where) {
        // The fatal assert leaves only this helper, so the calling test goes on to its next label.
        ASSERT_TRUE(label) << where;
        // Misfit returns text only when something is wrong, and an empty result means the label
        // fits. ADD_FAILURE is not fatal, so one run lists every label that is too big.
        if (auto misfit = measure_.Misfit(*label, looks_.minLabelSize))
            ADD_FAILURE() << where << ": " << *misfit;
    }

    // The store and its scope come before the engine, so they are there while it is built and
    // still there while it is destroyed.
    engine::MemoryStore store_;
    SaveStore::Scope scope_{store_};
    engine::Engine engine_{nullptr, 3};
    std::shared_ptr<const CardLibrary> library_;
    CardLooks looks_ = CardLooks::Load(DefaultContentDir());
    labelfit::LabelMeasure measure_{DefaultContentDir()};
};

TEST_F(CardLabelsTest, EveryCardOfTheCatalogueReadsInsideItsBands) {
    if (!measure_) GTEST_SKIP() << "the DejaVu Sans font is not installed";
    ASSERT_TRUE(library_);
    auto& go = Make("UI/Card");
    // One card object serves the whole loop, and each Init replaces the texts of the record
    // before.
    auto* card = go.GetComponent<Card>();
    ASSERT_TRUE(card);
    for (const auto& record : library_->allCards) {
        if (!record) continue;
        // Opening offers draw 1 to 3 soldiers; ranges are drawn before they are shown.
        std::vector<std::string> amounts{record->SpawnAmount};
        if (record->CardGodType == GodType::Default) amounts = {"1", "2", "3"};
        // This check comes last, so a range wins over the 1 to 3 of the generic cards. Only the
        // lower end is measured: "2-4" is shown as "2".
        if (auto range = record->SpawnAmount.find('-'); range != std::string::npos)
            amounts = {record->SpawnAmount.substr(0, range)};
        for (const auto& amount : amounts) {
            // The record is shared and const, so the amount is changed on a copy.
            CardBase shown = *record;
            shown.SpawnAmount = amount;
            card->Init(shown, true);
            ExpectFits(card->title.get(), record->CardName + " title");
            ExpectFits(card->description.get(), record->CardName + " description");
        }
    }
    // Checked once after the loop, since this label is not among the texts taken from each record
    // above.
    ExpectFits(card->recommendText.get(), "recommendation");
}

TEST_F(CardLabelsTest, EveryGodCardReadsInsideItsBands) {
    if (!measure_) GTEST_SKIP() << "the DejaVu Sans font is not installed";
    ASSERT_TRUE(library_);
    for (const char* name : {"UI/GodCard", "UI/GodCardAttack"}) {
        auto& go = Make(name);
        auto* element = go.GetComponent<CardElement>();
        ASSERT_TRUE(element);
        for (const auto& record : library_->allGodCards) {
            // Init takes a shared pointer to a record it may hold on to, so each card gets its own
            // copy.
            element->Init(std::make_shared<GodCardRecord>(*record));
            ExpectFits(element->title.get(), record->CardName + " title");
            ExpectFits(element->description.get(), record->CardName + " description");
        }
    }
}

TEST_F(CardLabelsTest, EveryGodsTitleReadsInsideTheInfoBarsBand) {
    if (!measure_) GTEST_SKIP() << "the DejaVu Sans font is not installed";
    auto bars = engine_.FindObjectsOfType<GodInfoBar>(true);
    ASSERT_FALSE(bars.empty());
    GodInfoBar& bar = *bars.front();
    // Covers the enum values 1 to 6. GodType::Default is not a god with a title of its own.
    for (int g = 1; g <= 6; ++g) {
        bar.infoTitle->set_text(bar.TitleOf(static_cast<GodType>(g)));
        ExpectFits(bar.infoTitle.get(), "info bar title " + bar.infoTitle->text());
    }
}

// What the check catches: a name too long for the band.
TEST_F(CardLabelsTest, ANameTooLongForTheBandIsCaught) {
    if (!measure_) GTEST_SKIP() << "the DejaVu Sans font is not installed";
    auto& go = Make("UI/Card");
    auto* card = go.GetComponent<Card>();
    CardBase shown;
    shown.CardName = "Kindred Circle of Protection";
    card->Init(shown, true);
    // At the readable size it takes two lines, and the band holds one.
    auto misfit = measure_.Misfit(*card->title, looks_.minLabelSize);
    // The misfit must exist and must be about height: a label that was merely too wide would not
    // prove the line limit.
    ASSERT_TRUE(misfit);
    EXPECT_NE(misfit->find("tall"), std::string::npos) << *misfit;
}

} // namespace
