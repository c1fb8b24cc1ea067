#!/usr/bin/env python3
"""Writes res/Scene/MainScene.layout.json, the main screen's layout, from the castles' places in
data/scenario1.map.json: the map with one button, battle mark, masterless mark and name per castle,
the status bar and footer under "Main", the dialogs' nodes and the loading overlay.

Usage: make_main_layout.py [--map PATH] [--out PATH]
"""

import argparse
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

SCREEN = [1080, 1920]
# The map's view: between the status bar and the footer.
MAP_VIEW = {"pos": [0, 330], "size": [1080, 1200]}

# Dialog nodes in drawing order: a dialog opened from another lies above it (the officer sheet above
# the castle sheet and the pickers, the inventory above the officer sheet, the event dialog and the
# tutorial above the war and skirmish dialogs that show them, the store and help above the options).
# Value: the dialog's own layout file when it has one yet, else None (a hidden placeholder).
DIALOGS = [
    ("SelectCastle", "res/Objects/12_SelectCastle.csb"),
    ("SelectNation", None),
    ("SelectHuman", "res/Objects/09_SelectHuman.csb"),
    ("ChangeHuman", "res/Objects/10_ChangeHuman.csb"),
    ("SelectVassal", None),
    ("TaxSetting", "res/Objects/14_TaxSetting.csb"),
    ("Government", "res/Objects/16_Government.csb"),
    ("CastleBuild", "res/Objects/13_Build.csb"),
    ("Trade", "res/Objects/15_Trade.csb"),
    ("WarReserve", "res/Objects/11_WarReserve.csb"),
    ("Battle", "res/Objects/28_Battle.csb"),
    ("RPGBattle", "res/Objects/26_RPGBattle.csb"),
    ("CastleDetail", "res/Objects/08_CastleDetail.csb"),
    ("HumanDetail", "res/Objects/07_HumanDetail.csb"),
    ("ItemInventory", "res/Objects/33_ItemInventory.csb"),
    ("EventMessage", "res/Objects/18_EventMessage.csb"),
    ("Tutorial", "res/Objects/34_Tutorial.csb"),
    ("Config", None),
    ("Help", None),
    ("Purchase", "res/Objects/30_Purchase.csb"),
]


def node(kind, name, **fields):
    entry = {"kind": kind, "name": name}
    entry.update(fields)
    return entry


BUTTON = 90


def castle_button(number, corner):
    return node("button", f"Castle{number}", pos=corner, size=[BUTTON, BUTTON], title="", children=[
        node("include", "War", file="res/Objects/Common/War.csb", pos=[-15, BUTTON]),
        node("image", "Zaiya", pos=[BUTTON - 30, BUTTON - 30], size=[30, 30], file="res/Images/UI/Zaiya.png",
             visible=False),
    ])


