#!/usr/bin/env python3
"""Writes the layouts of the application's screens beside the main one: story, title, character creation,
nation selection (its mini map from data/scenario1.map.json), ending, history, achievements and ranking, with
the history detail, its row, the notices' tree and the supporter store.

Usage: make_app_layouts.py [--map PATH] [--res DIR]

Positions below are centres in the parent's space, turned into the layer's lower-left corners on writing.
"""

import argparse
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("--map", default=os.path.join(ROOT, "data", "scenario1.map.json"))
parser.add_argument("--res", default=os.path.join(ROOT, "res"))
ARGS = parser.parse_args()

def N(kind, name, children=None, **kw):
    d = {"kind": kind, "name": name}
    d.update(kw)
    if children: d["children"] = children
    return d
def text(name, t="", **kw): return N("text", name, text=t, **kw)
def button(name, title="", **kw): return N("button", name, title=title, **kw)
def bar(name, **kw): return N("bar", name, percent=0, **kw)
def corner(node):
    if "pos" in node and "size" in node:
        node["pos"] = [node["pos"][0] - node["size"][0] / 2, node["pos"][1] - node["size"][1] / 2]
        node["pos"] = [int(v) if float(v).is_integer() else v for v in node["pos"]]
    for c in node.get("children", []):
        corner(c)
def write(path, root, timeline=None):
    corner(root)
    doc = {"layout": 1, "root": root}
    if timeline: doc["timeline"] = timeline
    full = os.path.join(ARGS.res, os.path.relpath(path, "res"))
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
def FULL(): return {"pos": [540, 960], "size": [1080, 1920]}
def loading():
    return N("node", "Loading", [N("panel", "Panel", [text("ConnectText", "Connecting...", pos=[540, 960]), text("LoadingText", "Loading...", pos=[540, 960])], touch=True, **FULL())], visible=False)
def box():
    return [N("include", "MessageBox", file="res/Objects/27_MessageBox.csb", visible=False)]
def face(**kw):
    return N("include", "Face", file="res/Objects/Common/Face.csb", **kw)
def inout(node):
    return {"fps": 30, "length": 30, "clips": {"in": [0, 12], "out": [18, 30]},
            "tracks": [{"node": node, "prop": "opacity", "keys": [[0, 0], [12, 255], [18, 255], [30, 0]]}]}
# Only "", "Panel" and "Panel/Background" move, which every tree borrowing these timelines has.
def dialog_timeline():
    return {"fps": 30, "length": 24, "clips": {"in": [0, 9], "out": [12, 24]},
            "tracks": [{"node": "", "prop": "opacity", "keys": [[0, 0], [9, 255], [12, 255], [24, 0]]},
                       {"node": "Panel/Background", "prop": "scale", "keys": [[0, 0.8], [9, 1.0], [12, 1.0], [24, 0.8]]}]}

# Story: about 30 s at 30 frames a second; each line fades in in turn.
story = ["The Sundered Coast, in the year 1352.",
         "The old crown is broken, and its heirs fight over the shore from castle to castle.",
         "Lords rise and fall with each harvest; officers change masters as the wind turns.",
         "One of them is you. You hold nothing yet but a name and a sword.",
         "Serve a lord, or none, and make a life that the coast will remember."]
tracks = [{"node": "Panel/Text%d" % (i + 1), "prop": "opacity", "keys": [[0, 0], [30 + 150 * i, 0], [75 + 150 * i, 255]]} for i in range(len(story))]
write("res/Scene/StoryScene.layout.json",
      N("node", "StoryScene", [N("panel", "Panel", [text("Text%d" % (i + 1), s, align="centre", pos=[540, 1500 - 220 * i], opacity=0) for i, s in enumerate(story)] + box(), **FULL())]),
      {"fps": 30, "length": 900, "tracks": tracks})

# Title
write("res/Scene/TitleScene.layout.json",
      N("node", "TitleScene", [N("panel", "Panel", [
          text("Title", "Qel", align="centre", pos=[540, 1500]),
          text("PressStart", "TOUCH TO START", align="centre", pos=[540, 700]),
          N("panel", "Panel", [button("Button%d" % (i + 1), t, pos=[350, 700 - 150 * i], size=[600, 120]) for i, t in enumerate(["New Game", "Continue", "History", "Achievements", "Ranking"])], visible=False, pos=[540, 700], size=[700, 800]),
          N("include", "Info", file="res/Objects/35_Info.csb", visible=False),
          N("include", "Purchase", file="res/Objects/30_Purchase.csb", visible=False),
          loading()] + box(), **FULL())]),
      {"fps": 30, "length": 15, "tracks": [{"node": "Panel/Panel", "prop": "opacity", "keys": [[0, 0], [15, 255]]}]})

