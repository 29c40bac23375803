#pragma once
// UpdateHint: what a window tells the other windows of its project after an
// edit, so that they refresh only what changed.

namespace quarnel {

class CFlashObj;

struct UpdateHint {
    bool added = false;      // other was added to object
    bool removed = false;    // other was removed from object and destroyed
    bool changed = false;    // object's content or label changed
    bool structural = false; // the tree's structure changes (with added, removed or refresh)
    bool refresh = false;    // with structural: object's nodes are rebuilt
    CFlashObj *object = nullptr;
    CFlashObj *other = nullptr;

    static UpdateHint Added(CFlashObj *list, CFlashObj *element)
    {
        return {true, false, false, true, false, list, element};
    }
    static UpdateHint Removed(CFlashObj *list, CFlashObj *element)
    {
        return {false, true, false, true, false, list, element};
    }
    static UpdateHint Refresh(CFlashObj *list) { return {false, false, false, true, true, list, nullptr}; }
    static UpdateHint Changed(CFlashObj *object) { return {false, false, true, false, false, object, nullptr}; }
};

} // namespace quarnel
