// The action manager: per-target lists of retained actions, stepped once per frame.
// Removal during `update` only marks; `purgeRemoved` drops marked actions afterwards and
// releases them last, so destructors that reach the manager again find it consistent.
#include "kite/ActionManager.h"

#include "kite/Action.h"
#include "kite/Log.h"
#include "kite/Node.h"
#include "kite/RefPtr.h"

#include <algorithm>

namespace kite {

// Runs actions on nodes, with one entry per node holding its actions in the order they were added.
// The entries are owned by m_targets, which sets the stepping order, while m_index holds the same
// entries sorted by node address for binary search. An action moves from addAction through a step
// per frame to removal, either by finishing or by being cancelled. Removal first marks the slot,
// and the purge later erases it, so indices stay usable while callbacks add and remove actions.
// The flag m_updating holds back purges during a frame and makes newly added actions wait for the
// next one.
struct ActionManager::TargetEntry {
    struct Slot {
        RefPtr<Action> action;
        bool removed = false;
        bool waiting = false; // Added during this frame's update: first steps next frame.
    };

    Node* target = nullptr; // Not retained; dangling only once every slot is removed.
    std::vector<Slot> slots;
    bool paused = false;

    bool hasLiveSlot() const {
        return std::any_of(slots.begin(), slots.end(), [](const Slot& s) { return !s.removed; });
    }
};

// Defined here, where TargetEntry is complete, because the unique_ptr members need the full type
// to delete an entry.
ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (auto& entry : m_targets) {
        for (auto& slot : entry->slots) {
            if (!slot.removed)
                slot.action->cancel();
            // The action may outlive the manager through another reference and must then be free
            // to be added again.
            slot.action->m_managed = false;
        }
    }
}

// Gives the node's place in the sorted index, or the place where it would have to be inserted.
ActionManager::IndexPlace ActionManager::indexPlace(const Node* target) const {
    return std::lower_bound(m_index.begin(), m_index.end(), target,
                            [](const IndexEntry& e, const Node* t) { return e.first < t; });
}

// Returns nullptr for an unknown node and for null, which addAction does not let in.
ActionManager::TargetEntry* ActionManager::findEntry(const Node* target) const {
    auto it = indexPlace(target);
    return it != m_index.end() && it->first == target ? it->second : nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: %s is null", action ? "target" : "action");
        return;
    }
    // An action stores one target and one progress, so a second run at the same time would
    // overwrite the first.
    if (action->m_managed) {
        log("ActionManager::addAction: action %p (tag %d) is already running", static_cast<void*>(action),
            action->getTag());
        return;
    }
    TargetEntry* entry = findEntry(target);
    if (!entry) {
        if (m_spareEntries.empty()) {
            m_targets.push_back(std::make_unique<TargetEntry>());
        } else {
            // A spare entry keeps the storage of its slot list; its old target and pause state are
            // overwritten below.
            m_targets.push_back(std::move(m_spareEntries.back()));
            m_spareEntries.pop_back();
        }
        entry = m_targets.back().get();
        entry->target = target;
        entry->paused = paused;
        const Node* key = target;
        // The index may hold a plain pointer because the entry stays at its address when m_targets
        // grows or is compacted.
        m_index.insert(indexPlace(key), {key, entry});
    } else if (!entry->hasLiveSlot()) {
        // Only removed slots are left, so the node counts as new. If it still has live actions,
        // the paused argument is ignored and the current state stays.
        entry->paused = paused;
    }
    action->m_managed = true;
    entry->slots.push_back({RefPtr<Action>(action), false, m_updating});
    // Starts last, when the slot exists, so a start that calls back into the manager finds the
    // action listed.
    action->startWithTarget(target);
}

void ActionManager::markRemoved(TargetEntry& entry, size_t slot) {
    TargetEntry::Slot& s = entry.slots[slot];
    if (s.removed)
        return;
    s.removed = true;
    // Cleared at once rather than at the purge, so the action can be added again in the same
    // frame.
    s.action->m_managed = false;
    m_needsPurge = true;
}

// Ends an action early, with cancel; one that finishes normally gets stop in stepTarget.
void ActionManager::cancelAndMark(TargetEntry& entry, size_t slot) {
    if (entry.slots[slot].removed)
        return;
    // Marked first: a cancel that reaches the manager again finds the slot gone.
    Action* action = entry.slots[slot].action.get();
    markRemoved(entry, slot);
    action->cancel();
}

