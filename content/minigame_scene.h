#pragma once

namespace pf {

class Scene;

// The sliding picture scene "MinigameScene" as it is authored: a camera over a picture board, one
// board per difficulty (easy 3 x 3, normal 4 x 4, hard 5 x 5) with its pieces on their starting cells,
// the puzzle manager and its clock, a difficulty choice, a start button, the win and lose displays and
// buttons back to the home scene.
//
// Objects tests and tools reach by name: "ChooseEasy", "ChooseNormal", "ChooseHard", "StartButton",
// "BackButton", "RestartButton", "TimeCountdown" (the clock display), "CountdownText", "Win", "Lose",
// "Board3x3" / "Board4x4" / "Board5x5", each with "Cell r,c" tap areas under "TapAreas".
void BuildMinigameScene(Scene& scene);

// Time limits of the three difficulties, in seconds.
int MinigameDurationFor(int level);

}  // namespace pf
