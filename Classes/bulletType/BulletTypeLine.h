// A row of bullets across the firing direction, flying parallel (or each aimed at the hero).
#pragma once

#include "bulletType/BulletType.h"

class BulletTypeLine : public BulletType {
public:
    static BulletTypeLine* create();

    void shootBullet(int n) override;
    void update(float dt) override;

    const BulletForm_Line& getForm() const { return m_form; }

private:
    bool loadForm() override;

    BulletForm_Line m_form;
};