def map_layer(size, castles):
    # The map file counts y downwards from the top; a layout's pos is a lower-left corner, y upwards. Each
    # button is centred on its castle's place, its name below it.
    numbers = sorted(castles, key=int)
    corners = {n: [castles[n][0] - BUTTON // 2, size[1] - castles[n][1] - BUTTON // 2] for n in numbers}
    children = [node("image", "SelfIcon", size=[BUTTON, BUTTON], file="res/Images/UI/SelfIcon.png")]
    children += [castle_button(int(n), corners[n]) for n in numbers]
    children += [node("text", f"Name{int(n)}", pos=[corners[n][0], corners[n][1] - 36], text="")
                 for n in numbers]
    scroll = node("scroll", "ScrollView", pos=MAP_VIEW["pos"], size=MAP_VIEW["size"], innerSize=size,
                  children=children)
    return node("node", "MapLayer", size=SCREEN, children=[scroll])


# The sub-menu ids each opening menu button offers, four per post 0 to 8 (in post order).
TRAINING = [[1, 2, 3, 4]] * 9
CAREER = [[5, 6, 8, 25], [5, 6, 8, 7]] + [[5, 8, 7, 25]] * 6 + [[5, 6, 8, 25]]
OFFICE = [[25, 4, 0, 0], [25, 4, 0, 0], [12, 9, 17, 20], [18, 15, 22, 21], [19, 11, 22, 21],
          [10, 15, 23, 20], [11, 19, 23, 20], [13, 16, 23, 20], [14, 16, 24, 20]]
MENU_IDS = {1: TRAINING, 3: CAREER, 4: OFFICE}
# Sub-menu ids 0 to 25: each sub-menu button holds one command button per id, in id order.
COMMAND_TITLES = ["", "Intellect", "Power", "Diplomacy", "Analysis", "Search", "Bandits", "Rebellion", "Move",
                  "Build", "Trade", "Attack advice", "Tax", "Relations", "Attack", "Policy", "Alliance",
                  "Walls", "Economy plan", "Defence plan", "Appoint", "Dismiss", "Guardian", "Commander",
                  "Minister", "Vassals"]
MENU_TITLES = {1: "Train", 2: "Rest", 3: "Act", 4: "Office"}


def menu_button(i):
    fields = {"pos": [135 + 270 * (i - 1), 110], "size": [250, 150], "title": MENU_TITLES[i]}
    if i in MENU_IDS:
        fields["userData"] = ",".join(str(n) for post in MENU_IDS[i] for n in post)
    return node("button", f"MenuButton{i}", **fields)


def main_node():
    # A widget, so that disabling it locks its buttons.
    menu = node("panel", "Menu", pos=[0, 0], children=[menu_button(i) for i in range(1, 5)])
    sub_buttons = [node("node", f"SubMenuButton{i}", pos=[135 + 270 * i, 120], children=[
        node("panel", "Panel", size=[250, 150], children=[
            node("button", f"Command{n}", size=[250, 150], title=title)
            for n, title in enumerate(COMMAND_TITLES)])])
        for i in range(4)]
    # Closed it waits below the screen; "submenu_in" and "submenu_out" slide it up and down.
    sub_menu = node("panel", "SubMenu", pos=[0, -400], enabled=False, children=[
        node("button", "CloseButton", pos=[1000, 260], size=[120, 120], title="X")] + sub_buttons)
    return node("node", "Main", size=SCREEN, children=[
        node("include", "Header", file="res/Objects/Common/Header.csb", pos=[0, 1680]),
        node("button", "Config", pos=[960, 1700], size=[100, 100], title=""),
        node("list", "Notification", pos=[20, 1540], size=[1040, 130]),
        node("node", "MessageBar", pos=[540, 300], opacity=0, children=[
            node("image", "Back", size=[1040, 80], file="res/Images/UI/MessageBar.png"),
            node("text", "Text", text="")]),
        menu,
        sub_menu,
    ])


# The help's topic buttons, in list order; res/Data/Help.json holds one text for each.
HELP_TOPICS = ["Life", "Turns", "Commands", "Posts", "Castles", "Realms", "War", "Skirmish", "Events", "Ending",
               "Options"]


def config_tree():
    # Animated by the history detail's timeline, which moves only "", "Panel" and "Panel/Background".
    background = node("panel", "Background", pos=[90, 460], size=[900, 1000], children=[
        node("button", "Button1", pos=[150, 760], size=[600, 120], title="Supporters"),
        node("image", "OptionBattle", pos=[150, 560], size=[600, 120], children=[
            node("text", "Label", pos=[150, 60], text="Quick battles"),
            node("text", "ConfigText", pos=[480, 60], text="OFF")]),
        node("button", "HelpButton", pos=[150, 360], size=[600, 120], title="Help"),
        node("button", "Button4", pos=[150, 160], size=[600, 120], title="Back to Title"),
        node("button", "CloseButton", pos=[780, 880], size=[100, 100], title="X")])
    return node("node", "Config", visible=False, children=[
        node("panel", "Panel", size=SCREEN, touch=True, children=[background])])


def help_tree():
    # Animated by the notices' timeline, which moves only "", "Panel" and "Panel/Background".
    topics = [node("button", topic, size=[800, 100], title=topic) for topic in HELP_TOPICS]
    background = node("panel", "Background", pos=[40, 160], size=[1000, 1600], children=[
        node("button", "CloseButton", pos=[880, 1480], size=[100, 100], title="X"),
        node("list", "ListView", pos=[100, 100], size=[800, 1300], children=topics),
        node("scroll", "ScrollView", pos=[50, 100], size=[900, 1300], innerSize=[900, 2600], visible=False,
             children=[node("text", "Text", pos=[0, 2500], text="")])])
    return node("node", "Help", visible=False, children=[
        node("panel", "Panel", size=SCREEN, touch=True, children=[background])])


def picker_buttons():
    return [node("button", "CancelButton", pos=[140, 160], size=[360, 120], title="Cancel"),
            node("button", "SubmitButton", pos=[580, 160], size=[360, 120], title="OK")]


def left_text(name, x, y, text=""):
    return node("text", name, pos=[x, y], text=text, align="left")


def select_nation_tree():
    # Animated by the castle picker's timeline, which moves only "Panel".
    texts = ["NationNameText", "NameText", "EquipText", "PowerText", "DiplomacyText", "IntellectText",
             "EconomyText", "LuckText", "SoldierText", "NationCountText", "AvgStatusText"]
    bars = ["PowerBar", "DiplomacyBar", "IntellectBar", "EconomyBar", "LuckBar", "SoldierBar"]
    background = node("image", "Background", file="res/Images/UI/DialogBack.png", pos=[40, 320],
                      size=[1000, 1400], children=[
        node("include", "FaceIcon", file="res/Objects/Common/Face.csb", pos=[20, 1180]),
        *[left_text(name, 200 + (i // 6) * 380, 1320 - (i % 6) * 50) for i, name in enumerate(texts)],
        *[node("bar", name, pos=[400, 1170 - i * 50], size=[160, 20], percent=0) for i, name in enumerate(bars)],
        left_text("DiplomacyStatusText", 600, 900),
        node("list", "ListView", pos=[40, 40], size=[920, 780], scrollBar=False)])
    return node("node", "SelectNation", visible=False, size=SCREEN, children=[
        node("panel", "Panel", size=SCREEN, touch=True, children=[background, *picker_buttons()])])


def vassal_slot(name, x):
    return node("node", name, pos=[x, 1000], children=[node("panel", "Panel", size=[300, 360], children=[
        node("include", "Face", file="res/Objects/Common/Face.csb", pos=[70, 200]),
        left_text("NameText", 20, 160), left_text("PowerText", 20, 120, "0"),
        left_text("DiplomacyText", 20, 90, "0"), left_text("IntellectText", 20, 60, "0"),
        left_text("EconomyText", 20, 30, "0"),
        node("image", "Frame", file="res/Images/UI/SelectFrame.png", size=[300, 360], visible=False),
        node("button", "ClearButton", pos=[240, 300], size=[60, 60], title="x")])])


def select_vassal_tree():
    # Animated by the officer exchange's timeline, which moves only "Panel".
    background = node("image", "Background", file="res/Images/UI/DialogBack.png", pos=[40, 320],
                      size=[1000, 1400], children=[
        vassal_slot("HumanPanel1", 20), vassal_slot("HumanPanel2", 350), vassal_slot("HumanPanel3", 680),
        node("list", "ListView", pos=[40, 40], size=[920, 920], scrollBar=False)])
    return node("node", "SelectVassal", visible=False, size=SCREEN, children=[
        node("panel", "Panel", size=SCREEN, touch=True, children=[background, *picker_buttons()])])


TREES = {"Config": config_tree, "Help": help_tree, "SelectNation": select_nation_tree,
         "SelectVassal": select_vassal_tree}


def dialog(name, layout):
    if name in TREES:
        return TREES[name]()
    if layout is None:
        return node("node", name, visible=False)
    return node("include", name, file=layout, visible=False)


def overlay():
    loading = node("node", "Loading", visible=False, children=[
        node("panel", "Panel", size=SCREEN, touch=True, children=[
            node("text", "ConnectText", pos=[540, 960], text="Connecting..."),
            node("text", "LoadingText", pos=[540, 960], text="Loading...")])])
    box = node("include", "MessageBox", file="res/Objects/27_MessageBox.csb", visible=False)
    return node("node", "Panel", children=[loading, box])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", default=os.path.join(ROOT, "data", "scenario1.map.json"))
    parser.add_argument("--out", default=os.path.join(ROOT, "res", "Scene", "MainScene.layout.json"))
    args = parser.parse_args()
    with open(args.map, encoding="utf-8") as f:
        world = json.load(f)
    root = node("node", "MainScene", size=SCREEN, children=[
        map_layer(world["size"], world["castles"]),
        main_node(),
        *[dialog(name, layout) for name, layout in DIALOGS],
        overlay(),
    ])
    with open(args.out, "w", encoding="utf-8") as f:
        json.dump({"layout": 1, "root": root}, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print(f"wrote {args.out}: {len(world['castles'])} castles")


if __name__ == "__main__":
    main()