# Character creation
rows = []
for i, n in enumerate(["Power", "Intellect", "Diplomacy", "Economy", "Luck"]):
    y = 550 - 110 * i
    rows += [text(n + "Label", n, pos=[120, y]), text(n + "Text", "0", pos=[300, y]),
             N("panel", n + "Panel", [bar("Bar", pos=[300, 40], size=[380, 40]), button("Button_1", "-", pos=[40, 40], size=[80, 80]), button("Button_2", "+", pos=[560, 40], size=[80, 80])], pos=[660, y], size=[600, 80])]
write("res/Scene/CharacterMakeScene.layout.json",
      N("node", "CharacterMakeScene", [N("panel", "Panel", [
          text("Caption", "Make your officer", align="centre", pos=[540, 1820]),
          N("panel", "BackPanel", [
              N("panel", "NamePanel", [text("NameLabel", "Name", pos=[100, 60]), N("input", "PlayerName", text="", placeholder="Name", pos=[500, 60], size=[600, 100])], pos=[500, 1350], size=[900, 120]),
              face(pos=[420, 950]),
              button("ShuffleFaceButton", "Another Face", pos=[250, 780], size=[400, 100]),
              button("ShuffleParamsButton", "Deal at Random", pos=[750, 780], size=[400, 100]),
              N("panel", "StatusPanel", [text("RestPointText", "", userData="Points left: %d", pos=[500, 650])] + rows, pos=[500, 350], size=[1000, 700])], pos=[540, 1000], size=[1000, 1500]),
          button("Back", "Back", pos=[250, 130], size=[350, 120]),
          button("Submit", "Submit", pos=[830, 130], size=[350, 120]),
          loading()] + box(), **FULL())]),
      inout("Panel/BackPanel"))

# Nation selection: the mini map holds a button per castle at its place on the map.
with open(ARGS.map, encoding="utf-8") as f:
    mapdoc = json.load(f)
castles = [button("Castle%s" % k, "", pos=v, size=[60, 60]) for k, v in sorted(mapdoc["castles"].items(), key=lambda kv: int(kv[0]))]
status = []
for i, (label, t, b) in enumerate([("Soldiers", "SoldierText", "SoldierBar"), ("Castles", "CastleCountText", "CastleCountBar"), ("Officers", "AvgHumanStatuswText", "AvgHumanStatusBar")]):
    y = 300 - 100 * i
    status += [text(t.replace("Text", "Label").replace("w", ""), label, pos=[150, y]), text(t, "0" if i < 2 else "", pos=[400, y]), bar(b, pos=[750, y], size=[400, 40])]
status.append(text("AvgHumanStatusText", "", pos=[560, 100], visible=False))
write("res/Scene/NationSelectScene.layout.json",
      N("node", "NationSelectScene", [N("panel", "Panel", [
          N("panel", "MapPanel", [N("node", "MiniMapLayer", [N("scroll", "ScrollView", castles, pos=[500, 350], size=[1000, 700], innerSize=mapdoc["size"])])], pos=[540, 1530], size=[1000, 700]),
          N("panel", "BackPanel", [
              face(pos=[120, 580]),
              button("PrevButton", "<", pos=[60, 780], size=[100, 120]),
              button("NextButton", ">", pos=[1020, 780], size=[100, 120]),
              N("panel", "NationNamePanel", [text("Text", "", userData="Masterless", pos=[300, 50])], pos=[600, 800], size=[600, 100]),
              N("panel", "NamePanel", [text("Text", "", userData="None", pos=[300, 50])], pos=[600, 680], size=[600, 100]),
              N("panel", "StatusPanel", status, pos=[540, 220], size=[1000, 400])], pos=[540, 640], size=[1080, 900]),
          button("Back", "Back", pos=[250, 100], size=[350, 120]),
          button("Submit", "Submit", pos=[830, 100], size=[350, 120]),
          loading()] + box(), **FULL())]),
      inout("Panel/BackPanel"))

def detail_widgets(top):
    out = [text("NameText", "", pos=[600, top]), text("NationNameText", "", pos=[600, top - 80]), text("EquipNameText", "", pos=[600, top - 160]),
           text("ScoreLabel", "Score", pos=[200, top - 260]), text("ScoreText", "0", pos=[600, top - 260])]
    for i, n in enumerate(["Power", "Diplomacy", "Intellect", "Economy", "Luck"]):
        y = top - 350 - 60 * i
        out += [text(n + "Label", n, pos=[150, y]), text(n + "Text", "0", pos=[400, y]), bar(n + "Bar", pos=[750, y], size=[500, 36])]
    return out

# Ending: three pages over a looping 30 s timeline, so each page shows before the last frame.
pages = ["Your life on the Sundered Coast has come to its end.",
         "The castles you knew will change hands many times yet.",
         "Your name is kept among the lives of the coast."]
