// The card draw's result: the gold of the picked card; its button turns the other cards.
#pragma once

#include "ui/DialogLayer.h"

class CardPopUp : public DialogLayer {
public:
    static CardPopUp* create(int gold) { return kite::createAutoreleased<CardPopUp>(gold); }
    bool init(int gold);
    void onPopOk(kite::Ref* sender);
};
