// The boss rush's result: kills, gold and score of the run.
#pragma once

#include "ui/ResultLayer.h"

class FinishLayer : public ResultLayer {
public:
    static FinishLayer* create(const kite::Color4B& dim);
    bool initWithColor(const kite::Color4B& dim);

protected:
    kite::Scene* createBattle() const override;
};
