#include "engine/engine.h"

int main() {
    pf::Engine engine;
    engine.StepFrames(1);
    return 0;
}