write("res/Scene/DeathEndingScene.layout.json",
      N("node", "DeathEndingScene", [N("panel", "Panel", [
          N("pager", "PageView", [N("panel", "Page%d" % (i + 1), [text("Text", p, align="centre", pos=[500, 200])], size=[1000, 400]) for i, p in enumerate(pages)], pos=[540, 1550], size=[1000, 400]),
          N("panel", "DetailPanel", [face(pos=[100, 780])] + detail_widgets(850) + [button("TweetButton", "Share", pos=[500, 60], size=[400, 110])], pos=[540, 650], size=[1000, 1000])] + box(), **FULL())]),
      {"fps": 30, "length": 900, "tracks": [{"node": "Panel/DetailPanel", "prop": "opacity", "keys": [[0, 0], [60, 255]]}]})

# History detail, its row, and the notices' tree that the help borrows its timeline from
write("res/Objects/22_HistoryDetail.layout.json",
      N("node", "HistoryDetail", [N("panel", "Panel", [
          N("panel", "Background", [face(pos=[100, 1320]), button("TweetButton", "Share", pos=[820, 1420], size=[300, 100])] + detail_widgets(1320) +
            [N("list", "ListView", pos=[500, 300], size=[900, 560])], pos=[540, 1040], size=[1000, 1500]),
          button("CloseButton", "Close", pos=[540, 170], size=[300, 100])], touch=True, **FULL())]),
      dialog_timeline())
write("res/Objects/HistoryDetailDescLayer.layout.json", N("node", "HistoryDetailDescLayer", [N("panel", "Panel", [text("Text", "", pos=[450, 30])], size=[900, 60])]))
write("res/Objects/35_Info.layout.json",
      N("node", "Info", [N("panel", "Panel", [N("panel", "Background", [
          button("CloseButton", "Close", pos=[500, 100], size=[300, 100]),
          N("list", "ListView", pos=[500, 1150], size=[900, 600]),
          N("scroll", "DescriptionScroll", [text("DescriptionText", "", pos=[450, 1100])], pos=[500, 500], size=[900, 600], innerSize=[900, 1200])], pos=[540, 960], size=[1000, 1600])], touch=True, **FULL())]),
      dialog_timeline())

write("res/Scene/HistoryScene.layout.json",
      N("node", "HistoryScene", [N("panel", "Panel", [
          text("Caption", "Past Lives", align="centre", pos=[540, 1820]),
          N("list", "ListView", pos=[540, 1000], size=[1000, 1400]),
          button("Back", "Back", pos=[540, 150], size=[350, 120]),
          N("include", "HistoryDetail", file="res/Objects/22_HistoryDetail.csb", visible=False)] + box(), **FULL())]),
      inout("Panel/ListView"))
write("res/Scene/AchievementScene.layout.json",
      N("node", "AchievementScene", [N("panel", "Panel", [
          text("Caption", "Achievements", align="centre", pos=[540, 1820]),
          N("list", "ListView", pos=[540, 1100], size=[1000, 1200]),
          N("panel", "DescriptionBack", [text("Text", "Touch an achievement you hold to read how it was won.", pos=[500, 100])], pos=[540, 350], size=[1000, 200]),
          button("Back", "Back", pos=[540, 150], size=[350, 120])] + box(), **FULL())]),
      inout("Panel/ListView"))
write("res/Scene/RankingScene.layout.json",
      N("node", "RankingScene", [N("panel", "Panel", [
          text("Caption", "Ranking", align="centre", pos=[540, 1820]),
          N("list", "ListView", pos=[540, 1000], size=[1000, 1400]),
          button("TweetButton", "Share", pos=[800, 150], size=[350, 120]),
          button("Back", "Back", pos=[280, 150], size=[350, 120]),
          loading()] + box(), **FULL())]),
      inout("Panel/ListView"))
tiers = ["Free", "120", "250", "400", "600", "960", "1080", "1600", "2200", "5000", "7400", "9800"]
write("res/Objects/30_Purchase.layout.json",
      N("node", "Purchase", [N("panel", "Panel", [
          N("panel", "Background", [
              text("Caption", "Supporter Store", align="centre", pos=[500, 1450]),
              N("scroll", "ScrollView", [text("Description", "Support the game. A purchase unlocks nothing; it only says thank you.", pos=[450, 150])], pos=[500, 1250], size=[900, 250], innerSize=[900, 300])] +
            [button("Button%d" % (i + 1), t, pos=[200 + 300 * (i % 3), 1000 - 150 * (i // 3)], size=[260, 120]) for i, t in enumerate(tiers)] +
            [button("Payment", "Payment", pos=[500, 250], size=[400, 120]),
             text("Text", "Choose a tier, then Payment.", align="centre", pos=[500, 130]),
             text("BuyText", "Thank you for your support!", align="centre", pos=[500, 1350], visible=False)],
            pos=[540, 960], size=[1000, 1600]),
          button("CloseButton", "Close", pos=[540, 100], size=[300, 100])], touch=True, **FULL())]),
      dialog_timeline())
