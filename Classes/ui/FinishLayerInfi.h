// The endless run's result: kills, gold, the distance flown and the best distance; a player
// without a name is asked for one over it.
#pragma once

#include "ui/ResultLayer.h"

class FinishLayerInfi : public ResultLayer {
public:
    static FinishLayerInfi* create(const kite::Color4B& dim);
    bool initWithColor(const kite::Color4B& dim);

protected:
    kite::Scene* createBattle() const override;
};
