#pragma once
#include "game/cards/CardLibrary.h"

#include <vector>

// Which offer the card popup composes: the level's opening picks, a mixed pick from a reward,
// or the pick after a won island.
enum class CardSelectionPlace : int { IntroUnits = 0, IntroMix = 1, Normal = 2 };

// Three cards offered at once (fewer when the catalogue runs dry), and the one recommended.
struct CardOffer {
    std::vector<CardBase> cards;
    int recommendedIndex = -1;

    // Whether the recommendation is shown for this kind of offer.
    static bool ShowsRecommendation(CardSelectionPlace setup) {
        return setup != CardSelectionPlace::IntroUnits;
    }
};

// What an offer is composed from.
struct OfferSources {
    const CardLibrary& library;
    Enums::GodType selectedGod = Enums::GodType::Default;
    // The god killed last; the selected god when none was recorded.
    Enums::GodType killedGod = Enums::GodType::Default;
    PlayerArmy army;
};

// Composes one offer. The opening offers hold one spawn card per class (tank, archer,
// healer) in shuffled order, each for 1 to 3 soldiers in the selected god's look. The pick
// after a won island mixes the selected god's cards with the killed god's and holds at most
// one god-empowering card. The caller records the selected god as the killed god afterwards.
CardOffer ComposeOffer(CardSelectionPlace setup, const OfferSources& sources, int num = 3);

// The body text a shown card carries: "+<n> <description>" for a plain positive count,
// the description alone otherwise.
std::string CardDescriptionText(const CardBase& card);
