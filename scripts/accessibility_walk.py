#!/usr/bin/python3
"""Walks the accessible tree (AT-SPI) of the running desktop program and
reports, window by window, the controls a user needs that have no accessible
name. Run by scripts/accessibility.sh; exits 1 when one lacks a name."""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

# Controls a person reads or acts on.
NEEDS_NAME = {
    Atspi.Role.PUSH_BUTTON, Atspi.Role.TOGGLE_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.RADIO_BUTTON,
    Atspi.Role.COMBO_BOX, Atspi.Role.SPIN_BUTTON, Atspi.Role.TEXT, Atspi.Role.ENTRY,
    Atspi.Role.PASSWORD_TEXT, Atspi.Role.SLIDER, Atspi.Role.PAGE_TAB, Atspi.Role.TREE,
    Atspi.Role.TREE_TABLE, Atspi.Role.TABLE, Atspi.Role.LIST, Atspi.Role.MENU_ITEM,
}


# Roles of widgets that say nothing of themselves; listed with --verbose.
UNKNOWN = {Atspi.Role.UNKNOWN, Atspi.Role.FILLER, Atspi.Role.SCROLL_PANE}
VERBOSE = "--verbose" in sys.argv


def find_app(name, wait):
    end = time.time() + wait
    while time.time() < end:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.5)
    return None


def labelled_by(node):
    try:
        for relation in node.get_relation_set():
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                for k in range(relation.get_n_targets()):
                    if (relation.get_target(k).get_name() or "").strip():
                        return True
    except Exception:
        pass
    return False


def showing(node):
    try:
        return node.get_state_set().contains(Atspi.StateType.SHOWING)
    except Exception:
        return False


def walk(node, path, window, found, depth=0):
    if depth > 60 or not showing(node):
        return
    role = node.get_role()
    name = (node.get_name() or "").strip()
    if role in (Atspi.Role.INTERNAL_FRAME, Atspi.Role.FRAME, Atspi.Role.DIALOG) and name:
        window = name
        found.setdefault(window, [])
    if role in NEEDS_NAME or (role in UNKNOWN and VERBOSE):
        named = bool(name) or labelled_by(node)
        found.setdefault(window, []).append((named, node.get_role_name(), path, node))
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, path + "/" + (child.get_role_name() or "?"), window, found, depth + 1)


def describe(node):
    """What tells an unnamed control apart: its text, its place among its
    siblings and their names."""
    parts = []
    try:
        text = node.get_text(0, 40) if node.get_role() in (Atspi.Role.TEXT, Atspi.Role.ENTRY) else ""
        if text:
            parts.append(f"text={text!r}")
    except Exception:
        pass
    parent = node.get_parent()
    if parent is not None:
        names = []
        for k in range(parent.get_child_count()):
            sibling = parent.get_child_at_index(k)
            if sibling is not None and sibling.get_name():
                names.append(sibling.get_name())
        parts.append(f"beside {names[:6]}")
    return " ".join(parts)


def main():
    names = [a for a in sys.argv[1:] if not a.startswith("--")]
    app = find_app(names[0] if names else "quarnel-a11y-host", 30)
    if app is None:
        print("the program did not appear on the accessibility bus")
        return 2
    found = {}
    for i in range(app.get_child_count()):
        top = app.get_child_at_index(i)
        if top is not None:
            walk(top, top.get_role_name(), top.get_name() or "main window", found)
    total = unnamed = 0
    for window, controls in found.items():
        missing = [c for c in controls if not c[0]]
        total += len(controls)
        unnamed += len(missing)
        print(f"{window}: {len(controls)} controls, {len(missing)} without a name")
        for _, role, path, node in missing:
            print(f"    {role} {describe(node)}")
    print(f"total: {total} controls, {unnamed} without a name")
    return 1 if unnamed else 0


if __name__ == "__main__":
    sys.exit(main())
