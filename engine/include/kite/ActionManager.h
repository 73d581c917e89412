// Runs the actions of all nodes once per frame, before every scheduled update.
// Retains actions, not nodes; a node's destructor drops its actions. Removed actions are
// cancelled at once; while updating, they and their targets are only marked and are
// purged after the loop.
#pragma once

#include "kite/Ref.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kite {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Retains `action` and starts it on `target` at once; it first advances in the next
    // `update` (an action added while the manager is updating waits for the next frame).
    // `paused` applies only when `target` has no running action yet: otherwise the
    // target keeps its paused state.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // Removes the first action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    // The first running action of `target` with `tag`, or nullptr.
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Advances every running action of every unpaused target by `dt` seconds, in the
    // order the targets first got an action, and each target's actions in the order added.
    // Finished actions are stopped and removed.
    void update(float dt);

private:
    struct TargetEntry;
    std::vector<std::unique_ptr<TargetEntry>> m_targets;
    std::unordered_map<const Node*, TargetEntry*> m_index;
    bool m_updating = false;
    bool m_needsPurge = false;

    TargetEntry* findEntry(const Node* target) const;
    // Marks the action in `slot` of `entry` removed; callers purge with `purgeRemovedIfIdle`.
    void markRemoved(TargetEntry& entry, size_t slot);
    // The same for an action removed before it finished: it is cancelled, not stopped.
    void cancelAndMark(TargetEntry& entry, size_t slot);
    void purgeRemovedIfIdle();
    void purgeRemoved();
    void stepTarget(TargetEntry& entry, float dt);
};

} // namespace kite