void ActionManager::removeAllActions() {
    for (auto& entry : m_targets)
        for (size_t i = 0; i < entry->slots.size(); ++i)
            cancelAndMark(*entry, i);
    purgeRemovedIfIdle();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i)
        cancelAndMark(*entry, i);
    purgeRemovedIfIdle();
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->m_managed)
        return;
    // The original target is used because stop and cancel clear the current one.
    TargetEntry* entry = findEntry(action->getOriginalTarget());
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (!entry->slots[i].removed && entry->slots[i].action.get() == action) {
            cancelAndMark(*entry, i);
            break;
        }
    }
    purgeRemovedIfIdle();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i) {
        if (!entry->slots[i].removed && entry->slots[i].action->getTag() == tag) {
            cancelAndMark(*entry, i);
            // Removes just the first live match in the order of adding.
            break;
        }
    }
    purgeRemovedIfIdle();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    TargetEntry* entry = findEntry(target);
    if (!entry)
        return;
    for (size_t i = 0; i < entry->slots.size(); ++i)
        if (entry->slots[i].action->getTag() == tag)
            cancelAndMark(*entry, i);
    purgeRemovedIfIdle();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    TargetEntry* entry = findEntry(target);
    if (!entry)
        return nullptr;
    // Also finds actions that are paused or waiting for their first step.
    for (const auto& slot : entry->slots)
        if (!slot.removed && slot.action->getTag() == tag)
            return slot.action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    TargetEntry* entry = findEntry(target);
    if (!entry)
        return 0;
    return static_cast<size_t>(std::count_if(entry->slots.begin(), entry->slots.end(),
                                             [](const TargetEntry::Slot& s) { return !s.removed; }));
}

void ActionManager::pauseTarget(Node* target) {
    // Without an entry nothing is remembered: an action added later takes the paused argument
    // given to addAction.
    if (TargetEntry* entry = findEntry(target))
        entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (TargetEntry* entry = findEntry(target))
        entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    TargetEntry* entry = findEntry(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    if (m_updating) {
        log("ActionManager::update: called again from inside an action; ignored");
        return;
    }
    m_updating = true;
    // Entries added during the loop only hold waiting actions; indices stay valid.
    for (size_t i = 0; i < m_targets.size(); ++i)
        stepTarget(*m_targets[i], dt);
    m_updating = false;
    // Runs even if nothing was removed, because the purge also clears the waiting flags of actions
    // added in this frame.
    purgeRemoved();
}

void ActionManager::stepTarget(TargetEntry& entry, float dt) {
    auto runnable = [](const TargetEntry::Slot& s) { return !s.removed && !s.waiting; };
    // Must come before the node is retained: if all slots are removed, the target pointer may be
    // dangling.
    if (entry.paused || std::none_of(entry.slots.begin(), entry.slots.end(), runnable))
        return;
    // Keeps the node alive through its actions' callbacks (a RemoveSelf, say).
    RefPtr<Node> keepAlive(entry.target);
    // Slots may be appended while stepping: index, and never hold a slot reference across a step.
    for (size_t i = 0; i < entry.slots.size() && !entry.paused; ++i) {
        if (!runnable(entry.slots[i]))
            continue;
        // The pointer stays valid during the step even if the slots move, since the slot keeps its
        // reference until the purge after the frame.
        Action* action = entry.slots[i].action.get();
        action->step(dt);
        // The step removed its own action, which has then already been cancelled; a stop on top
        // would end it twice.
        if (entry.slots[i].removed)
            continue;
        if (action->isDone()) {
            action->stop();
            markRemoved(entry, i);
        }
    }
}

void ActionManager::purgeRemovedIfIdle() {
    if (!m_updating && m_needsPurge)
        purgeRemoved();
}

void ActionManager::purgeRemoved() {
    // Released at the end, once the lists are consistent again. The list's storage is kept
    // for the next purge (a release that purges again meanwhile starts a list of its own).
    std::vector<RefPtr<Action>> released;
    released.swap(m_released);
    for (auto& entry : m_targets) {
        auto& slots = entry->slots;
        for (auto& slot : slots) {
            // The frame is over, so actions added during it may step from now on.
            slot.waiting = false;
            if (slot.removed)
                released.push_back(std::move(slot.action));
        }
        slots.erase(
            std::remove_if(slots.begin(), slots.end(), [](const TargetEntry::Slot& s) { return s.removed; }),
            slots.end());
    }
    // Done while m_targets still owns the empty entries, since the test reads through them. The
    // order of the rest is kept, so the index stays sorted.
    m_index.erase(std::remove_if(m_index.begin(), m_index.end(),
                                 [](const IndexEntry& e) { return e.second->slots.empty(); }),
                  m_index.end());
    // Moves the entries in use to the front in their old order and the empty ones to the spares.
    // Without empty ones each unique_ptr is moved onto itself, which leaves it unchanged.
    size_t kept = 0;
    for (size_t i = 0; i < m_targets.size(); ++i) {
        if (m_targets[i]->slots.empty())
            m_spareEntries.push_back(std::move(m_targets[i]));
        else
            m_targets[kept++] = std::move(m_targets[i]);
    }
    m_targets.resize(kept);
    m_needsPurge = false;
    // Destructors may run here and call the manager again, so this has to follow the last change
    // to the lists.
    released.clear();
    // A nested purge may have left a list of its own; the one with more storage is kept.
    if (released.capacity() > m_released.capacity())
        m_released.swap(released);
}

} // namespace kite
