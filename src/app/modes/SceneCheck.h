#pragma once
// Does the table show the rule state? The checks that headless watch play runs
// after every turn and at every hand start; another driver of seat 0 (autoplay)
// runs the same and adds its own.
#include <string>
#include <vector>

class GameManager;

namespace lumora::match {

// After a turn: table cards, the discard pile, the counters, seat 0's card
// objects and card conservation. "" when the scene agrees, else what does not.
std::string checkTurn(const GameManager& gm);

// Live scene objects under the canvas root (destroyed ones excluded).
int countSceneObjects();

// Checks across hands, fed at each hand's clean-up (MatchFlow::afterHandCleanUp).
class SceneChecker {
  public:
    std::string afterTurn(const GameManager& gm) { return checkTurn(gm); }
    // Nothing tagged as a leftover remains, and the object count is the same as
    // after the previous clean-up (nothing leaks from hand to hand).
    std::string afterCleanUp();
    int baselineObjects() const { return baseline_; }

  private:
    int baseline_ = -1;
    std::vector<std::string> names_;    // the objects' names at the previous clean-up
    std::vector<std::string> scratch_;  // this clean-up's, before they become names_
};

}  // namespace lumora::match
