// A full-screen container node; the base of game layers and dialogs.
#pragma once

#include "kite/Node.h"

namespace kite {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

} // namespace kite
