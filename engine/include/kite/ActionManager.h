// Runs the actions of all nodes once per frame, before every scheduled update.
// Retains actions, not nodes; a node's destructor drops its actions. Removed actions are
// cancelled at once; while updating, they and their targets are only marked and are
// purged after the loop.
#pragma once

#include "kite/Ref.h"
#include "kite/RefPtr.h"

#include <cstddef>
#include <memory>
#include <utility>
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
    // Sorted by target: a target's first action and its last one's purge move entries in kept
    // storage, with no map node to allocate or free.
    using IndexEntry = std::pair<const Node*, TargetEntry*>;
    using IndexPlace = std::vector<IndexEntry>::const_iterator;
    std::vector<IndexEntry> m_index;
    // Entries of targets whose actions all ended, with their slot lists, for the next targets.
    std::vector<std::unique_ptr<TargetEntry>> m_spareEntries;
    // The actions a purge releases, kept for the next purge's list.
    std::vector<RefPtr<Action>> m_released;
    bool m_updating = false;
    bool m_needsPurge = false;

    TargetEntry* findEntry(const Node* target) const;
    // Where `target` is or would be in the index.
    IndexPlace indexPlace(const Node* target) const;
    // Marks the action in `slot` of `entry` removed; callers purge with `purgeRemovedIfIdle`.
    void markRemoved(TargetEntry& entry, size_t slot);
    // The same for an action removed before it finished: it is cancelled, not stopped.
    void cancelAndMark(TargetEntry& entry, size_t slot);
    void purgeRemovedIfIdle();
    void purgeRemoved();
    void stepTarget(TargetEntry& entry, float dt);
};

} // namespace kite
