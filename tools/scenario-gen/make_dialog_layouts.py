#!/usr/bin/env python3
"""Writes the layouts of the skirmish and the sheets: the skirmish with its twelve messages, its four effects
(each played once from frame 0 and ending with nothing visible), the castle sheet with its officer row, the
officer sheet and the item inventory.

Usage: make_dialog_layouts.py [--res DIR]
"""

import argparse
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("--res", default=os.path.join(ROOT, "res"))
ARGS = parser.parse_args()
out = os.path.join(ARGS.res, "Objects")

def node(kind, name, children=None, **kw):
    d = {"kind": kind, "name": name}
    d.update(kw)
    if children:
        d["children"] = children
    return d

def text(name, t="", **kw): return node("text", name, text=t, **kw)
def pic(name, f, **kw): return node("picture", name, file=f, **kw)

def face(name="Face"):
    return {"kind": "include", "name": name, "file": "res/Objects/Common/Face.csb"}

def include(name, f, **kw):
    d = {"kind": "include", "name": name, "file": f}
    d.update(kw)
    return d

def item_icon(name, **kw):
    return include(name, "res/Objects/Common/Item.csb", **kw)

def fade_timeline(track="Panel"):
    return {"fps": 60, "length": 24, "clips": {"in": [0, 12], "out": [13, 24]},
            "tracks": [{"node": track, "prop": "opacity", "keys": [[0, 0], [12, 255], [13, 255], [24, 0]]}]}

def write(fname, root, timeline=None):
    d = {"layout": 1, "root": root}
    if timeline:
        d["timeline"] = timeline
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, fname), "w", encoding="utf-8") as f:
        json.dump(d, f, indent=1)
        f.write("\n")

messages = ",".join([
    "Robber %s", "Robbers block the road!", "What will %s do?", "The robbers attack!",
    "%s takes %d damage!", "%s lands a lucky blow on %s for %d damage!", "-",
    "%s strikes %s with all his might for %d damage!", "%s lowers his weapon.|%s will fight no more.",
    "%s will not listen.|%s fights on.", "%s and the party get away!", "%s cannot get away!"])

def status_panel(n):
    return node("panel", "SelfStatusPanel%d" % n, [face(), text("NameText"), text("LvText"), text("AttackText"),
                text("DefenseText"), text("LifeText")])

def enemy_area(n):
    pictures = [pic("Image%d" % i, "res/Enemies/enemy%02d.png" % i, visible=False) for i in range(1, 17)]
    return node("panel", "Panel%d" % n, [node("node", "Image", [node("panel", "Panel", pictures, touch=True)]),
                                        node("node", "AnimPanel")])

battle = node("panel", "RPGBattle", [node("panel", "Panel", [
    text("TitleText"),
    node("panel", "MessagePanel", [text("Text", userData=messages)]),
    node("panel", "MenuPanel", [node("button", "FightButton", title="Fight"),
                                node("button", "CriticalButton", title="Strike"),
                                node("button", "PersuadedButton", title="Persuade"),
                                node("button", "AwayButton", title="Flee")]),
    status_panel(1), status_panel(2), status_panel(3),
    node("panel", "EnemyPanel1", [text("EnemyNameText"), text("LvText")]),
    node("panel", "EnemyPanel2", [text("EnemyNameText"), text("LvText")]),
    node("panel", "EnemyPanel3", [text("EnemyNameText"), text("LvText")]),
    node("panel", "TargetPanel", [enemy_area(1), enemy_area(2), enemy_area(3),
                                  pic("Selector1", "res/Battle/selector.png"),
                                  pic("Selector2", "res/Battle/selector.png", visible=False),
                                  pic("Selector3", "res/Battle/selector.png", visible=False)]),
])], visible=False)
write("26_RPGBattle.layout.json", battle, fade_timeline())

for fname, rootname, picture in [("EF00_MagicEffect", "MagicEffect", "magic"), ("EF01_SlashEffect", "SlashEffect", "slash"),
                                  ("EF02_SkillEffect", "SkillEffect", "skill"),
                                  ("EF03_PersuasionEffect", "PersuasionEffect", "persuasion")]:
    # The sprite shows from the first frame and is hidden at the last: nothing hides the effect node.
    root = node("node", rootname, [pic("Sprite", "res/Effects/%s.png" % picture, visible=False)])
    tl = {"fps": 60, "length": 20, "tracks": [{"node": "Sprite", "prop": "visible", "keys": [[0, 1], [20, 0]]},
                                             {"node": "Sprite", "prop": "scale", "keys": [[0, 0.5], [20, 1.5]]}]}
    write(fname + ".layout.json", root, tl)

def detail_cell(n):
    return include("ItemPanel%d" % n, "res/Objects/Common/Facility.csb", pos=[40 + 250 * ((n - 1) % 4), 400 + 200 * ((n - 1) // 4)])
castle = node("panel", "CastleDetail", [node("panel", "Panel", [
    node("pager", "PageView", [
        node("panel", "Background", [
            node("panel", "CastleItemPanel", [detail_cell(n) for n in range(1, 9)]),
            face(), include("Castle", "res/Objects/Common/Castle.csb"),
            text("CastleNameText"), text("HumanNameText", userData="No master"), text("NationNameText"),
            node("bar", "DurabilityBar", [text("Text")])]),
        node("panel", "Background2", [node("list", "ListView")])]),
    node("button", "SwitchButton", title="Switch"), node("button", "CloseButton", title="Close")])], visible=False)
write("08_CastleDetail.layout.json", castle, fade_timeline())

row = node("node", "HumanListViewRow", [node("image", "Background", [face(), text("Name"), text("Status"), text("Equip"), text("Rank")], touch=True, size=[1000, 180], visible=False)])
write("HumanListViewRow.layout.json", row)

texts = ["NameText", "RankText", "AgeText", "PaymentText", "EquipText", "NationNameText", "PowerText", "DiplomacyText",
         "IntellectText", "EconomyText", "LuckText", "LifeText", "EquipLevelText", "SoldierText", "SkillNameText",
         "SkillDescription"]
bars = ["PowerBar", "DiplomacyBar", "IntellectBar", "EconomyBar", "LuckBar", "LifeBar", "EquipLevelBar", "SoldierBar"]
human = node("panel", "HumanDetail", [node("panel", "Panel", [
    node("panel", "Background", [face(), item_icon("ItemPanel1", pos=[100, 300]), item_icon("ItemPanel2", pos=[300, 300]),
                                 node("panel", "ItemTouchPanel", touch=True)] + [text(t) for t in texts] + [node("bar", b) for b in bars]),
    node("button", "CloseButton", title="Close")])], visible=False)
# "in" keys no visibility of the root: the sheet's set-up plays it while the sheet is hidden.
write("07_HumanDetail.layout.json", human, fade_timeline())

def inv_cell(n):
    return include("Inventory%d" % n, "res/Objects/Common/ItemCell.csb", pos=[40 + 250 * ((n - 1) % 4), 400 + 260 * ((n - 1) // 4)])

inv = node("panel", "ItemInventory", [node("panel", "Panel", [
    node("panel", "Background", [node("panel", "InventoryBack", [inv_cell(n) for n in range(1, 17)]),
                                 text("DescriptionText", userData="%s  Attack %d  Defense %d")]),
    node("button", "SubmitButton", title="Equip"), node("button", "CancelButton", title="Close")])], visible=False)
write("33_ItemInventory.layout.json", inv, fade_timeline())
