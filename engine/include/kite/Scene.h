// The root of a running tree; sized to the visible area, anchored at its corner.
#pragma once

#include "kite/Node.h"

namespace kite {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

} // namespace kite
