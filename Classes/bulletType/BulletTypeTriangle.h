// An arrowhead: a row like the line's whose middle bullets lead by `delta` per rank.
#pragma once

#include "bulletType/BulletType.h"

class BulletTypeTriangle : public BulletType {
public:
    static BulletTypeTriangle* create();

    void shootBullet(int n) override;
    void update(float dt) override;

    const BulletForm_Triangle& getForm() const { return m_form; }

private:
    bool loadForm() override;

    BulletForm_Triangle m_form;
};
