// A fixture of game code: one asset that is built, one that is not, a family of which
// one member is built, and a child lookup that nothing provides.
void show() {
    load("there.png");
    load("scene1/cloud.png");
    load("fighters/ther%d.png");
    node->getChildByName("Button_pause");
    named->setName("Made_in_code");
    node->getChildByName("Made_in_code");
}
